// The pan law tables of the shells.
#include <gtest/gtest.h>

#include <cmath>

#include "DRAV/IO/cIOShell.h"

namespace {

// Speaker peak positions on the 0 to 100 pan scale, one row for each count from 2 to 8 speakers;
// the first speaker is always at 0 and the last at 100.
const std::vector<std::vector<u32>> kPeaks = {
    {0, 100},          {0, 50, 100},          {0, 34, 68, 100},        {0, 25, 50, 75, 100},
    {0, 21, 42, 63, 84, 100}, {0, 17, 34, 51, 68, 85, 100}, {0, 15, 30, 45, 60, 75, 90, 100}};

// For every count and every integer position, the weights stay within 0 to 1, only the two
// speakers around the position carry any weight, and the squares of that pair sum to 1.
TEST(PanLaw, EachSpeakerPeaksAtItsPositionAndNeighboursShareThePower) {
  cIOShell::InitTables();
  for (const std::vector<u32>& peaks : kPeaks) {
    const u32 n = static_cast<u32>(peaks.size());
    SCOPED_TRACE(n);
    for (u32 position = 0; position <= 100; ++position) {
      double w[8] = {};
      cIOShell::ComputePanGain(position, n, w);
      u32 k = 0;  // the speaker at or left of the position
      while (k + 1 < n && peaks[k + 1] <= position) ++k;
      for (u32 s = 0; s < n; ++s) {
        EXPECT_GE(w[s], 0.0);
        EXPECT_LE(w[s], 1.0);
        const bool neighbour = s == k || (s == k + 1 && position > peaks[k]);
        if (!neighbour) {
          EXPECT_EQ(0.0, w[s]) << "position " << position << " speaker " << s;
        }
      }
      if (position == peaks[k]) {
        EXPECT_EQ(1.0, w[k]);
      }
      // At position 100, k is the last speaker, so only its own weight enters the sum.
      const double power = w[k] * w[k] + (k + 1 < n ? w[k + 1] * w[k + 1] : 0.0);
      EXPECT_NEAR(1.0, power, 1e-12) << "position " << position;
    }
  }
}

TEST(PanLaw, SpecialSpeakerCounts) {
  double w[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  // With three speakers, the middle one stands at 50 and takes the whole signal.
  cIOShell::ComputePanGain(50, 3, w);
  EXPECT_EQ(0.0, w[0]);
  EXPECT_EQ(1.0, w[1]);
  EXPECT_EQ(0.0, w[2]);
  cIOShell::ComputePanGain(30, 1, w);
  EXPECT_EQ(1.0, w[0]);
  w[0] = 7;
  cIOShell::ComputePanGain(30, 0, w);  // no speakers: the weights stay
  // A count above eight, the size of the weight array, also leaves the weights as they were.
  cIOShell::ComputePanGain(30, 9, w);
  EXPECT_EQ(7.0, w[0]);
  cIOShell::ComputePanGain(25, 2, w);
  // Position 25 of 100 is a quarter of the way, so the pair follows cos and sin of a quarter of
  // pi/2.
  EXPECT_NEAR(std::cos(M_PI / 8), w[0], 1e-12);
  EXPECT_NEAR(std::sin(M_PI / 8), w[1], 1e-12);
}

}  // namespace
