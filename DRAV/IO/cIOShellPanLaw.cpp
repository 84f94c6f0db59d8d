// The pan law of the I/O shells: for n = 2 to 8 speakers spread over positions 0 to 100,
// one table per speaker that peaks at 1.0 at the speaker's position and falls to 0 at
// its neighbours' along a quarter sine, so that two neighbours' powers always sum to 1.
#include <cmath>
#include <numbers>

#include "DRAV/IO/cIOShell.h"

namespace {

constexpr u32 kPeaks[cIOShell::MAX_SPEAKERS + 1][cIOShell::MAX_SPEAKERS] = {
    {}, {},
    {0, 100},
    {0, 50, 100},
    {0, 34, 68, 100},
    {0, 25, 50, 75, 100},
    {0, 21, 42, 63, 84, 100},
    {0, 17, 34, 51, 68, 85, 100},
    {0, 15, 30, 45, 60, 75, 90, 100}};

struct PAN_TABLES {
  double weight[cIOShell::MAX_SPEAKERS + 1][cIOShell::MAX_SPEAKERS][cIOShell::PAN_POSITIONS];

  PAN_TABLES() : weight() {
    const double quarter = std::numbers::pi / 2.0;
    for (u32 n = 2; n <= cIOShell::MAX_SPEAKERS; ++n) {
      for (u32 k = 0; k < n; ++k) {
        const double p = kPeaks[n][k];
        double* table = weight[n][k];
        table[kPeaks[n][k]] = 1.0;
        if (k > 0) {
          const double s = kPeaks[n][k - 1];
          for (u32 i = kPeaks[n][k - 1] + 1; i < kPeaks[n][k]; ++i) {
            table[i] = std::sin((i - s) * quarter / (p - s));
          }
        }
        if (k + 1 < n) {
          const double e = kPeaks[n][k + 1];
          for (u32 i = kPeaks[n][k] + 1; i < kPeaks[n][k + 1]; ++i) {
            table[i] = std::sin(quarter + (i - p) * quarter / (e - p));
          }
        }
      }
    }
  }
};

const PAN_TABLES& Tables() {
  static const PAN_TABLES tables;
  return tables;
}

}  // namespace

void cIOShell::InitTables() { Tables(); }

void cIOShell::ComputePanGain(u32 position, u32 speakers, double* weights) {
  if (speakers == 1) {
    weights[0] = 1.0;
    return;
  }
  if (speakers < 2 || speakers > MAX_SPEAKERS) return;
  if (position >= PAN_POSITIONS) position = PAN_POSITIONS - 1;
  for (u32 k = 0; k < speakers; ++k) weights[k] = Tables().weight[speakers][k][position];
}
