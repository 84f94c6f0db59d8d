#pragma once
// The stereo widths a width parameter chooses from: the two coefficients with their flags
// and the texts of each row.
#include "platform/os/Types.h"

struct WIDTH_ROW {
  u8 a;
  u8 b;
  u8 flagsA;
  u8 flagsB;
  const char* shortText;
  const char* longText;
};

constexpr u32 WIDTH_ROWS = 6;

// The row of a value, or null outside the table.
const WIDTH_ROW* FindWidthRow(s32 value);
