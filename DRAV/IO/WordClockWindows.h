#pragma once
// The word clock's rate windows and the rate detection from the measured period count.
#include "platform/os/Types.h"

// Frequency in whole Hz from a period count of 40 MHz ticks; 0 for a count of 0.
u32 WordClockFrequency(u32 periodCount);
// The nominal rate of a family (0 the 44.1 kHz family, 1 the 48 kHz family) at a speed.
u32 WordClockRate(u32 family, bool doubleSpeed);
// Whether a frequency lies in the family's window at the speed: the wide windows (-2.1 %
// to +2.1 %) or the narrow ones (-0.8 % to +0.8 %), both ends included.
bool InWordClockWindow(u32 frequency, u32 family, bool doubleSpeed, bool wide);
// The family whose wide window holds the frequency, searched 44.1 kHz first; -1 for none.
int DetectWordClockFamily(u32 periodCount, bool doubleSpeed);
