/*
 * Sends the V-Page grid's object commands. Cells and the help text each pass their own cache to
 * mSendText. The cursor goes out only when its value cache reports a change, and a redraw is sent
 * on every call. ResetCaches empties all of these caches, so the next value set for each is sent
 * again.
 */
#include "remote/widgets/cVPageGrid.h"

#include "platform/enums/Errval.h"

namespace {

constexpr OBJECT_COMMAND_FORM CELL{1025, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM CURSOR{1026, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM REDRAW{1027, PART_FORM::NONE, PART_FORM::NONE};
constexpr OBJECT_COMMAND_FORM HELP{1028, PART_FORM::U16, PART_FORM::TEXT};

}  // namespace

void cVPageGrid::ResetCaches() {
  for (auto& cell : mCells) cell.Reset();
  mCursor.Reset();
  mHelp.Reset();
}

ERRVAL cVPageGrid::SetCell(u32 draw, u32 cell, const char* text) {
  if (cell >= VPAGE_GRID_CELLS) return ERRVAL_OUT_OF_RANGE;
  return mSendText(mCells[cell], CELL, DrawRow(draw, cell), text);
}

ERRVAL cVPageGrid::SetCursor(u32 draw, u16 cell) {
  // An unchanged cursor sends nothing and returns 0, the same result as a successful send.
  return mCursor.Changes(cell) ? mSend(CURSOR, draw, cell) : 0;
}

ERRVAL cVPageGrid::Redraw() { return mSend(REDRAW); }

ERRVAL cVPageGrid::SetHelpText(u32 draw, const char* text) {
  return mSendText(mHelp, HELP, draw, text);
}
