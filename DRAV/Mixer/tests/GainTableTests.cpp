/*
 * Checks the gains and display texts of cGainTable. Index 199 is 0 dB, and each step down lowers
 * the gain by 0.5 dB, so 197 gives -1 dB and 1 gives -99 dB. A negative index gives the inverted
 * gain, and 0 is OFF.
 */
#include "DRAV/Mixer/cGainTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct CoefficientCase {
  s32 index;
  double gain;
  u8 shortGain;
};

TEST(GainTable, CoefficientsAtTheEdgesOfTheTable) {
  const cGainTable table;
  // Indices beyond 199 in either direction clamp to 1.0 or -1.0. The short gain is the magnitude
  // times 255, rounded, so 0.316 * 255 = 80.6 gives 81.
  const CoefficientCase cases[] = {
      {199, 1.0, 255},
      {197, std::pow(10.0, -1.0 / 20.0), 227},  // 0.891 * 255 = 227.2
      {-199, -1.0, 255},
      {0, 0.0, 0},
      {250, 1.0, 255},
      {-250, -1.0, 255},
      {1, std::pow(10.0, -99.0 / 20.0), 0},
      {-179, -std::pow(10.0, -0.5), 81},  // -10 dB, inverted
  };
  for (const CoefficientCase& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_NEAR(table.GetCoefficientDB(c.index), c.gain, 1e-12);
    EXPECT_EQ(table.GetShortCoefficientDB(c.index), c.shortGain);
  }
}

struct TextCase {
  s32 index;
  const char* shortText;
  const char* longText;
};

TEST(GainTable, DisplayTexts) {
  const cGainTable table;
  const TextCase cases[] = {
      {0, "OFF", "OFF"},
      {199, " 0.0", " 0.0 dB"},
      {-179, "-10.0(I)", "-10.0 dB (Inv)"},
      {1, "-99.0", "-99.0 dB"},
      {-1, "-99.0(I)", "-99.0 dB (Inv)"},
      {300, " 0.0", " 0.0 dB"},
      {198, "-0.5", "-0.5 dB"},
  };
  for (const TextCase& c : cases) {
    // Non-negative values get a leading space, and inverted values get (I) or (Inv).
    char text[cGainTable::kTextSize];
    table.GetDisplayDB(c.index, text);
    EXPECT_STREQ(text, c.shortText) << c.index;
    table.GetLongDisplayDB(c.index, text);
    EXPECT_STREQ(text, c.longText) << c.index;
  }
}

TEST(GainTable, ShortBufferStaysTerminated) {
  const cGainTable table;
  char text[4] = {'x', 'x', 'x', 'x'};
  // With a buffer size of 4, the text is cut to three characters and terminated.
  table.GetLongDisplayDB(-1, text, sizeof text);
  EXPECT_EQ(std::string(text), "-99");
}

}  // namespace
