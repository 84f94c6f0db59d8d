/*
 * Sends the parameter list's commands, skipping any whose value or text equals the cached one. The
 * parameter setters map a parameter to its name cell and its value cell before the cell checks.
 * The caption is the only text sent uncached, and Redraw always sends. ResetCaches brings every
 * cache back to its starting value, so a re-created object receives everything again.
 */
#include "remote/widgets/cParameterListWidget.h"

#include "platform/enums/Errval.h"

namespace {

constexpr OBJECT_COMMAND_FORM CAPTION{1025, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM CELL{1026, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM ROW{1028, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM PARAMETER{1029, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM REDRAW{1030, PART_FORM::NONE, PART_FORM::NONE};
constexpr OBJECT_COMMAND_FORM TOP_ROW{1031, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM NAME{1032, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM VERSION{1033, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM ROW_COUNT{1034, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM MARK{1035, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM ARROWS{1036, PART_FORM::U16, PART_FORM::U16};

}  // namespace

void cParameterListWidget::ResetCaches() {
  mCells.Reset();
  mMarks.Reset();
  mRow.Reset();
  mParameter.Reset();
  mTopRow.Reset();
  mArrows.Reset();
  mName.Reset();
  mVersion.Reset();
  mRowCount.Reset();
}

ERRVAL cParameterListWidget::SetCaption(u32 draw, const char* text) {
  return mSend(CAPTION, draw, 0, text);
}

ERRVAL cParameterListWidget::SetCell(u32 draw, u32 cell, const char* text) {
  // The range check comes before the cache is indexed, so a cell of 160 or more touches no cache.
  if (cell >= PARAMETER_LIST_CELLS) return ERRVAL_OUT_OF_RANGE;
  return mSendText(mCells[cell], CELL, DrawRow(draw, cell), text);
}

ERRVAL cParameterListWidget::SetParameterName(u32 draw, u32 parameter, const char* text) {
  if (parameter >= PARAMETER_LIST_PARAMETERS) return ERRVAL_OUT_OF_RANGE;
  // For example, parameter 11 has name cell 16 x 1 + 3 = 19 and value cell 27; parameter 79 has
  // cells 151 and 159, the last cell.
  return SetCell(draw, ParameterNameCell(parameter), text);
}

ERRVAL cParameterListWidget::SetParameterValue(u32 draw, u32 parameter, const char* text) {
  if (parameter >= PARAMETER_LIST_PARAMETERS) return ERRVAL_OUT_OF_RANGE;
  return SetCell(draw, ParameterValueCell(parameter), text);
}

ERRVAL cParameterListWidget::SetHighlightedRow(u32 draw, u16 row) {
  // The row cache starts at 255 (none), so a first highlight of any real row is sent.
  return mRow.Changes(row) ? mSend(ROW, draw, row) : 0;
}

ERRVAL cParameterListWidget::SetSelectedParameter(u32 draw, u16 parameter) {
  return mParameter.Changes(parameter) ? mSend(PARAMETER, draw, parameter) : 0;
}

ERRVAL cParameterListWidget::Redraw() { return mSend(REDRAW); }

ERRVAL cParameterListWidget::SetTopRow(u32 draw, u16 row) {
  // The top-row cache starts at 0, so a first top row of 0 is treated as already shown and is not
  // sent.
  return mTopRow.Changes(row) ? mSend(TOP_ROW, draw, row) : 0;
}

ERRVAL cParameterListWidget::SetAlgorithmName(u32 draw, const char* text) {
  return mSendText(mName, NAME, draw, text);
}

ERRVAL cParameterListWidget::SetAlgorithmVersion(u32 draw, const char* text) {
  return mSendText(mVersion, VERSION, draw, text);
}

ERRVAL cParameterListWidget::SetRowCount(u32 draw, const char* text) {
  return mSendText(mRowCount, ROW_COUNT, draw, text);
}

ERRVAL cParameterListWidget::SetCellMark(u32 draw, u32 cell, u16 mark) {
  if (cell >= PARAMETER_LIST_CELLS) return ERRVAL_OUT_OF_RANGE;
  return mMarks.Changes(cell, mark) ? mSend(MARK, DrawRow(draw, cell), mark) : 0;
}

ERRVAL cParameterListWidget::SetParameterMark(u32 draw, u32 parameter, u16 mark) {
  if (parameter >= PARAMETER_LIST_PARAMETERS) return ERRVAL_OUT_OF_RANGE;
  // Both cells are set even when the first one fails. The name cell's error is returned if there
  // is one, else the value cell's result.
  const ERRVAL name = SetCellMark(draw, ParameterNameCell(parameter), mark);
  const ERRVAL value = SetCellMark(draw, ParameterValueCell(parameter), mark);
  return name != 0 ? name : value;
}

ERRVAL cParameterListWidget::SetArrows(u32 draw, u16 arrows) {
  return mArrows.Changes(arrows) ? mSend(ARROWS, draw, arrows) : 0;
}
