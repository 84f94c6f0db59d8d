#pragma once
// The Registers page of Register mode: the register bank browser and the register list of the
// browsed bank. Digits load registers; the Store key marks a register (the current program's,
// else the first free one) and stores into it; CANCEL returns to the current program's bank;
// the screen options offer EDIT (copy, clear, paste banks, delete a register; menu 11) and
// FLOPPY (load, store, format, clear the floppy banks; menu 12).
#include "remote/ui/cRemotePage.h"
#include "remote/ui/iPanelParts.h"
#include "remote/ui/iRegisterStore.h"
#include "remote/widgets/cCancelLabel.h"
#include "remote/widgets/cRegisterBankBrowser.h"
#include "remote/widgets/cRegisterList.h"
#include "remote/widgets/cRemoteTimer.h"
#include "remote/widgets/cScreenOptionsRow.h"

#include <functional>

constexpr u32 MENU_REGISTER_EDIT = 11;
constexpr u32 MENU_REGISTER_FLOPPY = 12;

class cRegistersPage : public cRemotePage,
                       public iOptionsListener,
                       public iSoftKeyMenuListener,
                       public iRegisterStore {
 public:
  cRegistersPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  u32 DrawTab() override;
  u32 ClearTab() override;
  void Selected() override { SetStatusText("Load/Save Registers"); }
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnElementEvent(u32 element, u32 event, u32 value, u32 extra) override;
  void OnOptionsEvent(u32 id, u32 event, u32 index, u32 value) override;
  void OnMenuEvent(u32 menu, u32 event, u32 index, u32 value) override;
  void PrepareStore() override;
  bool StoreSelected() override;

  int Cancel();
  void ShowRow(u32 row);
  cRegisterBankBrowser& Browser() { return mBrowser; }
  cRegisterList& List() { return mList; }
  bool CancelAvailable() const { return mCancelAvailable; }

 private:
  void mCommit();
  void mUpdateCancel();
  // The current program's row and slot when its bank is a register or floppy bank.
  bool mCurrentRegister(u32* row, s32* slot);
  void mShowCurrentProgram();
  void mShowFirstRunnableBank();
  // Marks the first empty register from the row's bank on (register or floppy banks, as the
  // row is); false when every one is full.
  bool mMarkEmptyRegister(s32 startRow);
  void mReloadKeepingStoreMark();
  void mFillEditMenu();
  void mFillFloppyMenu();
  void mEditChosen(u32 value);
  void mFloppyChosen(u32 value);
  void mAsk(const char* question, std::function<void()> yes);
  void mNotice(const char* text);
  // The box after a bank operation: the message for 42 or 49, else closed.
  void mAfterBankOperation(ERRVAL result, const char* writing, const char* session);

  cRegisterBankBrowser mBrowser;
  cRegisterList mList;
  cRemoteTimer mBrowseTimer;
  cCancelLabel mCancel;
  bool mCancelAvailable = false;
  // A configuration change came while no machine was current: the first machine change
  // shows the first register bank that runs on it.
  bool mRunnableOnMachine = false;
};
