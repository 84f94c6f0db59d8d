/*
 * Maps list rows to step numbers, optionally only the changed steps, and builds each row in the
 * disassembly or the hex form.
 */
#include "microviewer/CWcsList.h"

#include <algorithm>

#include "microviewer/WcsRows.h"

void CWcsList::Refill() {
  // This is read before the clear, because SelectedStep indexes mSteps with the old selected row.
  const int noted = SelectedStep();
  mSteps.clear();
  for (u32 s = 0; s < WCS_STEPS; ++s) {
    if (!mChangesOnly || mImage.GetStep(s).changeMask != 0) mSteps.push_back(s);
  }
  auto it = std::find(mSteps.begin(), mSteps.end(), static_cast<u32>(noted));
  // If the new filter drops the noted step, the selection falls to row 0, or to -1 when the list
  // is empty.
  if (noted >= 0 && it != mSteps.end()) {
    mSelected = static_cast<int>(it - mSteps.begin());
  } else {
    mSelected = mSteps.empty() ? -1 : 0;
  }
}

ListRow CWcsList::Row(std::size_t row) {
  const WcsStep& step = mImage.GetStep(mSteps.at(row));
  const bool selected = static_cast<int>(row) == mSelected;
  return mHex ? HexRow(step, selected) : DisassemblyRow(step, selected);
}
