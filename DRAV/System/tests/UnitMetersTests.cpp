// A unit's meter record from the card's periodic data, and its accumulation between
// fetches.
#include "DRAV/System/UnitMeters.h"

#include <gtest/gtest.h>

#include <array>

namespace {
using PeriodicData = std::array<u8, 80>;

// One probe of MeterLevel: a periodic-data byte and the level it must give.
struct LevelCase {
  u8 byte;
  s32 level;
};
// The edges of the level runs, including the gap at level 26.
const LevelCase kLevels[] = {{0, 0},    {1, 1},    {2, 2},    {3, 2},    {4, 3},    {11, 5},
                             {12, 6},   {23, 7},   {24, 8},   {71, 11},  {72, 12},  {80, 12},
                             {81, 13},  {127, 16}, {128, 17}, {202, 24}, {203, 25}, {227, 25},
                             {228, 27}, {240, 27}, {241, 28}, {254, 28}, {255, 29}};
}  // namespace

// After the kLevels edges, all 256 bytes are walked. The level never falls and never equals 26, so
// byte 227 gives 25 and 228 jumps to 27.
TEST(UnitMeters, EachByteShowsTheLevelOfItsRun) {
  for (const LevelCase& c : kLevels) EXPECT_EQ(MeterLevel(c.byte), c.level) << int(c.byte);
  s32 previous = 0;
  for (u32 byte = 0; byte < 256; ++byte) {
    const s32 level = MeterLevel(static_cast<u8>(byte));
    EXPECT_NE(level, 26) << byte;
    EXPECT_GE(level, previous) << byte;
    previous = level;
  }
}

// Bytes 255, 240 and 241 give levels 29, 27 and 28. An over counts only from level 28 up, so 240
// adds none, and byte 7 at 100 gives level 14.
TEST(UnitMeters, ChannelsCountOverFromLevel28AndStatusFromAnyChipBlock) {
  PeriodicData data{};
  data[0] = 255;
  data[1] = 240;
  data[2] = 241;
  data[7] = 100;
  METER_BUFFER meters{};
  BuildUnitMeters(data.data(), &meters);
  EXPECT_EQ(meters.statusCount, 0u);
  const s32 levels[METER_CHANNEL_COUNT] = {29, 27, 28, 0, 0, 0, 0, 14};
  const u32 overs[METER_CHANNEL_COUNT] = {1, 0, 1, 0, 0, 0, 0, 0};
  for (u32 i = 0; i < METER_CHANNEL_COUNT; ++i) {
    EXPECT_EQ(meters.channels[i].level, levels[i]) << i;
    EXPECT_EQ(meters.channels[i].overCount, overs[i]) << i;
  }

  // A status counts when the block's two bytes share a bit: 0x0F and 0xF0 share none, while 0x0F
  // and 0x11 share bit 0. The count is back at 0 for the next block, so each build starts the
  // record afresh.
  for (u32 block : {34u, 45u, 58u, 69u}) {
    PeriodicData status{};
    // Bits set in only one of the two bytes are no status.
    status[block] = 0x0F;
    status[block + 1] = 0xF0;
    BuildUnitMeters(status.data(), &meters);
    EXPECT_EQ(meters.statusCount, 0u) << block;
    status[block + 1] = 0x11;
    BuildUnitMeters(status.data(), &meters);
    EXPECT_EQ(meters.statusCount, 1u) << block;
  }
}

// After two merges of one record, the status count is 1+1+1 = 3. Channel 0 keeps -1 over -3, with
// overs 0+1+1 = 2; channel 1 keeps 20 over 5, with overs 2+1+1 = 4.
TEST(UnitMeters, AccumulationSumsCountsAndKeepsTheHighestLevel) {
  METER_BUFFER into{};
  into.statusCount = 1;
  into.channels[0] = {-3, 0};
  into.channels[1] = {20, 2};
  METER_BUFFER next{};
  next.statusCount = 1;
  next.channels[0] = {-1, 1};
  next.channels[1] = {5, 1};
  AccumulateMeters(&into, next);
  AccumulateMeters(&into, next);
  EXPECT_EQ(into.statusCount, 3u);
  EXPECT_EQ(into.channels[0].level, -1);  // compared as signed values
  EXPECT_EQ(into.channels[0].overCount, 2u);
  EXPECT_EQ(into.channels[1].level, 20);
  EXPECT_EQ(into.channels[1].overCount, 4u);
}
