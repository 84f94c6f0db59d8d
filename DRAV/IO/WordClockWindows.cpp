/*
 * Derives a frequency from a period count of 40 MHz ticks and matches it against fixed windows per
 * family and speed; e.g. a count of 907 gives 44101 Hz, inside both the wide and the narrow 44.1
 * kHz windows.
 */
#include "DRAV/IO/WordClockWindows.h"

namespace {
constexpr u32 kTicksPerSecond = 40000000;

struct WINDOW {
  u32 low, high;
};
// [wide][double speed][family]; the 48 kHz and 96 kHz wide windows end just below 49008
// and 98016, and the narrow 96 kHz window ends at 98015 as well.
constexpr WINDOW kWindows[2][2][2] = {
    {{{43748, 44452}, {47616, 48384}}, {{87495, 88905}, {95232, 98015}}},
    {{{43174, 45026}, {46992, 49007}}, {{86348, 90052}, {93984, 98015}}},
};
}  // namespace

u32 WordClockFrequency(u32 periodCount) {
  // Integer division, so the fraction is dropped; the zero check keeps a count of 0 from dividing.
  return periodCount == 0 ? 0 : kTicksPerSecond / periodCount;
}

u32 WordClockRate(u32 family, bool doubleSpeed) {
  const u32 rate = family == 0 ? 44100 : 48000;
  return doubleSpeed ? 2 * rate : rate;
}

bool InWordClockWindow(u32 frequency, u32 family, bool doubleSpeed, bool wide) {
  if (family > 1) return false;
  const WINDOW& window = kWindows[wide ? 1 : 0][doubleSpeed ? 1 : 0][family];
  return frequency >= window.low && frequency <= window.high;
}

int DetectWordClockFamily(u32 periodCount, bool doubleSpeed) {
  const u32 frequency = WordClockFrequency(periodCount);
  if (frequency == 0) return -1;
  // The two families' wide windows do not overlap at either speed (45026 below 46992, 90052 below
  // 93984), so at most one can match.
  for (u32 family = 0; family < 2; ++family)
    if (InWordClockWindow(frequency, family, doubleSpeed, true)) return static_cast<int>(family);
  return -1;
}
