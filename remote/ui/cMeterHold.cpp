/*
 * Keeps a running meter hold for each of UNITS DSP units, shared between the meter thread and its
 * readers. Accumulate folds one fetched buffer into a unit's hold, Read copies a unit's hold and
 * Clear zeroes it. Each of the three takes the one Corvath mutex through a scoped lock and ignores
 * a unit outside 0 to UNITS - 1.
 */
#include "remote/ui/cMeterHold.h"

#include "foundation/CorvathThread.h"

#include <algorithm>

namespace {

// Holds a Corvath mutex for a scope.
class cHoldLock {
 public:
  // Waits without a time limit; the destructor releases the mutex on every return path, and
  // copying is deleted so that no second release can happen.
  explicit cHoldLock(void* mutex) : mMutex(mutex) { WaitForCorvathMutex(mMutex, CORVATH_INFINITE); }
  ~cHoldLock() { ReleaseCorvathMutex(mMutex); }
  cHoldLock(const cHoldLock&) = delete;
  cHoldLock& operator=(const cHoldLock&) = delete;

 private:
  void* mMutex;
};

u8 AddLimited(u8 held, u64 added) {
  // The sum is taken in 64 bits and then capped, so it never wraps: a held 97 plus 5 gives 99, not
  // 102.
  return static_cast<u8>(std::min<u64>(held + added, METER_HOLD_LIMIT));
}

}  // namespace

cMeterHold::cMeterHold() : mMutex(CreateCorvathMutex()) {}

cMeterHold::~cMeterHold() { DeleteCorvathMutex(mMutex); }

void cMeterHold::Accumulate(u32 unit, const METER_BUFFER& meters) {
  if (unit >= UNITS) return;
  cHoldLock locked(mMutex);
  METER_HOLD& hold = mUnits[unit];
  for (u32 i = 0; i < METER_CHANNEL_COUNT; ++i) {
    // Negative levels count as 0 and levels above 255 as 255; the peak only ever rises until
    // Clear.
    const u8 peak = static_cast<u8>(std::clamp<s32>(meters.channels[i].level, 0, 255));
    hold.channels[i].peak = std::max(hold.channels[i].peak, peak);
    hold.channels[i].hold = AddLimited(hold.channels[i].hold, meters.channels[i].overCount);
  }
  // The update count grows by the channel count for each status update; for example, 2 status
  // updates on 8 channels add 16.
  hold.count = AddLimited(hold.count, u64{meters.statusCount} * METER_CHANNEL_COUNT);
}

METER_HOLD cMeterHold::Read(u32 unit) const {
  if (unit >= UNITS) return METER_HOLD{};
  cHoldLock locked(mMutex);
  return mUnits[unit];
}

void cMeterHold::Clear(u32 unit) {
  if (unit >= UNITS) return;
  cHoldLock locked(mMutex);
  mUnits[unit] = METER_HOLD{};
}
