#include "remote/pages/cAlgorithmParameterPage.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/cJoystickElement.h"
#include "uisupport/cDRAVuserInterface.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const TAB = "ALGORITHM";
const char* const JOYSTICK_TITLE = "V-Page";
constexpr u32 DRAW = 1;
constexpr u8 KEY_STEP_DOWN = 176;
constexpr u8 KEY_STEP_UP = 177;
constexpr u32 VPAGE_JOYSTICK_FIRST_SLOT = 8;

}  // namespace

cAlgorithmParameterPage::cAlgorithmParameterPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cRemotePage(context, pageIndex),
      mList(context.sender, *context.panel, this),
      mStripTimer(context.sender, TIMER_PARAMETER_STRIP, this),
      mStrip(*context.panel) {}

void cAlgorithmParameterPage::Create() {
  mAttached = mActive = false;
  mScan.Restart();
  mShortScans = 0;
  mList.Create();
  mStripTimer.Create();
  SetInitialFocus(&mList);
}

void cAlgorithmParameterPage::Activate() {
  mActive = true;
  SelectTab();
  mAttachAndDraw(false);
  mList.Show(true);
}

void cAlgorithmParameterPage::Deactivate() {
  mStripTimer.Stop();
  mActive = false;
  mList.Show(false);
  mDetach();
}

u32 cAlgorithmParameterPage::DrawTab() {
  SetTabLabel(TAB);
  return 0;
}

u32 cAlgorithmParameterPage::ClearTab() {
  SetTabLabel("");
  return 0;
}

void cAlgorithmParameterPage::Selected() { SetStatusText("Adjust Algorithm Parameters"); }

bool cAlgorithmParameterPage::mHasAlgorithm() { return mContext.panel->CurrentAlgorithmID() != -1; }

// Every record of the page attached, the joystick display on the V-Page's axes; the count.
u32 cAlgorithmParameterPage::mAttachRecords() {
  cPanelModel& panel = *mContext.panel;
  mScan.Restart();
  const u32 count = panel.AttachAlgorithmParameters();
  mContext.joystick->Attach(JOYSTICK_TITLE, &panel.Record(RECORD_EXTRA_X),
                            &panel.Record(RECORD_EXTRA_Y));
  mAttached = true;
  return count;
}

void cAlgorithmParameterPage::mAttachAndDraw(bool redraw) {
  cPanelModel& panel = *mContext.panel;
  mList.Fill(mAttachRecords());
  char name[64] = "";
  DSP_UNIT_ID unit;
  u32 partition;
  const bool named = panel.CurrentPair(&unit, &partition) &&
                     panel.Core().CurrentAlgorithmName(unit, partition, name, sizeof name) == 0 &&
                     name[0] != '\0';
  if (!named) {
    mList.SetAlgorithmName(DRAW, "None Loaded");
    mList.SetAlgorithmVersion(DRAW, "N/A");
    mList.SetRowCount(DRAW, "N/A");
  } else {
    char number[16];
    mList.SetAlgorithmName(DRAW, name);
    std::snprintf(number, sizeof number, "%u", panel.Core().CurrentAlgorithmVersion(unit, partition));
    mList.SetAlgorithmVersion(DRAW, number);
    std::snprintf(number, sizeof number, "%u", mList.RowCount());
    mList.SetRowCount(DRAW, number);
  }
  mDrawStrip(mList.CurrentRow());
  if (redraw) mList.Redraw();
}

void cAlgorithmParameterPage::RemarkAssignments() {
  for (u32 index = 0; index < mList.Count(); ++index) {
    if (!IsAttachmentHeld(mContext.panel->Record(index))) continue;
    mList.SetParameterMark(DRAW, index, mList.IsAssigned(index) ? 1 : 0);
  }
}

void cAlgorithmParameterPage::mDetach() {
  mAttached = false;
  mContext.panel->DetachAll(ATTACHMENT_POOL_SIZE);
}

void cAlgorithmParameterPage::mDrawStrip(u32 row) {
  cPanelModel& panel = *mContext.panel;
  if (row == NO_PARAMETER_ROW) {
    mStrip.DrawRow(0, 0);
    return;
  }
  mStripTimer.Stop();
  mStrip.DrawRow(row * PARAMETERS_PER_ROW, mList.Count());
  PANEL_MACHINE_RECORD* record = panel.CurrentMachineRecord();
  if (record == nullptr) return;
  record->faderRow = row;
  record->listTopRow = mList.TopRow();
}

u32 cAlgorithmParameterPage::OnElementEvent(u32, u32 event, u32 row, u32 drawNow) {
  if (event != PARAMETER_LIST_EVENT_ROW) return 0;
  cPanelModel& panel = *mContext.panel;
  if (drawNow != 0 && !mStripTimer.IsRunning()) mDrawStrip(row);
  mStripTimer.Start();
  PANEL_MACHINE_RECORD* record = panel.CurrentMachineRecord();
  if (record != nullptr && mList.CurrentRow() != NO_PARAMETER_ROW) {
    record->faderRow = mList.CurrentRow();
    record->listTopRow = mList.TopRow();
  }
  mStrip.ShowPage((record == nullptr ? 0 : record->faderRow) + 1);
  return 0;
}

void cAlgorithmParameterPage::OnTimer(const LINK_RECEIVED_RECORD& record) {
  if (!mStripTimer.IsExpiry(record)) return;
  mStripTimer.Stop();
  mDrawStrip(mList.CurrentRow());
}

void cAlgorithmParameterPage::mStep(bool up) {
  if (!mHasAlgorithm()) return;
  if (mStripTimer.IsRunning()) mDrawStrip(mList.CurrentRow());
  mStrip.Step(mContext.panel->Record(RECORD_SELECTED), up);
}

void cAlgorithmParameterPage::mTouch(u8 fader, bool released) {
  if (!mHasAlgorithm() || mList.CurrentRow() == NO_PARAMETER_ROW) return;
  mStrip.TouchRow(fader, mList.CurrentRow() * PARAMETERS_PER_ROW, mList.Count(), released);
}

u32 cAlgorithmParameterPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled,
                                   u32 switched) {
  if (record.data[0] == REMOTE_KEY) {
    const u8 key = record.data[1];
    const bool pressed = record.data[2] == KEY_PRESSED;
    if (pressed && ArrowKey(key)) {
      // moved within or out of the focused element
    } else if (pressed && (key == KEY_STEP_DOWN || key == KEY_STEP_UP)) {
      mStep(key == KEY_STEP_UP);
    } else if (pressed && key == KEY_JOYSTICK_LOCK) {
      mContext.joystick->ToggleLock();
    } else if (!pressed && key == KEY_FINE_ADJUST) {
      mStrip.ToggleFine();
      mDrawStrip(mList.CurrentRow());
    } else if (IsFaderTouch(key)) {
      mTouch(static_cast<u8>(key - KEY_FADER_TOUCH_FIRST), !pressed);
    }
  }
  return mFocused == nullptr ? 0 : mFocused->OnKey(record, handled, switched, 0);
}

u32 cAlgorithmParameterPage::OnFader(const LINK_RECEIVED_RECORD& record) {
  if (!mHasAlgorithm() || mList.CurrentRow() == NO_PARAMETER_ROW) return 0;
  return mStrip.MoveRow(record, mList.CurrentRow() * PARAMETERS_PER_ROW, mList.Count());
}

// Parameter k as the core changed it, on the strip when its row is the current one.
void cAlgorithmParameterPage::mUpdate(u32 index, bool thisDriver) {
  if (index / PARAMETERS_PER_ROW != mList.CurrentRow()) return;
  cPanelModel& panel = *mContext.panel;
  const u8 fader = static_cast<u8>(index % PARAMETERS_PER_ROW);
  if (!mStrip.Update(fader, panel.Record(index), thisDriver)) return;
  if (index == mList.Selected()) panel.StatusLine().ShowParameter(panel.Record(index));
}

u32 cAlgorithmParameterPage::OnTick() {
  if (!mAttached || mList.Count() == 0) return 0;
  cPanelModel& panel = *mContext.panel;
  if (panel.TakeRedrawNeeded()) {
    if (mList.CurrentRow() != NO_PARAMETER_ROW)
      mStrip.PositionRow(mList.CurrentRow() * PARAMETERS_PER_ROW, mList.Count());
    return 0;
  }
  const bool cut = mScan.Run(mList.Count(), PARAMETER_SCAN_UPDATES, [&](u32 index) {
    ParameterAttachmentStructure& record = panel.Record(index);
    if (!IsAttachmentHeld(record)) return false;
    // Taken before the record is read, so a write in between shows at a later tick.
    const ATTACHMENT_CHANGE change = TakeAttachmentChange(record);
    if (!change.changed) return false;
    mList.SetParameterValue(DRAW, index, SnapshotAttachment(record).shortDisplay);
    mUpdate(index, change.thisDriver);
    return true;
  });
  mStrip.ShowSelectedChange();
  if (cut) ++mShortScans;
  if (!cut || mShortScans > PARAMETER_SHORT_SCANS_BEFORE_POLL) {
    mContext.joystick->Poll();
    mShortScans = 0;
  }
  return 0;
}

void cAlgorithmParameterPage::OnSignal(const cAsyncMsg& message) {
  if (!mActive) return;
  cPanelModel& panel = *mContext.panel;
  switch (message.Type()) {
    case ASYNC_CONFIGURATION_CHANGE:
      panel.SetFineAdjust(false);
      mDetach();
      mAttachAndDraw(true);
      break;
    case ASYNC_PROGRAM_CHANGE: {
      const auto& change = static_cast<const cAsyncProgramChangeMsg&>(message);
      if (panel.IsCurrentMachine(change.unit, change.partition)) mAttachAndDraw(true);
      break;
    }
    case ASYNC_SOFT_ROW_CHANGE:
      if (static_cast<const cAsyncMachineMsg&>(message).value >= VPAGE_JOYSTICK_FIRST_SLOT) {
        mDetach();
        mAttachRecords();
      }
      break;
    case ASYNC_MACHINE_CHANGE:
      mDetach();
      mAttachAndDraw(true);
      break;
    default:
      break;
  }
}
