#pragma once
// The 8-bit coefficients the parameters hand to the algorithm and the flags beside them:
// bit 1 marks full scale (the chip then uses exactly 1), bit 2 an inverted (negative) gain.
#include "platform/os/Types.h"

constexpr u32 COEFFICIENT_FULL_SCALE = 255;
constexpr u32 COEFFICIENT_FLAG_FULL_SCALE = 2;
constexpr u32 COEFFICIENT_FLAG_NEGATIVE = 4;

inline u32 FullScaleFlag(u32 coefficient) {
  return coefficient == COEFFICIENT_FULL_SCALE ? COEFFICIENT_FLAG_FULL_SCALE : 0;
}

// The flags of a level coefficient of a signed gain-table index.
inline u32 LevelFlags(s32 index, u32 coefficient) {
  return (index < 0 ? COEFFICIENT_FLAG_NEGATIVE : 0) | FullScaleFlag(coefficient);
}
