#pragma once
// The values a fader position (0 to 255) gives a parameter. Coarse: the position over the
// whole range, the quotient in double precision and truncated toward zero (so for some ranges
// full travel ends one step below the maximum). Fine: the held value moved by an eighth of
// the fader's distance from its centre, held within the range.
#include "platform/os/Types.h"

constexpr s32 FADER_CENTRE = 127;
constexpr s32 FADER_TRAVEL = 255;
constexpr s32 FADER_FINE_STEP = 8;

inline s32 CoarseFaderValue(u32 position, s16 minimum, s16 maximum) {
  const s32 range = s32{maximum} - minimum;
  if (range <= 0) return minimum;
  return minimum + static_cast<s32>(position / (255.0 / range));
}

inline s32 FineFaderValue(s16 held, u32 position, s16 minimum, s16 maximum) {
  s32 value = held + (static_cast<s32>(position) - FADER_CENTRE) / FADER_FINE_STEP;
  if (value > maximum) value = maximum;
  if (value < minimum) value = minimum;
  return value;
}
