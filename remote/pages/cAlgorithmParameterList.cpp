/*
 * The list keeps its own count, row count, current row and top row. The selected parameter and the
 * machine's fader and top rows live in the panel model's current machine record. Fill rebuilds
 * everything from the attached records, and Select and ScrollTo refuse indexes beyond the counts
 * it set. Arrow, digit and fader-touch keys ask a cParameterNavigation, built over the named
 * parameters, for an index and pass it to Select. Select moves rows through ScrollTo, which
 * reports each row change to the owning page.
 */
#include "remote/pages/cAlgorithmParameterList.h"

#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "DRAV/interface/SoftRowSlot.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <algorithm>

namespace {

constexpr u32 DRAW = 1;
constexpr u16 MARK_ASSIGNED = 1;
constexpr u16 MARK_NONE = 0;

}  // namespace

cAlgorithmParameterList::cAlgorithmParameterList(cLinkSender* sender, cPanelModel& panel,
                                                 cRemotePage* owner)
    : cParameterListWidget(sender, OBJECT_PARAMETER_LIST, owner), mPanel(panel) {}

void cAlgorithmParameterList::Create() {
  // Counts are reset before the base creates the object, so until Fill runs there is no row and
  // mArrows gives no arrows.
  mCount = mRowCount = mTopRow = 0;
  mCurrentRow = NO_PARAMETER_ROW;
  cParameterListWidget::Create();
  SetCaption(DRAW, "ALGORITHM PARAMETERS");
}

bool cAlgorithmParameterList::mNamed(u32 index) const {
  if (index >= mCount) return false;
  // A parameter is named only when its record is attached and its short name is not empty;
  // navigation uses this test to skip the others.
  const PARAMETER_SNAPSHOT parameter = SnapshotAttachment(mPanel.Record(index));
  return parameter.attached && parameter.shortName[0] != '\0';
}

cParameterNavigation cAlgorithmParameterList::mNavigation() const {
  // Built anew on every key from the current count, so navigation always matches the last Fill.
  return cParameterNavigation(mCount, [this](u32 index) { return mNamed(index); });
}

u32 cAlgorithmParameterList::Selected() const {
  const PANEL_MACHINE_RECORD* record = mPanel.CurrentMachineRecord();
  // Without a current machine the selection reads as parameter 0.
  return record == nullptr ? 0 : record->standardParameter;
}

bool cAlgorithmParameterList::IsAssigned(u32 index) {
  DSP_UNIT_ID unit;
  u32 partition;
  if (!mPanel.CurrentPair(&unit, &partition)) return false;
  cDRAVuserInterface& core = mPanel.Core();
  u32 id = 0;
  // Soft-row slots store the core's parameter id, not the list index, so the index is converted
  // first; a failed conversion counts as unassigned.
  if (core.ConvertAlgorithmParameterID(unit, partition, PARAMETER_TYPE_STANDARD, index, &id) != 0) {
    return false;
  }
  // Slots the core fails to read are skipped; a match needs both the algorithm owner and the
  // converted id.
  for (u32 slot = 0; slot < SOFT_ROW_SLOT_COUNT; ++slot) {
    SOFT_ROW_SLOT assignment{};
    if (core.GetSoftRowData(unit, partition, slot, &assignment) == 0 &&
        assignment.ownerClass == TARGET_ALGORITHM && assignment.parameterIndex == id) {
      return true;
    }
  }
  return false;
}

void cAlgorithmParameterList::Fill(u32 count) {
  // Cells past the count are still written with empty texts, so rows left from a longer algorithm
  // are cleared.
  mCount = std::min(count, PARAMETER_LIST_PARAMETERS);
  for (u32 index = 0; index < PARAMETER_LIST_PARAMETERS; ++index) {
    const PARAMETER_SNAPSHOT parameter = index < mCount ? SnapshotAttachment(mPanel.Record(index))
                                                        : PARAMETER_SNAPSHOT{};
    SetParameterName(0, index, parameter.attached ? parameter.shortName : "");
    SetParameterMark(0, index, parameter.attached && IsAssigned(index) ? MARK_ASSIGNED : MARK_NONE);
    SetParameterValue(0, index, parameter.attached ? parameter.shortDisplay : "");
  }
  SetSelectedParameter(DRAW, mCount == 0 ? PARAMETER_LIST_NONE : static_cast<u16>(Selected()));
  // Rounds up: 17 parameters at eight a row give (17 + 7) / 8 = 3 rows.
  mRowCount = (mCount + PARAMETERS_PER_ROW - 1) / PARAMETERS_PER_ROW;
  const PANEL_MACHINE_RECORD* record = mPanel.CurrentMachineRecord();
  // The saved fader row and top row come back only when the row still lies inside the new row
  // count; otherwise no row is current and the list starts at the top.
  if (record != nullptr && record->faderRow < mRowCount) {
    mCurrentRow = record->faderRow;
    mTopRow = record->listTopRow;
  } else {
    mCurrentRow = NO_PARAMETER_ROW;
    mTopRow = 0;
  }
  SetArrows(DRAW, mArrows());
  // The row is reported after every fill, NO_PARAMETER_ROW included, so the page follows the
  // restored row.
  mReport(PARAMETER_LIST_EVENT_ROW, mCurrentRow, 0);
}

u16 cAlgorithmParameterList::mArrows() const {
  if (mCount == 0 || mCurrentRow == NO_PARAMETER_ROW) return 0;
  // Example with 3 rows: row 0 shows down only, row 2 up only, row 1 both; a single row shows
  // none.
  if (mCurrentRow == 0) return mRowCount > 1 ? SCROLL_ARROW_DOWN : 0;
  if (mCurrentRow + 1 >= mRowCount) return SCROLL_ARROW_UP;
  return SCROLL_ARROW_UP | SCROLL_ARROW_DOWN;
}

int cAlgorithmParameterList::ScrollTo(u32 row, bool drawNow) {
  if (row >= mRowCount) return -1;
  mCurrentRow = row;
  // Keeps the current row among the four visible rows: from top 0, row 5 gives top 5 - 3 = 2, so
  // rows 2 to 5 show.
  if (row < mTopRow) {
    mTopRow = row;
  } else if (row >= mTopRow + PARAMETER_LIST_VISIBLE_ROWS) {
    mTopRow = row - (PARAMETER_LIST_VISIBLE_ROWS - 1);
  }
  // The page hears of the row before the list's top row, arrows and highlight are drawn.
  mReport(PARAMETER_LIST_EVENT_ROW, row, drawNow ? 1 : 0);
  SetTopRow(DRAW, static_cast<u16>(mTopRow));
  SetArrows(DRAW, mArrows());
  SetHighlightedRow(DRAW, static_cast<u16>(mCurrentRow));
  return 0;
}

int cAlgorithmParameterList::Select(u32 index, bool drawNow, bool touch) {
  if (index >= mCount) return -1;
  // Touching the parameter that is already selected changes nothing.
  if (touch && index == Selected()) return 0;
  mPanel.SelectParameter(PARAMETER_TYPE_STANDARD, index);
  SetSelectedParameter(DRAW, static_cast<u16>(index));
  // Example: index 19 lies in row 19 / 8 = 2.
  const u32 row = index / PARAMETERS_PER_ROW;
  const PANEL_MACHINE_RECORD* record = mPanel.CurrentMachineRecord();
  // Other selections always scroll. A touch scrolls only when its row differs from the stored
  // fader row, so touching a fader in the shown row does not redraw the strip.
  if (!touch || record == nullptr || record->faderRow != row) ScrollTo(row, drawNow);
  return 0;
}

// A move of the arrows: selected without drawing the strip at once.
u32 cAlgorithmParameterList::mMove(s32 index) {
  if (index >= 0) Select(static_cast<u32>(index), false);
  // Returns 1 even when navigation finds no index (-1), so the arrow key counts as handled.
  return 1;
}

u32 cAlgorithmParameterList::OnArrowUp() { return mMove(mNavigation().Up(Selected())); }
u32 cAlgorithmParameterList::OnArrowDown() { return mMove(mNavigation().Down(Selected())); }
u32 cAlgorithmParameterList::OnArrowLeft() { return mMove(mNavigation().Left(Selected())); }
u32 cAlgorithmParameterList::OnArrowRight() { return mMove(mNavigation().Right(Selected())); }

u32 cAlgorithmParameterList::OnKey(const LINK_RECEIVED_RECORD& record, u32, u32, u32) {
  // Only presses are taken; releases and other records return 0 (unhandled).
  if (record.data[0] != REMOTE_KEY || record.data[2] != KEY_PRESSED) return 0;
  const u8 key = record.data[1];
  if (key >= KEY_DIGIT_0 && key <= KEY_DIGIT_9) {
    // Key 0 stands for the tenth: keys 1 to 9 give 1 to 9 and 0 gives 10, which navigation turns
    // into an index.
    const u32 digit = key == KEY_DIGIT_0 ? 10 : key - KEY_DIGIT_0;
    const s32 index = mNavigation().Row(digit);
    if (index >= 0) Select(static_cast<u32>(index), true);
    return 1;
  }
  // Picks the parameter in the selected parameter's row at the touched fader's column, through the
  // touch path. It then returns 0, leaving the touch unhandled.
  if (IsFaderTouch(key) && mPanel.TouchedFader() != NO_TOUCHED_FADER) {
    const s32 index = mNavigation().Column(Selected() / PARAMETERS_PER_ROW,
                                           mPanel.TouchedFader());
    if (index >= 0) Select(static_cast<u32>(index), true, true);
  }
  return 0;
}
