/*
 * Base of the fader strip pages; the subclass supplies the list, counts, selection and attachment
 * through virtual methods. A strip chosen in the list is drawn at once only when drawNow is set
 * and the strip timer is idle; the timer is then started, and its expiry draws the current strip,
 * so a scrolling list ends with one redraw once it rests. Each drawn strip and the list's top are
 * stored in the machine record through the layout's member pointers. OnTick either repositions the
 * faders after a redraw request or scans a few changed records, polling the joystick after a full
 * scan or after repeated cut-short scans.
 */
#include "remote/pages/cFaderStripPage.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/PanelMachineRecord.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/cJoystickElement.h"

cFaderStripPage::cFaderStripPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex,
                                 const FADER_STRIP_LAYOUT& layout)
    : cRemotePage(context, pageIndex),
      mStripTimer(context.sender, layout.timerId, this),
      mStrip(*context.panel),
      mLayout(layout) {}

void cFaderStripPage::Create() {
  mAttached = mActive = false;
  mScan.Restart();
  mShortScans = 0;
  mStripList().Create();
  mStripTimer.Create();
  SetInitialFocus(&mStripList());
}

void cFaderStripPage::Activate() {
  mActive = true;
  SelectTab();
  mAttachAndDraw(false);
  mEndListEntry();
  mStripList().Show(true);
}

void cFaderStripPage::Deactivate() {
  mStripTimer.Stop();
  mActive = false;
  mStripList().Show(false);
  mDetach();
}

// CurrentAlgorithmID -1 means no algorithm is loaded; steps, touches and fader moves then do
// nothing.
bool cFaderStripPage::mHasAlgorithm() { return mContext.panel->CurrentAlgorithmID() != -1; }

void cFaderStripPage::mDetach() {
  mAttached = false;
  // Detaches the whole attachment pool, not only the shown strip.
  mContext.panel->DetachAll(ATTACHMENT_POOL_SIZE);
}

void cFaderStripPage::mDrawStrip(u32 strip) {
  cPanelModel& panel = *mContext.panel;
  // NO_STRIP empties every fader (count 0) and leaves the timer and the machine record untouched.
  if (strip == NO_STRIP) {
    mStrip.DrawRow(0, 0);
    return;
  }
  // Stopping the timer here keeps a pending timer redraw from repeating this one.
  mStripTimer.Stop();
  mAttachStrip(strip);
  mStrip.DrawRow(mFirstOfStrip(strip), mParameterCount());
  PANEL_MACHINE_RECORD* record = panel.CurrentMachineRecord();
  if (record != nullptr) mRememberStrip(*record, strip);
  mStripAttached(strip);
}

void cFaderStripPage::mRememberStrip(PANEL_MACHINE_RECORD& record, u32 strip) {
  // The member pointers let each page keep its own fields in the shared machine record.
  record.*mLayout.shownStrip = strip;
  record.*mLayout.listTop = mListTop();
}

// The list chose a strip: it is remembered and shown now or once the strip timer runs out.
u32 cFaderStripPage::OnElementEvent(u32, u32 event, u32 strip, u32 drawNow) {
  if (event != mLayout.stripEvent) return 0;
  cPanelModel& panel = *mContext.panel;
  // Even after an immediate draw, which stops the timer, the timer is started again and its expiry
  // draws the current strip once more.
  if (drawNow != 0 && !mStripTimer.IsRunning()) mDrawStrip(strip);
  mStripTimer.Start();
  PANEL_MACHINE_RECORD* record = panel.CurrentMachineRecord();
  if (record != nullptr && mCurrentStrip() != NO_STRIP) mRememberStrip(*record, mCurrentStrip());
  // The page number is one-based from the stored strip, e.g. strip 0 shows "Page 1"; with no
  // machine record it also shows 1.
  mStrip.ShowPage((record == nullptr ? 0 : record->*mLayout.shownStrip) + 1);
  return 0;
}

void cFaderStripPage::OnTimer(const LINK_RECEIVED_RECORD& record) {
  if (!mStripTimer.IsExpiry(record)) return;
  mStripTimer.Stop();
  mEndListEntry();
  mDrawStrip(mCurrentStrip());
}

void cFaderStripPage::mStep(bool up) {
  if (!mHasAlgorithm()) return;
  // A strip still waiting on the timer is drawn first, so the attachments match the list before
  // the selected record is stepped.
  if (mStripTimer.IsRunning()) mDrawStrip(mCurrentStrip());
  mStrip.Step(mContext.panel->Record(RECORD_SELECTED), up);
}

void cFaderStripPage::mTouch(u8 fader, bool released) {
  const u32 strip = mCurrentStrip();
  if (!mTouchResets(fader) || !mHasAlgorithm() || strip == NO_STRIP) return;
  mStrip.TouchRow(fader, mFirstOfStrip(strip), mParameterCount(), released);
}

u32 cFaderStripPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  if (record.data[0] == REMOTE_KEY) {
    const u8 key = record.data[1];
    const bool pressed = record.data[2] == KEY_PRESSED;
    // Arrow keys are left to the focused element below.
    if (pressed && ArrowKey(key)) {
      // moved within or out of the focused element
    } else if (pressed && (key == mLayout.stepDownKey || key == mLayout.stepUpKey)) {
      mStep(key == mLayout.stepUpKey);
    } else if (pressed && key == KEY_JOYSTICK_LOCK) {
      mContext.joystick->ToggleLock();
    } else if (!pressed && key == KEY_FINE_ADJUST) {
      mStrip.ToggleFine();
      mDrawStrip(mCurrentStrip());
    } else if (IsFaderTouch(key)) {
      // The fader index is the key's offset from the first fader touch key.
      mTouch(static_cast<u8>(key - KEY_FADER_TOUCH_FIRST), !pressed);
    }
  }
  // Every key, whatever the page did with it, still reaches the focused element.
  return mFocused == nullptr ? 0 : mFocused->OnKey(record, handled, switched, 0);
}

u32 cFaderStripPage::OnFader(const LINK_RECEIVED_RECORD& record) {
  const u32 strip = mCurrentStrip();
  if (!mHasAlgorithm() || strip == NO_STRIP) return 0;
  return mStrip.MoveRow(record, mFirstOfStrip(strip), mParameterCount());
}

void cFaderStripPage::mShowOnStrip(u8 fader, u32 index, ParameterAttachmentStructure& record,
                                   bool own) {
  if (!mStrip.Update(fader, record, own)) return;
  if (index == mSelectedParameter()) mContext.panel->StatusLine().ShowParameter(record);
}

u32 cFaderStripPage::OnTick() {
  // With nothing attached or no parameters there is neither a scan nor a joystick poll.
  if (!mAttached || mParameterCount() == 0) return 0;
  cPanelModel& panel = *mContext.panel;
  // A redraw request takes the whole tick: positions only, with no scan and no poll.
  if (panel.TakeRedrawNeeded()) {
    const u32 strip = mCurrentStrip();
    if (strip != NO_STRIP) mStrip.PositionRow(mFirstOfStrip(strip), mParameterCount());
    return 0;
  }
  // The callback returns true only for a record whose change it showed; Run's result decides below
  // whether the joystick is polled this tick.
  const bool cut = mScan.Run(mParameterCount(), PARAMETER_SCAN_UPDATES, [&](u32 index) {
    if (!mScanned(index)) return false;
    ParameterAttachmentStructure& record = panel.Record(index);
    if (!IsAttachmentHeld(record)) return false;
    // Taken before the record is read, so a write in between shows at a later tick.
    const ATTACHMENT_CHANGE change = TakeAttachmentChange(record);
    if (!change.changed) return false;
    mShowChange(index, change);
    return true;
  });
  mStrip.ShowSelectedChange();
  if (cut) ++mShortScans;
  // With PARAMETER_SHORT_SCANS_BEFORE_POLL 2, cut-short scans count 1, 2, 3 and the third polls
  // and resets the count, so the joystick is polled on every full scan and at least every third
  // cut-short one.
  if (!cut || mShortScans > PARAMETER_SHORT_SCANS_BEFORE_POLL) {
    mContext.joystick->Poll();
    mShortScans = 0;
  }
  return 0;
}

void cFaderStripPage::OnSignal(const cAsyncMsg& message) {
  // Signals are ignored while the page is inactive.
  if (!mActive) return;
  cPanelModel& panel = *mContext.panel;
  switch (message.Type()) {
    case ASYNC_CONFIGURATION_CHANGE:
      // A configuration change also turns fine adjustment off and detaches before attaching again;
      // a program change reattaches without detaching, and only for the current machine.
      panel.SetFineAdjust(false);
      mDetach();
      mAttachAndDraw(true);
      break;
    case ASYNC_PROGRAM_CHANGE: {
      const auto& change = static_cast<const cAsyncProgramChangeMsg&>(message);
      if (panel.IsCurrentMachine(change.unit, change.partition)) mAttachAndDraw(true);
      break;
    }
    case ASYNC_MACHINE_CHANGE:
      mDetach();
      mAttachAndDraw(true);
      break;
    default:
      // Every other signal goes to the page's own handler.
      mOtherSignal(message);
      break;
  }
}
