/*
 * Builds the half-decibel table once in the constructor, storing each index's linear gain and that
 * gain scaled to 0..255. The lookups use the index's magnitude, clamp values past the table to
 * full gain, and put the sign back for inverted gains. The two text forms format mDecibels of the
 * index.
 */
#include "DRAV/Mixer/cGainTable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// The absolute value is taken in 64 bits, so the magnitude of the lowest s32 does not overflow.
u32 Magnitude(s32 index) { return static_cast<u32>(std::abs(static_cast<s64>(index))); }
}  // namespace

cGainTable::cGainTable() {
  for (s32 i = 0; i < kEntries; ++i) {
    // Index 0 is set to 0.0 explicitly; without this, mDecibels(0) would give -99.5 dB. Example:
    // index 187 is 12 steps below 199, so -6 dB, a gain of about 0.501 and a short gain of 128.
    mGain[i] = i == 0 ? 0.0 : std::pow(10.0, mDecibels(i) / 20.0);
    mShortGain[i] = static_cast<u8>(std::lround(mGain[i] * 255.0));
  }
}

double cGainTable::mDecibels(s32 index) {
  const u32 magnitude = Magnitude(index);
  // Magnitudes of 199 and above all read 0 dB.
  const u32 step = magnitude < kEntries - 1 ? magnitude : kEntries - 1;
  // Negated as an integer, so that 0 dB reads " 0.0" and not "-0.0".
  return static_cast<double>(-static_cast<s32>(kEntries - 1 - step)) * 0.5;
}

double cGainTable::GetCoefficientDB(s32 index) const {
  const u32 magnitude = Magnitude(index);
  const double gain = magnitude >= kEntries ? 1.0 : mGain[magnitude];
  return index < 0 ? -gain : gain;
}

u8 cGainTable::GetShortCoefficientDB(s32 index) const {
  const u32 magnitude = Magnitude(index);
  return magnitude >= kEntries ? 255 : mShortGain[magnitude];
}

void cGainTable::GetDisplayDB(s32 index, char* text, u32 size) const {
  if (text == nullptr || size == 0) return;
  if (index == 0)
    std::snprintf(text, size, "OFF");
  else
    std::snprintf(text, size, index < 0 ? "%4.1f(I)" : "%4.1f", mDecibels(index));
}

void cGainTable::GetLongDisplayDB(s32 index, char* text, u32 size) const {
  if (text == nullptr || size == 0) return;
  if (index == 0)
    std::snprintf(text, size, "OFF");
  else
    std::snprintf(text, size, index < 0 ? "%4.1f dB (Inv)" : "%4.1f dB", mDecibels(index));
}
