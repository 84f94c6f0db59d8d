/*
 * Hands the shared fader-strip base its layout: the strip timer, eight faders a strip, the step
 * keys, the list's row event and the record fields that keep fader row and top row. It answers the
 * base's queries from the parameter list. Attaching fills the panel's records, hooks the joystick
 * display to the two extra records and then fills the list. Each core change updates the list
 * value and, for the current row, the strip.
 */
#include "remote/pages/cAlgorithmParameterPage.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/cJoystickElement.h"
#include "uisupport/cDRAVuserInterface.h"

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
    : cFaderStripPage(context, pageIndex,
                      FADER_STRIP_LAYOUT{TIMER_PARAMETER_STRIP, PARAMETERS_PER_ROW, KEY_STEP_DOWN,
                                         KEY_STEP_UP, PARAMETER_LIST_EVENT_ROW,
                                         &PANEL_MACHINE_RECORD::faderRow,
                                         &PANEL_MACHINE_RECORD::listTopRow}),
      mList(context.sender, *context.panel, this) {
  // The list's no-row value reaches the base as its current strip, so both constants must be
  // equal.
  static_assert(NO_PARAMETER_ROW == NO_STRIP);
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

// Every record of the page attached, the joystick display on the V-Page's axes; the count.
u32 cAlgorithmParameterPage::mAttachRecords() {
  cPanelModel& panel = *mContext.panel;
  mScan.Restart();
  const u32 count = panel.AttachAlgorithmParameters();
  // The V-Page joystick display is bound to the two extra records on every attach.
  mContext.joystick->Attach(JOYSTICK_TITLE, &panel.Record(RECORD_EXTRA_X),
                            &panel.Record(RECORD_EXTRA_Y));
  mAttached = true;
  return count;
}

void cAlgorithmParameterPage::mAttachAndDraw(bool redraw) {
  cPanelModel& panel = *mContext.panel;
  // The list is filled before the header is drawn, since the row count text is read from it.
  mList.Fill(mAttachRecords());
  char name[64] = "";
  DSP_UNIT_ID unit;
  u32 partition;
  // Without a current machine, a failed name query or an empty name, the header shows "None
  // Loaded" and "N/A".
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
  // The strip shows the row that Fill restored, or none when no row is current.
  mDrawStrip(mList.CurrentRow());
  if (redraw) mList.Redraw();
}

void cAlgorithmParameterPage::RemarkAssignments() {
  for (u32 index = 0; index < mList.Count(); ++index) {
    // Parameters whose attachment is not held keep their current mark.
    if (!IsAttachmentHeld(mContext.panel->Record(index))) continue;
    mList.SetParameterMark(DRAW, index, mList.IsAssigned(index) ? 1 : 0);
  }
}

// Parameter k as the core changed it: its value in the list, and on the strip when its row
// is the current one.
void cAlgorithmParameterPage::mShowChange(u32 index, const ATTACHMENT_CHANGE& change) {
  ParameterAttachmentStructure& record = mContext.panel->Record(index);
  mList.SetParameterValue(DRAW, index, SnapshotAttachment(record).shortDisplay);
  // Only the current row is on the faders: index 13 is row 1, fader 5.
  if (index / PARAMETERS_PER_ROW != mList.CurrentRow()) return;
  mShowOnStrip(static_cast<u8>(index % PARAMETERS_PER_ROW), index, record, change.thisDriver);
}

void cAlgorithmParameterPage::mOtherSignal(const cAsyncMsg& message) {
  if (message.Type() != ASYNC_SOFT_ROW_CHANGE) return;
  // Only a change to slot 8 or above, the joystick slots, detaches and reattaches the records so
  // the joystick display follows. The list is not filled again.
  if (static_cast<const cAsyncMachineMsg&>(message).value >= VPAGE_JOYSTICK_FIRST_SLOT) {
    mDetach();
    mAttachRecords();
  }
}
