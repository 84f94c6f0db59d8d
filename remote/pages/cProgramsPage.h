#pragma once
// The Programs page of Program mode: the factory bank browser and the program list of the
// browsed bank. The list follows the browser 700 ms after the last step (timer 16); CANCEL
// returns to the loaded program's bank; the screen options offer "Copy Program Bank".
#include "remote/ui/cRemotePage.h"
#include "remote/ui/iPanelParts.h"
#include "remote/widgets/cCancelLabel.h"
#include "remote/widgets/cProgramBankBrowser.h"
#include "remote/widgets/cProgramList.h"
#include "remote/widgets/cRemoteTimer.h"
#include "remote/widgets/cScreenOptionsRow.h"

constexpr u32 MENU_PROGRAM_OPTIONS = 8;
constexpr u32 NO_BROWSED_BANK = 65535;

class cProgramsPage : public cRemotePage, public iOptionsListener, public iSoftKeyMenuListener {
 public:
  cProgramsPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  u32 DrawTab() override;
  u32 ClearTab() override;
  void Selected() override { SetStatusText("Load Programs"); }
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnElementEvent(u32 element, u32 event, u32 value, u32 extra) override;
  void OnOptionsEvent(u32 id, u32 event, u32 index, u32 value) override;
  void OnMenuEvent(u32 menu, u32 event, u32 index, u32 value) override;

  // Back to the current machine's bank: -1 (nothing) while CANCEL is not available.
  int Cancel();
  u32 BrowsedBank() const { return mBrowsedBank; }
  cProgramBankBrowser& Browser() { return mBrowser; }
  cProgramList& List() { return mList; }

 private:
  void mEndBrowsing();
  void mUpdateCancel();
  bool mIsPresetBank(s32 bank);
  void mShowBank(u32 bank, s32 program);
  void mShowNotConfigured();
  void mOnProgramChange(const cAsyncMsg& message);
  void mOnMachineChange();

  cProgramBankBrowser mBrowser;
  cProgramList mList;
  cRemoteTimer mBrowseTimer;
  cCancelLabel mCancel;
  u32 mBrowsedBank = NO_BROWSED_BANK;
  bool mCancelAvailable = false;
};
