#pragma once
#include "platform/os/Types.h"

#include <cmath>
#include <numbers>

// 360 sine values, one per whole degree; the cosine reads 90 degrees further.
class cSineTable {
 public:
  cSineTable() {
    for (u32 i = 0; i < kDegrees; ++i) mTable[i] = std::sin(i * std::numbers::pi / 180.0);
  }
  double Sine(u32 degrees) const { return mTable[degrees % kDegrees]; }
  double Cosine(u32 degrees) const { return mTable[(degrees % kDegrees + 90) % kDegrees]; }

 private:
  static constexpr u32 kDegrees = 360;
  double mTable[kDegrees];
};
