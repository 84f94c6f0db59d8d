/*
 * Holds a single pending retime: a time change from the list is corrected by the core, shown at
 * once and stored with the machine it was made on, and the retime timer is started. Commit sends
 * it while the timer is running and stops the timer. Enter, Up, Down, machine changes,
 * deactivation and the timer's expiry all commit, so a pending retime goes out before the cursor
 * or the machine moves. A new change overwrites the stored one and starts the timer again.
 */
#include "remote/pages/cEventListPage.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cAutomationController.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

cEventListPage::cEventListPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cRemotePage(context, pageIndex),
      mList(context.sender, *context.panel, this),
      mRetimeTimer(context.sender, TIMER_EVENT_RETIME) {}

void cEventListPage::Create() {
  mActive = false;
  mList.Create();
  mRetimeTimer.Create();
  SetInitialFocus(&mList);
}

void cEventListPage::Activate() {
  mActive = true;
  SelectTab();
  mList.Refresh(false);
  mList.Show(true);
}

// A retime still pending goes out at once, for the machine it was edited on.
void cEventListPage::Deactivate() {
  mActive = false;
  mList.Show(false);
  Commit();
}

u32 cEventListPage::Commit() {
  // A running timer is what marks a retime as pending; mPending itself is not cleared after
  // sending.
  if (!mRetimeTimer.IsRunning()) return 0;
  mRetimeTimer.Stop();
  mContext.panel->Core().ChangeAutomationEventTime(mPending.unit, mPending.partition,
                                                   mPending.event, mPending.time);
  return 1;
}

u32 cEventListPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  const u8 key = record.data[1];
  const bool pressed = record.data[2] == KEY_PRESSED;
  // Enter commits on press and on release alike.
  if (key == KEY_ENTER) {
    Commit();
  } else if (pressed && key == KEY_UP) {
    // Up and Down move only when nothing was pending: the first press sends the retime and leaves
    // the cursor in place. Left and Right move without committing.
    if (Commit() == 0) ArrowUp();
  } else if (pressed && key == KEY_DOWN) {
    if (Commit() == 0) ArrowDown();
  } else if (pressed && key == KEY_LEFT) {
    ArrowLeft();
  } else if (pressed && key == KEY_RIGHT) {
    ArrowRight();
  }
  // Every key still reaches the list after the page's own handling.
  return mList.OnKey(record, handled, switched, 0);
}

// The retime timer's expiry also ends a digit entry left pending.
void cEventListPage::OnTimer(const LINK_RECEIVED_RECORD& record) {
  if (!mRetimeTimer.IsExpiry(record)) return;
  mList.EndDigits();
  Commit();
}

u32 cEventListPage::OnElementEvent(u32 element, u32 event, u32 value, u32 extra) {
  // Only the list (element 0) reports time changes; value is the event index and extra the new
  // time.
  if (element != 0 || event != EVENT_LIST_TIME_CHANGED) return 0;
  TIMECODE_STATUS time = extra;
  DSP_UNIT_ID unit;
  u32 partition;
  if (!mContext.panel->CurrentPair(&unit, &partition)) return 0;
  // A nonzero result from CorrectTimecode rejects the time: nothing is shown or stored and 0 is
  // returned.
  if (mContext.panel->Core().CorrectTimecode(&time) != 0) return 0;
  mList.ShowTime(value, time);
  // Unit and partition are taken now so the retime is sent for the machine the event was edited
  // on.
  mPending = {unit, partition, value, time};
  mRetimeTimer.Start();
  return 1;
}

void cEventListPage::OnSignal(const cAsyncMsg& message) {
  switch (message.Type()) {
    case ASYNC_MACHINE_CHANGE:
      // Committed before the refresh so the pending retime goes out for the machine it was edited
      // on.
      Commit();
      if (mActive) mList.Refresh(true);
      break;
    case ASYNC_AUTOMATION_COMPLETE:
      if (mActive) mList.Refresh(true);
      break;
    case ASYNC_TIMECODE_LOCK: {
      // Acts only when the message's value is 0, then locates the automation's current event if
      // CurrentEvent returns 0.
      if (static_cast<const cAsyncValueMsg&>(message).value != 0) break;
      u32 event = 0;
      if (mContext.panel->Automation().CurrentEvent(&event) == 0) {
        mList.Locate(event, mActive, true);
      }
      break;
    }
    case ASYNC_AUTOMATION_EVENT_LOCATE: {
      const auto& locate = static_cast<const cAsyncEventLocateMsg&>(message);
      // Locates for other machines are ignored.
      if (mContext.panel->IsCurrentMachine(locate.unit, locate.partition)) {
        mList.Locate(locate.event, mActive, locate.own);
      }
      break;
    }
    default:
      break;
  }
}
