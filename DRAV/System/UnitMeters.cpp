#include "DRAV/System/UnitMeters.h"

#include <algorithm>
#include <array>

namespace {
// The first byte of each level's run; level 26 has an empty run and shares 27's start.
constexpr std::array<u8, 30> kRunStart = {0,   1,   2,   4,   6,   8,   12,  16,  24,  32,
                                          48,  64,  72,  81,  91,  102, 114, 128, 135, 143,
                                          152, 165, 171, 181, 191, 203, 228, 228, 241, 255};

// Offsets of the four DSP-chip blocks whose first two bytes carry a status.
constexpr u32 kStatusBlocks[] = {34, 45, 58, 69};
}  // namespace

s32 MeterLevel(u8 periodicByte) {
  // The last level whose run starts at or below the byte.
  const auto after = std::upper_bound(kRunStart.begin(), kRunStart.end(), periodicByte);
  return static_cast<s32>(after - kRunStart.begin()) - 1;
}

void BuildUnitMeters(const u8* periodicData, METER_BUFFER* meters) {
  meters->statusCount = 0;
  for (u32 block : kStatusBlocks)
    if ((periodicData[block] & periodicData[block + 1]) != 0) meters->statusCount = 1;
  for (u32 i = 0; i < METER_CHANNEL_COUNT; ++i) {
    const s32 level = MeterLevel(periodicData[i]);
    meters->channels[i].level = level;
    meters->channels[i].overCount = level >= METER_OVER_LEVEL ? 1 : 0;
  }
}

void AccumulateMeters(METER_BUFFER* into, const METER_BUFFER& next) {
  into->statusCount += next.statusCount;
  for (u32 i = 0; i < METER_CHANNEL_COUNT; ++i) {
    into->channels[i].level = std::max(into->channels[i].level, next.channels[i].level);
    into->channels[i].overCount += next.channels[i].overCount;
  }
}
