/*
 * Moves a selection over parameters laid out eight per row, where mNamed decides which indices may
 * be chosen. Left and Right walk the current row cyclically. Up and Down pick a target in the
 * neighbouring row, wrapping at the top and bottom, and mNamedNear snaps that target to the
 * nearest named parameter in its row.
 */
#include "remote/pages/ParameterNavigation.h"

#include <algorithm>

u32 cParameterNavigation::mRowLast(u32 index) const {
  // The last row may be short: with 13 parameters, index 9's row runs from 8 to 12. Callers only
  // get here with index < mCount.
  return std::min(mRowFirst(index) + PARAMETERS_PER_ROW - 1, mCount - 1);
}

// The next parameter of the row, wrapping from the row's end (or the list's end) to its first.
u32 cParameterNavigation::mNext(u32 index) const {
  return index >= mRowLast(index) ? mRowFirst(index) : index + 1;
}

u32 cParameterNavigation::mPrevious(u32 index) const {
  // This wraps the other way, from the row's first parameter to its last.
  return index == mRowFirst(index) ? mRowLast(index) : index - 1;
}

// The first named parameter after `index` within its row, once round.
s32 cParameterNavigation::mWalk(u32 index, bool forward) const {
  for (u32 at = forward ? mNext(index) : mPrevious(index); at != index;
       at = forward ? mNext(at) : mPrevious(at)) {
    if (mNamed(at)) return static_cast<s32>(at);
  }
  return -1;
}

// The target, or the named parameter of its row nearer to it (forward on a tie).
s32 cParameterNavigation::mNamedNear(u32 target) const {
  if (mNamed(target)) return static_cast<s32>(target);
  const s32 forward = mWalk(target, true);
  const s32 backward = mWalk(target, false);
  // Both walks cover the same other indices of the row, so they succeed or fail together; when
  // both fail, -1 is returned.
  if (forward < 0 || backward < 0) return std::max(forward, backward);
  const auto distance = [target](s32 at) { return std::abs(at - static_cast<s32>(target)); };
  // Distance is measured by index, not around the row. With target 5, only 2 and 7 named: forward
  // 7 (distance 2) beats backward 2 (distance 3).
  return distance(backward) < distance(forward) ? backward : forward;
}

s32 cParameterNavigation::Up(u32 index) const {
  if (index >= mCount) return -1;
  u32 target;
  if (index >= PARAMETERS_PER_ROW) {
    target = index - PARAMETERS_PER_ROW;
  } else {
    // From the top row, Up wraps to the same column of the bottom row, clamped when that row is
    // short: with 13 parameters, index 6 gives min(8+6, 12) = 12.
    target = std::min(PARAMETERS_PER_ROW * (RowCount() - 1) + index, mCount - 1);
  }
  return mNamedNear(target);
}

s32 cParameterNavigation::Down(u32 index) const {
  if (index >= mCount) return -1;
  u32 target = index + PARAMETERS_PER_ROW;
  if (target >= mCount) {
    target = mCount - 1;
    // Past the end, the target becomes the last parameter. If that is in the same row, it wraps to
    // the first row's column instead: with 13 parameters, index 10 gives 2.
    if (mRowFirst(target) == mRowFirst(index)) target = index % PARAMETERS_PER_ROW;
  }
  return mNamedNear(target);
}

s32 cParameterNavigation::Left(u32 index) const {
  return index < mCount ? mWalk(index, false) : -1;
}

s32 cParameterNavigation::Right(u32 index) const {
  return index < mCount ? mWalk(index, true) : -1;
}

s32 cParameterNavigation::Row(u32 digit) const {
  if (digit == 0 || digit > RowCount()) return -1;
  const u32 first = PARAMETERS_PER_ROW * (digit - 1);
  // Digit 1 means row 0. The RowCount check above ensures that `first` exists.
  return mNamed(first) ? static_cast<s32>(first) : mWalk(first, true);
}

s32 cParameterNavigation::Column(u32 row, u32 column) const {
  const u32 index = PARAMETERS_PER_ROW * row + column;
  // A column past eight, or an index past a short last row, gives -1 before mNamed is asked.
  return column < PARAMETERS_PER_ROW && index < mCount && mNamed(index) ? static_cast<s32>(index)
                                                                         : -1;
}
