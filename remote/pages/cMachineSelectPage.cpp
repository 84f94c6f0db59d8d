/*
 * Machine mode's page hands the list's current selection to the panel model through mApply. The
 * list reports each choice through OnElementEvent, and the settle timer decides when that choice
 * takes effect. A choice is also applied when a mute key is pressed, when the timer expires and
 * when the page is deactivated. Each apply stops the settle timer first.
 */
#include "remote/pages/cMachineSelectPage.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"

namespace {

constexpr u32 WAIT = 1;
constexpr u32 NO_WAIT = 0;

}  // namespace

cMachineSelectPage::cMachineSelectPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cRemotePage(context, pageIndex),
      mList(context.sender, *context.panel, this),
      mSettleTimer(context.sender, TIMER_MACHINE_SETTLE, this) {}

void cMachineSelectPage::Create() {
  mActive = false;
  mList.Create();
  mSettleTimer.Create();
  SetInitialFocus(&mList);
}

void cMachineSelectPage::Activate() {
  mActive = true;
  SelectTab();
  mList.Show(true);
}

// Also on the display thread (link-down) and after the bridge stopped: posted without waiting.
void cMachineSelectPage::Deactivate() {
  mActive = false;
  mApply(NO_WAIT);
  mList.Show(false);
}

u32 cMachineSelectPage::DrawTab() {
  SetTabLabel("ALL");
  return 0;
}

u32 cMachineSelectPage::ClearTab() {
  SetTabLabel("");
  return 0;
}

void cMachineSelectPage::Selected() { SetStatusText("Select a Machine"); }

void cMachineSelectPage::mApply(u32 wait) {
  mSettleTimer.Stop();
  mContext.panel->SelectMachine(mList.Selected(), wait, true);
}

u32 cMachineSelectPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  if (record.data[0] == REMOTE_KEY && record.data[2] == KEY_PRESSED) {
    const u8 key = record.data[1];
    // A mute key acts on the current machine, so the pending choice is applied, waiting, before
    // the list sees the key.
    if (key == KEY_MACHINE_MUTE || key == KEY_ALL_MUTE) mApply(WAIT);
    ArrowKey(key);
  }
  return mList.OnKey(record, handled, switched, 0);
}

void cMachineSelectPage::OnTimer(const LINK_RECEIVED_RECORD& record) {
  if (mSettleTimer.IsExpiry(record)) mApply(WAIT);
}

void cMachineSelectPage::OnSignal(const cAsyncMsg& message) {
  // Configuration changes reach the list even while the page is inactive; every other signal
  // reaches it only while the page is active.
  if (mActive || message.Type() == ASYNC_CONFIGURATION_CHANGE) mList.OnSignal(message);
}

u32 cMachineSelectPage::OnElementEvent(u32, u32 event, u32 stepped, u32) {
  if (event != MACHINE_LIST_EVENT_CHOSEN) return 0;
  // Only an immediate choice (stepped 0) made while no settle is running is applied at once.
  // Steps, and digits pressed during a settle, only restart the timer, so the last choice is
  // applied when it expires.
  if (stepped == 0 && !mSettleTimer.IsRunning()) mApply(WAIT);
  mSettleTimer.Start();
  return 0;
}
