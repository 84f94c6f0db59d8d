#pragma once
// The NAME and INFO pages of Register mode (one class, told apart by their kind): they edit
// the name or comment either of the bank the Registers page browses (when its bank browser
// had the focus last) or of the register the next store writes. The screen options carry the
// editing actions and menu 10 (insert, overwrite, restore, and for a bank the update).
#include "remote/pages/cBankTextEntry.h"
#include "remote/pages/cRegisterTextEntry.h"
#include "remote/ui/cRemotePage.h"
#include "remote/ui/iPanelParts.h"
#include "remote/widgets/cCancelLabel.h"
#include "remote/widgets/cScreenOptionsRow.h"

constexpr u32 MENU_REGISTER_TEXT = 10;

class cRegisterTextPage : public cRemotePage, public iOptionsListener, public iSoftKeyMenuListener {
 public:
  cRegisterTextPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex,
                    const REGISTER_TEXT_KIND& kind);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  u32 DrawTab() override;
  u32 ClearTab() override;
  void Selected() override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD&) override {}
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnElementEvent(u32 element, u32 event, u32 value, u32 extra) override;
  u32 OnJoystick(const LINK_RECEIVED_RECORD& record) override;
  u32 OnSoftButton(u32 state, u32 index) override;
  void OnOptionsEvent(u32 id, u32 event, u32 index, u32 value) override;
  void OnMenuEvent(u32 menu, u32 event, u32 index, u32 value) override;

  cRegisterTextEntry& RegisterEntry() { return mRegisterEntry; }
  cBankTextEntry& BankEntry() { return mBankEntry; }

 private:
  bool mEditsBank() const;
  cTextEntry& mShownEntry();
  void mSetInsert(bool insert);
  void mRestore();

  const REGISTER_TEXT_KIND& mKind;
  cRegisterTextEntry mRegisterEntry;
  cBankTextEntry mBankEntry;
  cCancelLabel mCancel;
  bool mInsert = false;
  bool mBankShown = false;
};
