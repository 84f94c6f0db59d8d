/*
 * Holds the fixed rows and returns a pointer into them by value; negative values and values from
 * WIDTH_ROWS up return null, so callers must test for null.
 */
#include "algorithms/parameters/WidthTable.h"

namespace {
constexpr WIDTH_ROW kWidths[WIDTH_ROWS] = {
    {181, 181, 0, 0, "Mono", "Monaural"},
    {236, 98, 0, 0, "Narr", "Narrow Stereo"},
    {255, 0, 2, 0, "Stereo", "Normal Stereo"},
    {251, 50, 0, 4, "Wide", "Wide Stereo"},
    {237, 98, 0, 4, "Terv", "Tervoxa Logic"},
    {181, 181, 0, 4, "Matr", "4:2:4 Matrix"},
};
}  // namespace

const WIDTH_ROW* FindWidthRow(s32 value) {
  if (value < 0 || static_cast<u32>(value) >= WIDTH_ROWS) return nullptr;
  return &kWidths[value];
}
