#include "algorithms/parameters/DecibelLaw.h"

namespace {
struct LAW_ROW {
  s32 threshold;
  s32 base;
  s32 slope;
};

// The first row whose threshold the magnitude reaches gives the index.
constexpr LAW_ROW kLaw[] = {
    {11, 163, 1}, {5, 151, 2}, {3, 139, 6}, {1, 115, 12}, {0, 0, 0},
};
}  // namespace

s32 DecibelIndex(s32 value) {
  const s32 magnitude = value < 0 ? -value : value;
  for (const LAW_ROW& row : kLaw) {
    if (magnitude < row.threshold) continue;
    const s32 index = row.base + row.slope * (magnitude - row.threshold);
    return value < 0 ? -index : index;
  }
  return 0;
}
