#pragma once
// The System Information page: the remote's and the mainframe's revisions and the last ten
// text messages of the core, which it collects whether or not it is shown.
#include "remote/pages/cRevisionBox.h"
#include "remote/pages/cSystemMessagesBox.h"
#include "remote/ui/cRemotePage.h"

class cSystemInfoPage : public cRemotePage {
 public:
  cSystemInfoPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  u32 DrawTab() override;
  u32 ClearTab() override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD&) override {}
  void OnSignal(const cAsyncMsg& message) override;
  void Selected() override;

  cSystemMessagesBox& Messages() { return mMessages; }

 private:
  cRevisionBox mRemoteRevision;
  cRevisionBox mMainframeRevision;
  cSystemMessagesBox mMessages;
};
