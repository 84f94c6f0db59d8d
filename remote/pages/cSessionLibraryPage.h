#pragma once
// The session library sub-page of the AUTO tab: the session bank browser, the session list
// and the title line. The list follows the browser 700 ms after the last step (timer 79) or
// when the focus moves; Enter opens the stepped session, or stores the working session into
// it in session store mode; CANCEL returns to the open session's bank; the screen options
// offer EDIT (menu 13: clear a bank, delete a session) and FLOPPY (menu 14: format, backup,
// restore), and NAME and NOTES of the browsed bank in the shared text editor.
#include "remote/pages/cSessionBankBrowser.h"
#include "remote/pages/cSessionHeader.h"
#include "remote/pages/cSessionList.h"
#include "remote/ui/cRemotePage.h"
#include "remote/ui/iPanelParts.h"
#include "remote/ui/iTextEntryListener.h"
#include "remote/widgets/cCancelLabel.h"
#include "remote/widgets/cRemoteTimer.h"
#include "remote/widgets/cScreenOptionsRow.h"

#include <functional>

constexpr u32 MENU_SESSION_EDIT = 13;
constexpr u32 MENU_SESSION_FLOPPY = 14;

class cSessionLibraryPage : public cRemotePage,
                            public iOptionsListener,
                            public iTextEntryListener,
                            public iSoftKeyMenuListener {
 public:
  cSessionLibraryPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  void Selected() override { SetStatusText("Automation Session Library"); }
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnElementEvent(u32 element, u32 event, u32 value, u32 extra) override;
  void OnOptionsEvent(u32 id, u32 event, u32 index, u32 value) override;
  void OnTextEntryEvent(u32 id, u32 event, u32 index, u32 value) override;
  void OnMenuEvent(u32 menu, u32 event, u32 index, u32 value) override;

  // -1 (nothing) while CANCEL is not available, else 0.
  int Cancel();
  void PickStoreSlot();
  cSessionBankBrowser& Browser() { return mBrowser; }
  cSessionList& List() { return mList; }
  bool CancelAvailable() const { return mCancelAvailable; }

 private:
  void mSelectBank(u32 bank);
  void mSyncList();
  void mShowCurrentSession(u32 draw);
  void mUpdateCancel();
  void mRelabel(u32 draw);
  void mFillEditMenu();
  void mFillFloppyMenu();
  void mEditChosen(u32 item);
  void mFloppyChosen(u32 item);
  void mNoSessionNotice();
  void mAsk(const char* question, std::function<void()> yes);
  bool mBrowserFocused() const { return mFocused == &mBrowser; }

  bool mActive = false;
  cSessionHeader mHeader;
  cSessionBankBrowser mBrowser;
  cSessionList mList;
  cRemoteTimer mBankTimer;
  cCancelLabel mCancel;
  bool mCancelAvailable = false;
};
