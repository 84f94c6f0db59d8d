#pragma once
// The event-list sub-page of the AUTO tab: the current machine's events, retimed 700 ms after
// the last change (timer 73; at once on Enter, Up or Down) for the machine they were edited on,
// deleted, and following the event the automation engine locates.
#include "remote/pages/cAutomationEventList.h"
#include "remote/ui/cRemotePage.h"
#include "remote/widgets/cRemoteTimer.h"

class cEventListPage : public cRemotePage {
 public:
  cEventListPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  void Selected() override { SetStatusText("Event List"); }
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnElementEvent(u32 element, u32 event, u32 value, u32 extra) override;

  // Sends a pending retime (1), else nothing (0).
  u32 Commit();
  cAutomationEventList& List() { return mList; }

 private:
  struct PENDING_RETIME {
    DSP_UNIT_ID unit = 0;
    u32 partition = 0;
    u32 event = 0;
    TIMECODE_STATUS time = 0;
  };

  bool mActive = false;
  cAutomationEventList mList;
  cRemoteTimer mRetimeTimer;
  PENDING_RETIME mPending;
};
