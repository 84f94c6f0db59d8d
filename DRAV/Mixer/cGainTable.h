#pragma once
#include "platform/os/Types.h"

// Half-decibel gain table of the whole core. Index 199 is 0 dB, every step down is
// 0.5 dB less, index 0 is off. A negative index stands for the same gain inverted.
class cGainTable {
 public:
  static constexpr s32 kEntries = 200;
  // Room for the longest text, "-99.5 dB (Inv)", and its terminator.
  static constexpr u32 kTextSize = 16;

  cGainTable();

  // Linear gain of |index| carrying the index's sign; |index| >= 200 gives +-1.0.
  double GetCoefficientDB(s32 index) const;
  // 8-bit gain (0 to 255) of |index|; |index| >= 200 gives 255.
  u8 GetShortCoefficientDB(s32 index) const;
  // "OFF", "%4.1f" or "%4.1f(I)" for an inverted gain.
  void GetDisplayDB(s32 index, char* text, u32 size = kTextSize) const;
  // "OFF", "%4.1f dB" or "%4.1f dB (Inv)".
  void GetLongDisplayDB(s32 index, char* text, u32 size = kTextSize) const;

 private:
  static double mDecibels(s32 index);

  double mGain[kEntries];
  u8 mShortGain[kEntries];
};
