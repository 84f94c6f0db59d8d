#pragma once
// Moves over a list of parameters shown in rows of eight, skipping parameters without a
// name. Every search over a row ends after one pass; -1 when nothing named was found (the
// selection stays as it was).
#include "platform/os/Types.h"

#include <functional>

constexpr u32 PARAMETERS_PER_ROW = 8;

class cParameterNavigation {
 public:
  cParameterNavigation(u32 count, std::function<bool(u32)> named)
      : mCount(count), mNamed(std::move(named)) {}

  u32 RowCount() const { return (mCount + PARAMETERS_PER_ROW - 1) / PARAMETERS_PER_ROW; }
  s32 Up(u32 index) const;
  s32 Down(u32 index) const;
  s32 Left(u32 index) const;
  s32 Right(u32 index) const;
  // Row `digit - 1` (digit 1 to 10): its first parameter or the next named one of the row.
  s32 Row(u32 digit) const;
  // The parameter in `column` of `row`, when it exists and is named.
  s32 Column(u32 row, u32 column) const;

 private:
  u32 mRowFirst(u32 index) const { return index - index % PARAMETERS_PER_ROW; }
  u32 mRowLast(u32 index) const;
  u32 mNext(u32 index) const;
  u32 mPrevious(u32 index) const;
  s32 mWalk(u32 index, bool forward) const;
  s32 mNamedNear(u32 target) const;

  u32 mCount;
  std::function<bool(u32)> mNamed;
};
