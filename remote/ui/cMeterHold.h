#pragma once
// The meter hold of each DSP unit, kept between the meter thread's fetches: per channel the
// highest level and a hold count of the overs, and a count of the updates, counts stopping
// at 99. Every access takes the hold's own Corvath mutex.
#include "DRAV/interface/MeterBuffer.h"

#include <array>

constexpr u32 METER_HOLD_LIMIT = 99;

struct METER_HOLD {
  u8 count;
  struct {
    u8 peak;
    u8 hold;
  } channels[METER_CHANNEL_COUNT];
};
static_assert(sizeof(METER_HOLD) == 17);

class cMeterHold {
 public:
  static constexpr u32 UNITS = 3;
  cMeterHold();
  ~cMeterHold();
  cMeterHold(const cMeterHold&) = delete;
  cMeterHold& operator=(const cMeterHold&) = delete;

  // Adds one fetch of a unit (the channels it does not use already zeroed).
  void Accumulate(u32 unit, const METER_BUFFER& meters);
  // A copy of the unit's hold; all zero for a unit outside 0 to 2.
  METER_HOLD Read(u32 unit) const;
  void Clear(u32 unit);

 private:
  void* mMutex;
  std::array<METER_HOLD, UNITS> mUnits{};
};
