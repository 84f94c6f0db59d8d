/*
 * Keeps three rows beside the bank list's caches: the cursor, the marker and the stepping row the
 * marker moves from. Every marker change is sent through SetMarker, with BANK_LIST_NO_ROW for
 * none.
 */
#include "remote/widgets/cMarkedBankList.h"

void cMarkedBankList::ResetCaches() {
  cBankList::ResetCaches();
  mCursorRow = mMarkerRow = mStepRow = BANK_LIST_NO_ROW;
}

u32 cMarkedBankList::SelectedRow() const {
  return mMarkerRow != BANK_LIST_NO_ROW ? mMarkerRow : mCursorRow;
}

void cMarkedBankList::PutMarker(u32 row) {
  // Rows outside the list become none, and the stepping row follows the marker.
  mMarkerRow = row < BANK_LIST_ROWS ? row : BANK_LIST_NO_ROW;
  mStepRow = mMarkerRow;
  SetMarker(static_cast<u8>(mMarkerRow));
}

void cMarkedBankList::ClearMarker() { PutMarker(BANK_LIST_NO_ROW); }

u32 cMarkedBankList::MarkerNext() {
  // The step wraps; with 10 rows, row 9 steps to 0.
  PutMarker(mStepRow == BANK_LIST_NO_ROW ? 0 : (mStepRow + 1) % BANK_LIST_ROWS);
  return mMarkerRow;
}

u32 cMarkedBankList::MarkerPrevious() {
  PutMarker(mStepRow == BANK_LIST_NO_ROW || mStepRow == 0 ? BANK_LIST_ROWS - 1 : mStepRow - 1);
  return mMarkerRow;
}

void cMarkedBankList::PutCursor(u32 row, u32 draw, bool markerOption) {
  // Rows outside the list become none.
  const u32 cursor = row < BANK_LIST_ROWS ? row : BANK_LIST_NO_ROW;
  if (cursor != mCursorRow) {
    mCursorRow = cursor;
    SetCursor(draw, static_cast<u16>(cursor));
    if (markerOption) ClearMarker();
  } else if (markerOption && mMarkerRow == cursor) {
    ClearMarker();
  }
  // With markerOption the stepping row follows the cursor, even when no marker was cleared.
  if (markerOption) mStepRow = cursor;
}
