/*
 * Sends the list's rows, cursor, redraw, clear, position and count as object commands 1025 to
 * 1030. Rows and cursor go through caches; redraw, clear, position and count are sent on every
 * call.
 */
#include "remote/widgets/cListWidget.h"

#include "platform/enums/Errval.h"

namespace {

constexpr OBJECT_COMMAND_FORM ROW{1025, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM CURSOR{1026, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM REDRAW{1027, PART_FORM::NONE, PART_FORM::NONE};
constexpr OBJECT_COMMAND_FORM CLEAR{1028, PART_FORM::U16, PART_FORM::NONE};
constexpr OBJECT_COMMAND_FORM POSITION{1029, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM COUNT{1030, PART_FORM::U16, PART_FORM::U16};

}  // namespace

void cListWidget::ResetCaches() {
  mClearRows();
  mCursor.Reset();
}

void cListWidget::mClearRows() {
  for (auto& row : mRows) row.Reset();
}

ERRVAL cListWidget::SetRow(u32 draw, u32 row, const char* text) {
  if (row >= LIST_ROWS) return ERRVAL_OUT_OF_RANGE;
  // Each row has its own cache, so only a row whose text changed goes out.
  return mSendText(mRows[row], ROW, DrawRow(draw, row), text);
}

ERRVAL cListWidget::SetCursor(u32 draw, u16 row) {
  return mCursor.Changes(row) ? mSend(CURSOR, draw, row) : 0;
}

ERRVAL cListWidget::Redraw() { return mSend(REDRAW); }

ERRVAL cListWidget::Clear(u32 draw) {
  // The row caches are emptied before the clear is sent, so the next SetRow of any row sends even
  // its old text. The cursor cache is kept.
  mClearRows();
  return mSend(CLEAR, draw);
}

ERRVAL cListWidget::SetPosition(u32 draw, u16 x) { return mSend(POSITION, draw, x); }
ERRVAL cListWidget::SetCount(u32 draw, u16 count) { return mSend(COUNT, draw, count); }
