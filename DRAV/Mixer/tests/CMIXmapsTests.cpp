/*
 * Checks the static helpers of cCMIXmaps on fixed maps: where bus and link channels sit, the
 * default maps of the three blocks, how a unit's inputs are placed into block 0, link slots, and
 * chip entries. Each refused call returns ERRVAL_OUT_OF_RANGE. Where the test checks it, a refused
 * call also leaves the map equal to a copy taken before the call.
 */
#include "DRAV/Mixer/cCMIXmaps.h"
#include "platform/enums/Errval.h"

#include <gtest/gtest.h>

namespace {

TEST(CMIXmaps, PositionTablesAndTheirRanges) {
  // The cases place bus b between positions 32 + 16b and 47 + 16b. For example, bus 2 index 0 is
  // at 64 and bus 3 index 15 is at 95. Bus 6 and index 16 are the first values refused.
  struct Case {
    u32 bus, index, position;
  } cases[] = {{0, 0, 32}, {0, 1, 40}, {0, 15, 47}, {1, 2, 49}, {2, 0, 64}, {3, 15, 95}, {4, 7, 103}, {5, 1, 120},
               {5, 14, 119}};
  for (const Case& c : cases) {
    u32 position = 0;
    EXPECT_EQ(cCMIXmaps::BusPosition(c.bus, c.index, &position), 0);
    EXPECT_EQ(position, c.position) << c.bus << "/" << c.index;
  }
  u32 position = 0;
  EXPECT_EQ(cCMIXmaps::BusPosition(6, 0, &position), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(cCMIXmaps::BusPosition(0, 16, &position), ERRVAL_OUT_OF_RANGE);
  // Link 5 with arguments 1 and 7 reaches the last position, 127, and link 6 is refused just as
  // bus 6 is.
  EXPECT_EQ(cCMIXmaps::LinkPosition(5, 1, 7, &position), 0);
  EXPECT_EQ(position, 127u);
  EXPECT_EQ(cCMIXmaps::LinkPosition(6, 0, 0, &position), ERRVAL_OUT_OF_RANGE);
}

TEST(CMIXmaps, DefaultMaps) {
  const CMIX_MAP block0 = cCMIXmaps::DefaultBlock0Map(1);  // own bus 3: 80 to 95
  // The 16 positions of the own bus hold 144 upward in order, so p = 85 gives 149. Every other
  // position holds 255.
  for (u32 p = 0; p < kCMIXmapSize; ++p) EXPECT_EQ(block0[p], p >= 80 && p < 96 ? 144 + (p - 80) : 255) << p;

  const CMIX_MAP card0 = cCMIXmaps::DefaultBlock1Map(0);  // links 0, 1, 4, 5 muted
  // For card 0, 254 fills links 0, 1, 4 and 5 (positions 32 to 63 and 96 upward), while links 2
  // and 3 stay at 255.
  for (u32 p = 0; p < kCMIXmapSize; ++p)
    EXPECT_EQ(card0[p], (p >= 32 && p < 64) || p >= 96 ? 254 : 255) << p;

  const CMIX_MAP card2 = cCMIXmaps::DefaultBlock1Map(2);  // link 3: 80 to 95
  for (u32 p = 0; p < kCMIXmapSize; ++p) {
    // Both branches reduce to 144 + (p - 80). For example, p = 90 gives 152 + 2 = 154, so
    // positions 80 to 95 run from 144 to 159 with no gap.
    const u32 expected = p >= 80 && p < 88 ? 144 + (p - 80) : p >= 88 && p < 96 ? 152 + (p - 88) : 255;
    EXPECT_EQ(card2[p], expected) << p;
  }

  const CMIX_MAP block2 = cCMIXmaps::DefaultBlock2Map();
  for (u32 p = 0; p < kCMIXmapSize; ++p) EXPECT_EQ(block2[p], p >= 32 && p < 64 ? 254 : 255) << p;
}

TEST(CMIXmaps, InputMapPlacesSourcesAndSparePairs) {
  CMIX_MAP map = cCMIXmaps::DefaultBlock0Map(0);  // own bus 2: 64 to 79
  map[10] = 77;                                   // stale entry outside the own bus
  CMIX_INPUT_MAP inputs = cCMIXmaps::DefaultInputMap();
  inputs[1] = {kNoSourceBus, 0, 0, 1};
  inputs[2] = {5, 3, 1, 2};
  inputs[3] = {1, 9, 1, 3};  // channel beyond the bus: no usable source
  // Input i gets 128 + i on its first channel and 136 + i on its paired channel, so input 2 from
  // bus 5 channel 3 gives 130 at 121 and 138 at 125. Inputs with no usable source take spare pairs
  // in order from position 8. The second spare pair overwrites the stale 77.
  ASSERT_EQ(cCMIXmaps::BuildBlock0InputMap(0, inputs, &map), 0);

  EXPECT_EQ(map[32], 128);  // input 0: bus 0 channel 0 and 8
  EXPECT_EQ(map[36], 136);
  EXPECT_EQ(map[8], 129);  // input 1: first spare pair
  EXPECT_EQ(map[9], 137);
  EXPECT_EQ(map[121], 130);  // input 2: bus 5 channel 3 and 11
  EXPECT_EQ(map[125], 138);
  EXPECT_EQ(map[10], 131);  // input 3: second spare pair
  EXPECT_EQ(map[11], 139);
  EXPECT_EQ(map[64], 144);  // the own bus is kept
  EXPECT_EQ(map[12], 255);

  const CMIX_MAP before = map;
  inputs[4].sourceBus = 7;
  // One bad source bus fails the whole build, and no entry is written.
  EXPECT_EQ(cCMIXmaps::BuildBlock0InputMap(0, inputs, &map), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(map, before);
}

TEST(CMIXmaps, LinkSlotsAtBothSpeeds) {
  CMIX_MAP map;
  map.fill(255);
  ASSERT_EQ(cCMIXmaps::SetLinkSlot(&map, 1, 3, 150, false), 0);  // right group of link 1, k 1
  EXPECT_EQ(map[57], 150);
  EXPECT_EQ(map[61], 150);
  ASSERT_EQ(cCMIXmaps::SetLinkSlot(&map, 0, 6, 192, true), 0);  // left group of link 0, k 3
  // At double speed the second of the two entries, four positions apart, gets the value plus 8. At
  // single speed both entries get the same value, as 57 and 61 show.
  EXPECT_EQ(map[35], 192);
  EXPECT_EQ(map[39], 200);

  const CMIX_MAP before = map;
  EXPECT_EQ(cCMIXmaps::SetLinkSlot(&map, 6, 0, 144, false), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(cCMIXmaps::SetLinkSlot(&map, 0, 8, 144, false), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(cCMIXmaps::MuteLink(&map, 9), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(map, before);
}

TEST(CMIXmaps, ChipEntriesCarryBitSeven) {
  CMIX_MAP map = cCMIXmaps::DefaultBlock2Map();
  const u8 inputs[8] = {0, 1, 126, 126, 126, 126, 126, 126};
  const u8 outputs[8] = {16, 127, 127, 127, 127, 127, 127, 127};
  // Chip 3 fills inputs 56 to 63 and outputs 88 to 95, and each code gets bit 7 added: 0 becomes
  // 128, 126 becomes 254 and 127 becomes 255. Chip 4 is refused.
  ASSERT_EQ(cCMIXmaps::SetChipEntries(&map, 3, inputs, outputs), 0);
  EXPECT_EQ(map[56], 128);
  EXPECT_EQ(map[57], 129);
  EXPECT_EQ(map[58], 254);
  EXPECT_EQ(map[88], 144);
  EXPECT_EQ(map[89], 255);
  EXPECT_EQ(cCMIXmaps::SetChipEntries(&map, 4, inputs, outputs), ERRVAL_OUT_OF_RANGE);
}

}  // namespace
