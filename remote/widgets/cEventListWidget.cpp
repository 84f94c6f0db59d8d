/*
 * Mirrors the event-list object. Lines are sent as records and are not cached, and neither are
 * clear, redraw and row times. Only the cursor and the arrows have caches, so only their repeats
 * are skipped.
 */
#include "remote/widgets/cEventListWidget.h"

#include "remote/widgets/RemoteTime.h"

namespace {

constexpr OBJECT_COMMAND_FORM CURSOR{1025, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM ARROWS{1026, PART_FORM::U16, PART_FORM::U16};
// Line commands use the record form for their second part; EVENT_LINE is sent whole.
constexpr OBJECT_COMMAND_FORM APPEND{1027, PART_FORM::U32, PART_FORM::RECORD};
constexpr OBJECT_COMMAND_FORM INSERT{1028, PART_FORM::U32, PART_FORM::RECORD};
constexpr OBJECT_COMMAND_FORM CLEAR{1029, PART_FORM::U16, PART_FORM::NONE};
constexpr OBJECT_COMMAND_FORM REDRAW{1030, PART_FORM::NONE, PART_FORM::NONE};
constexpr OBJECT_COMMAND_FORM ROW_TIME{1031, PART_FORM::U32, PART_FORM::U32};

}  // namespace

void cEventListWidget::ResetCaches() {
  mCursor.Reset();
  mArrows.Reset();
}

ERRVAL cEventListWidget::SetCursor(u32 draw, u16 cell) {
  return mCursor.Changes(cell) ? mSend(CURSOR, draw, cell) : 0;
}

ERRVAL cEventListWidget::SetArrows(u32 draw, u16 arrows) {
  return mArrows.Changes(arrows) ? mSend(ARROWS, draw, arrows) : 0;
}

ERRVAL cEventListWidget::AppendLine(u32 draw, const EVENT_LINE& line) {
  // The whole line goes out on every call.
  return mSendRecord(APPEND, draw, line);
}

ERRVAL cEventListWidget::InsertLine(u32 draw, const EVENT_LINE& line) {
  return mSendRecord(INSERT, draw, line);
}

// Clear has no cache, so the screen rows can be cleared repeatedly.
ERRVAL cEventListWidget::Clear(u32 draw) { return mSend(CLEAR, draw); }

ERRVAL cEventListWidget::Redraw() { return mSend(REDRAW); }

ERRVAL cEventListWidget::SetRowTime(u32 draw, u8 row, TIMECODE_STATUS time) {
  // The row travels with the draw flag through DrawRow, and the time is packed by RemoteTime.
  return mSend(ROW_TIME, DrawRow(draw, row), RemoteTime(time));
}
