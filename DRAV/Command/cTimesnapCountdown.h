#pragma once
#include "platform/os/Types.h"

// Counts the periodic thread's rounds between two time stamps in the log: Tick is true
// once every 30001 rounds (about every 15 minutes at 30 ms a round).
class cTimesnapCountdown {
 public:
  static constexpr u32 kRounds = 30000;

  void Reset() { mRemaining = kRounds; }
  bool Tick() {
    if (mRemaining == 0) {
      mRemaining = kRounds;
      return true;
    }
    --mRemaining;
    return false;
  }

 private:
  u32 mRemaining = kRounds;
};
