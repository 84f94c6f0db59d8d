#pragma once
// A bank list (object type 5) that keeps its cursor row (the loaded slot), its selection marker
// row and the marker's stepping position. The selected slot is the marker's, else the
// cursor's, else none.
#include "remote/widgets/cBankList.h"

class cMarkedBankList : public cBankList {
 public:
  using cBankList::cBankList;

  void ResetCaches() override;
  // The marker steps from its stepping position: next from none to row 0, previous from none
  // or row 0 to row 9. Answers the new marker row.
  u32 MarkerNext();
  u32 MarkerPrevious();
  void ClearMarker();
  // Puts the marker on a row (255: none).
  void PutMarker(u32 row);
  // Moves the cursor; with markerOption the marker steps from the cursor row afterwards and a
  // marker is cleared (on another row when the cursor moved, on the cursor's row when not).
  void PutCursor(u32 row, u32 draw, bool markerOption);
  u32 CursorRow() const { return mCursorRow; }
  u32 MarkerRow() const { return mMarkerRow; }
  // The marker's row, else the cursor's, else 255.
  u32 SelectedRow() const;

 private:
  u32 mCursorRow = BANK_LIST_NO_ROW;
  u32 mMarkerRow = BANK_LIST_NO_ROW;
  u32 mStepRow = BANK_LIST_NO_ROW;
};
