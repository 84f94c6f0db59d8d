#pragma once
// The step list of the WCS page: which steps it lists (all, or only the changed ones), the
// selected row, and the rows in the disassembly or the hex view.
#include <vector>

#include "microviewer/CChipImage.h"
#include "microviewer/RowParts.h"

class CWcsList {
 public:
  explicit CWcsList(CChipImage& image) : mImage(image) {}

  void SetHex(bool hex) { mHex = hex; }
  void SetChangesOnly(bool changesOnly) { mChangesOnly = changesOnly; }
  bool Hex() const { return mHex; }

  // Lists the steps again and keeps the selected step selected (else the first row).
  void Refill();
  void Select(int row) { mSelected = row >= 0 && row < static_cast<int>(mSteps.size()) ? row : -1; }
  int SelectedRow() const { return mSelected; }
  // The selected step's number, or -1 with no row selected.
  int SelectedStep() const { return mSelected < 0 ? -1 : static_cast<int>(mSteps[mSelected]); }
  std::size_t RowCount() const { return mSteps.size(); }
  ListRow Row(std::size_t row);

 private:
  CChipImage& mImage;
  bool mHex = false;
  bool mChangesOnly = false;
  std::vector<u32> mSteps;  // row -> step number
  int mSelected = -1;
};
