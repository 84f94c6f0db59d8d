// Unit records in the saved state, and how a unit's selections become mixer maps.
#include "DRAV/Unit/UnitIOResolution.h"
#include "DRAV/Unit/UnitStateSlots.h"
#include "foundation/Errval.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

TEST(UnitStateSlots, DefaultRecordFollowsTheGroup) {
  const struct {
    PARTITION_GROUP group;
    bool doubleSpeed;
    u32 families[4];
  } cases[] = {{0, false, {0, 0, 0, 0}},
               {5, false, {8, 0, 8, 0}},
               {6, false, {8, 0, 0xFFFFFFFF, 0xFFFFFFFF}},
               {68, true, {8, 0, 0xFFFFFFFF, 0xFFFFFFFF}},
               {127, true, {0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}}};
  for (const auto& c : cases) {
    UNIT_RECORD record;
    std::memset(&record, 0xAB, sizeof record);
    EXPECT_TRUE(DefaultUnitRecord(c.group, c.doubleSpeed, &record));
    for (u32 i = 0; i < 4; ++i) {
      EXPECT_EQ(record.partitions[i].programFamily, c.families[i]) << c.group << " " << i;
      EXPECT_EQ(record.partitions[i].programNumber,
                c.families[i] == 8 ? 2u : c.families[i] == 0 ? 1u : 0xFFFFFFFF);
      EXPECT_EQ(record.partitions[i].mute, 0);
    }
    EXPECT_EQ(record.inputs.channel[5], 5u);
    EXPECT_EQ(record.outputs.cardPosition[5], 0u);
  }
  UNIT_RECORD record;
  EXPECT_FALSE(DefaultUnitRecord(9, false, &record));
}

TEST(UnitStateSlots, RecordsGoToTheSlotOfUnitGroupAndSpeed) {
  auto state = std::make_unique<SYSTEM_STATE>();
  SetSystemStateDefaults(state.get());
  EXPECT_EQ(FindUnitRecordSlot(state.get(), 1, 63, false), state->normalUnitRecords[19]);
  EXPECT_EQ(FindUnitRecordSlot(state.get(), 2, 127, true), state->doubleUnitRecords[20]);
  EXPECT_EQ(FindUnitRecordSlot(state.get(), 0, 63, true), nullptr);
  EXPECT_EQ(FindUnitRecordSlot(state.get(), 3, 0, false), nullptr);

  UNIT_RECORD stored{};
  DefaultUnitRecord(4, false, &stored);
  stored.partitions[1].mute = 1;
  stored.partitions[1].globals[48] = 0x1234;
  EXPECT_EQ(StoreUnitRecord(state.get(), 2, stored, 4, false), 0);
  EXPECT_EQ(StoreUnitRecord(state.get(), 2, stored, 64, false), ERRVAL_NOT_FOUND);

  UNIT_RECORD loaded{};
  EXPECT_EQ(LoadUnitRecord(state.get(), 2, &loaded, 4, false), 0);
  EXPECT_EQ(std::memcmp(&loaded, &stored, sizeof stored), 0);
  // Another unit's slot of the group was never written: the group's defaults.
  EXPECT_EQ(LoadUnitRecord(state.get(), 1, &loaded, 4, false), 0);
  EXPECT_EQ(loaded.partitions[0].programFamily, 8u);
  EXPECT_EQ(loaded.partitions[1].mute, 0);
  EXPECT_EQ(LoadUnitRecord(state.get(), 1, &loaded, 9, false), ERRVAL_NOT_FOUND);
}

TEST(UnitIOResolution, InputsFromTheSameSourceShareARow) {
  UNIT_INPUT_REQUEST request{};
  const u32 identifiers[8] = {IO_CARD_DSP_2, IO_CARD_DSP_2, IO_CARD_DSP_1, IO_CARD_DSP_3,
                              IO_CARD_DSP_2, IO_CARD_ANALOG_IN_1, IO_CARD_NONE, IO_CARD_DSP_3};
  const u32 channels[8] = {3, 3, 0, 1, 9, 0, 0, 1};
  for (u32 i = 0; i < 8; ++i) {
    request.cardIdentifier[i] = identifiers[i];
    request.channel[i] = channels[i];
  }
  UNIT_INPUT_SELECTION selection{};
  ASSERT_EQ(BuildInputSelection({0, 3}, request, &selection), 0);
  // Input 2 names the unit's own card, 4 a channel beyond the card, 5 and 6 no DSP card.
  const u32 busses[8] = {0, 0, UNIT_BUS_NONE, 3, UNIT_BUS_NONE, UNIT_BUS_NONE, UNIT_BUS_NONE, 3};
  const u32 words[8][4] = {{3, 3, 1, 0}, {6, 8, 0, 0}, {6, 8, 0, 2}, {4, 1, 1, 3},
                           {6, 8, 0, 4}, {6, 8, 0, 5}, {6, 8, 0, 6}, {6, 8, 0, 3}};
  for (u32 i = 0; i < 8; ++i) {
    EXPECT_EQ(selection.busses[i], busses[i]) << i;
    for (u32 w = 0; w < 4; ++w) EXPECT_EQ(selection.mapWords[4 * i + w], words[i][w]) << i << w;
  }
  // Only two cards: DSP card 3 is no source.
  ASSERT_EQ(BuildInputSelection({0, 2}, request, &selection), 0);
  EXPECT_EQ(selection.busses[3], UNIT_BUS_NONE);
  EXPECT_EQ(BuildInputSelection({3, 3}, request, &selection), ERRVAL_NOT_FOUND);
}

TEST(UnitIOResolution, OutputsWithoutDestinationAreCleared) {
  UNIT_OUTPUT_REQUEST request{};
  UNIT_OUTPUT_SELECTION selection{};
  ASSERT_EQ(BuildOutputSelection({1, 3}, request, &selection), 0);
  for (u32 i = 0; i < 8; ++i) {
    EXPECT_EQ(selection.busses[i], UNIT_BUS_NONE);
    EXPECT_EQ(selection.mapWords[5 * i + 1], 0xFFFFFFFFu);
    EXPECT_EQ(selection.mapWords[5 * i + 2], 0u);
    EXPECT_EQ(selection.mapWords[5 * i + 3], i);
  }
}
