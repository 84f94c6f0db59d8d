#include "remote/widgets/cEventListWidget.h"

#include "remote/link/cLinkSender.h"
#include "remote/widgets/RemoteTimeOf.h"

namespace {

constexpr OBJECT_COMMAND_FORM CURSOR{1025, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM ARROWS{1026, PART_FORM::U16, PART_FORM::U16};
constexpr u16 APPEND = 1027;
constexpr u16 INSERT = 1028;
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
  return mSendLine(APPEND, draw, line);
}

ERRVAL cEventListWidget::InsertLine(u32 draw, const EVENT_LINE& line) {
  return mSendLine(INSERT, draw, line);
}

ERRVAL cEventListWidget::Clear(u32 draw) { return mSend(CLEAR, draw); }

ERRVAL cEventListWidget::Redraw() { return mSend(REDRAW); }

ERRVAL cEventListWidget::SetRowTime(u32 draw, u8 row, TIMECODE_STATUS time) {
  return mSend(ROW_TIME, DrawRow(draw, row), RemoteTimeOf(time));
}

ERRVAL cEventListWidget::mSendLine(u16 command, u32 draw, const EVENT_LINE& line) {
  u8 first[4];
  WriteLinkU32(first, draw);
  return mSender->SendObjectCommand(mObjectId, command, sizeof first, first, EVENT_LINE_SIZE,
                                    line.data(), 1, 0);
}
