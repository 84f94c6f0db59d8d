/*
 * Mirrors a sixteen-cell channel-routing object on the remote, plus a cursor and a caption. Each
 * setter turns its arguments into one object command. Cells go through per-cell text caches and
 * the cursor through a value cache. The caption is sent on every call.
 */
#include "remote/widgets/cChannelRoutingWidget.h"

#include "platform/enums/Errval.h"

namespace {

constexpr u16 FOCUS = 1025;
constexpr OBJECT_COMMAND_FORM CELL{1026, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM CURSOR{1027, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM CAPTION{1029, PART_FORM::U16, PART_FORM::TEXT};

}  // namespace

void cChannelRoutingWidget::ResetCaches() {
  // Puts every cell cache and the cursor cache back to their starting state.
  for (auto& cell : mCells) cell.Reset();
  mCursor.Reset();
}

u32 cChannelRoutingWidget::SetFocus(u32 visible, u32 focused, u32 /*direction*/) {
  return mSendFocus(FOCUS, visible, focused);
}

ERRVAL cChannelRoutingWidget::SetCell(u32 draw, u32 cell, const char* text) {
  if (cell >= ROUTING_CELLS) return ERRVAL_OUT_OF_RANGE;
  // The cell index travels with the draw flag through DrawRow, so one command form serves all
  // sixteen cells.
  return mSendText(mCells[cell], CELL, DrawRow(draw, cell), text);
}

ERRVAL cChannelRoutingWidget::SetCursor(u32 draw, u16 cell) {
  // An unchanged cursor returns 0 without sending anything.
  return mCursor.Changes(cell) ? mSend(CURSOR, draw, cell) : 0;
}

ERRVAL cChannelRoutingWidget::SetCaption(u32 draw, const char* text) {
  // The caption has no cache and no cell, so its first part is always 0.
  return mSend(CAPTION, draw, 0, text);
}
