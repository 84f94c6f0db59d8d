#pragma once
// The cut-off frequencies of the filter parameters and the one-pole coefficient of a
// cut-off. Entries 0 to 87 (30 Hz to 22 kHz) serve every speed and are also the voice
// filters' table; entries 88 to 98 (24 kHz to 43 kHz) are reachable only at double speed.
#include "platform/os/Types.h"

constexpr u32 CUTOFF_ENTRIES = 99;
constexpr u32 VOICE_FILTER_ENTRIES = 88;

// The cut-off of an entry in Hz; false (and 0) outside the table.
bool CutoffFrequency(s32 entry, double* hertz);
// trunc((1 - g) * 256 + 0.5) with g = 1 - exp(-2 pi f / fs), g = 1 from half the sample
// rate up; 255 when the rounding reaches 256.
u32 FilterCoefficient(double hertz, u32 sampleRate);
// The filter parameters' texts of a cut-off: "%4.0fHz" / "%5.0fHz" under 1 kHz, else
// "%5.2fKHz" / "%5.2f KiloHz".
void FormatCutoffShort(char* text, double hertz);
void FormatCutoffLong(char* text, double hertz);
