/*
 * Builds the 99-entry cutoff table at compile time from runs of equal steps. It looks up a cutoff
 * by entry, turns a cutoff into a one-pole coefficient, and formats short and long texts. The
 * asserts pin entry 87 to 22000 Hz, where the first VOICE_FILTER_ENTRIES entries end, and the last
 * entry to 43000 Hz.
 */
#include "algorithms/parameters/CutoffTable.h"

#include <array>
#include <cmath>
#include <numbers>

#include "DRAV/Parameter/ParameterText.h"

namespace {
struct CUTOFF_RUN {
  u32 from;
  u32 to;
  u32 step;
};

// The table in runs of equal steps, in Hz.
constexpr CUTOFF_RUN kRuns[] = {
    {30, 360, 30},       {400, 800, 50},       {900, 4000, 100},     {4200, 6000, 200},
    {6250, 8000, 250},   {8500, 12000, 500},   {13000, 20000, 1000}, {22000, 22000, 1},
    {24000, 42000, 2000}, {43000, 43000, 1},
};

constexpr std::array<u32, CUTOFF_ENTRIES> MakeTable() {
  std::array<u32, CUTOFF_ENTRIES> table{};
  u32 n = 0;
  for (const CUTOFF_RUN& run : kRuns) {
    // Single-value runs use step 1, so the loop writes one entry for each. The run lengths must
    // add up to CUTOFF_ENTRIES or the asserts fail.
    for (u32 f = run.from; f <= run.to; f += run.step) table[n++] = f;
  }
  return table;
}

constexpr std::array<u32, CUTOFF_ENTRIES> kCutoffs = MakeTable();
static_assert(kCutoffs[VOICE_FILTER_ENTRIES - 1] == 22000);
static_assert(kCutoffs[VOICE_FILTER_ENTRIES] == 24000);
static_assert(kCutoffs[CUTOFF_ENTRIES - 1] == 43000);

constexpr double kKilo = 1000.0;
}  // namespace

bool CutoffFrequency(s32 entry, double* hertz) {
  // An out-of-range entry gives 0 Hz and false.
  if (entry < 0 || static_cast<u32>(entry) >= CUTOFF_ENTRIES) {
    *hertz = 0.0;
    return false;
  }
  *hertz = kCutoffs[entry];
  return true;
}

u32 FilterCoefficient(double hertz, u32 sampleRate) {
  const double fs = sampleRate;
  // At or above half the sample rate g is 1 and the coefficient is 0. For 1000 Hz at 48000 Hz: 256
  // x 0.8773 = 224.6, which rounds to 225.
  const double g = 2.0 * hertz >= fs ? 1.0 : 1.0 - std::exp(-2.0 * std::numbers::pi * hertz / fs);
  const u32 coefficient = static_cast<u32>(std::trunc((1.0 - g) * 256.0 + 0.5));
  // Very low cutoffs round to 256 and are held to 255.
  return coefficient >= 256 ? 255 : coefficient;
}

void FormatCutoffShort(char* text, double hertz) {
  if (hertz < kKilo) {
    // 30 Hz shows "  30Hz", and 1500 Hz shows " 1.50KHz".
    ParameterText::Short(text, "%4.0fHz", hertz);
  } else {
    ParameterText::Short(text, "%5.2fKHz", hertz / kKilo);
  }
}

void FormatCutoffLong(char* text, double hertz) {
  if (hertz < kKilo) {
    ParameterText::Long(text, "%5.0fHz", hertz);
  } else {
    ParameterText::Long(text, "%5.2f KiloHz", hertz / kKilo);
  }
}
