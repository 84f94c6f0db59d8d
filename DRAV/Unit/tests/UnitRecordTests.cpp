// Unit records in the saved state, and how a unit's selections become mixer maps.
#include "DRAV/Unit/UnitIOResolution.h"
#include "DRAV/Unit/UnitStateSlots.h"
#include "platform/enums/Errval.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include <memory>

TEST(UnitStateSlots, DefaultRecordFollowsTheGroup) {
  // The families expected in partition slots 0 to 3; 0xFFFFFFFF marks slots past the group's
  // machines.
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
    // Filling with 0xAB first means every checked field must have been written by
    // DefaultUnitRecord.
    std::memset(&record, 0xAB, sizeof record);
    EXPECT_TRUE(DefaultUnitRecord(c.group, c.doubleSpeed, &record));
    for (u32 i = 0; i < 4; ++i) {
      EXPECT_EQ(record.partitions[i].programFamily, c.families[i]) << c.group << " " << i;
      // The program number follows the family: 8 gives 2, 0 gives 1, and an unused slot gives
      // 0xFFFFFFFF.
      EXPECT_EQ(record.partitions[i].programNumber,
                c.families[i] == 8 ? 2u : c.families[i] == 0 ? 1u : 0xFFFFFFFF);
      EXPECT_EQ(record.partitions[i].mute, 0);
    }
    EXPECT_EQ(record.inputs.channel[5], 5u);
    EXPECT_EQ(record.outputs.cardPosition[5], 0u);
  }
  UNIT_RECORD record;
  // Group 9 is not a normal-speed group, so there is no default record.
  EXPECT_FALSE(DefaultUnitRecord(9, false, &record));
}

TEST(UnitStateSlots, RecordsGoToTheSlotOfUnitGroupAndSpeed) {
  auto state = std::make_unique<SYSTEM_STATE>();
  SetSystemStateDefaults(state.get());
  // The slot depends on unit, group and speed. Group 63 exists only at normal speed and 127 only
  // at double speed, and unit 3 has no slot here.
  EXPECT_EQ(FindUnitRecordSlot(state.get(), 1, 63, false), state->normalUnitRecords[19]);
  EXPECT_EQ(FindUnitRecordSlot(state.get(), 2, 127, true), state->doubleUnitRecords[20]);
  EXPECT_EQ(FindUnitRecordSlot(state.get(), 0, 63, true), nullptr);
  EXPECT_EQ(FindUnitRecordSlot(state.get(), 3, 0, false), nullptr);

  UNIT_RECORD stored{};
  DefaultUnitRecord(4, false, &stored);
  stored.partitions[1].mute = 1;
  // The mute and a global word are changed so the comparison after loading covers more than the
  // defaults.
  stored.partitions[1].globals[48] = 0x1234;
  EXPECT_EQ(StoreUnitRecord(state.get(), 2, stored, 4, false), 0);
  // Group 64 is a double-speed group, so at normal speed there is no slot to store into.
  EXPECT_EQ(StoreUnitRecord(state.get(), 2, stored, 64, false), ERRVAL_NOT_FOUND);

  UNIT_RECORD loaded{};
  EXPECT_EQ(LoadUnitRecord(state.get(), 2, &loaded, 4, false), 0);
  // Loading must give back the stored record byte for byte.
  EXPECT_EQ(std::memcmp(&loaded, &stored, sizeof stored), 0);
  // Another unit's slot of the group was never written: the group's defaults.
  EXPECT_EQ(LoadUnitRecord(state.get(), 1, &loaded, 4, false), 0);
  EXPECT_EQ(loaded.partitions[0].programFamily, 8u);
  EXPECT_EQ(loaded.partitions[1].mute, 0);
  EXPECT_EQ(LoadUnitRecord(state.get(), 1, &loaded, 9, false), ERRVAL_NOT_FOUND);
}

// The choices of a machine with one analog input card (bus 5) and three DSP cards: each
// unit lists the input card, then the other DSP cards (bus 2 + card); one output card.
class cChoicesDouble final : public iIOChoices {
 public:
  // An index past the unit's list or a channel of 8 or more yields IO_CARD_NONE, which mBus maps
  // to IO_CHOICE_NO_BUS.
  void GetUnitInputChoice(u32 unit, u32 index, u32 channel, IO_CARD_IDENTIFIER* identifier,
                          u32* bus) const override {
    const auto choices = mChoices(unit);
    *identifier = index < choices.size() && channel < 8 ? choices[index] : IO_CARD_NONE;
    *bus = mBus(*identifier);
  }
  ERRVAL FindUnitInputChoice(u32 unit, u32 identifier, u32 channel, u32* index,
                             u32* bus) const override {
    const auto choices = mChoices(unit);
    // A channel of 8 or more never matches, so the call returns ERRVAL_NOT_FOUND.
    for (u32 i = 0; i < choices.size() && channel < 8; ++i) {
      if (choices[i] != identifier) continue;
      *index = i;
      *bus = mBus(choices[i]);
      return ERRVAL_OK;
    }
    return ERRVAL_NOT_FOUND;
  }
  void GetOutputChoice(u32, u32 index, u32 channel, IO_CARD_IDENTIFIER* identifier,
                       u32* bus) const override {
    *identifier = index == 0 && channel < 8 ? IO_CARD_ANALOG_OUT_1 : IO_CARD_NONE;
    *bus = *identifier == IO_CARD_ANALOG_OUT_1 ? 4 : IO_CHOICE_NO_BUS;
  }
  ERRVAL FindOutputChoice(u32, u32 identifier, u32 channel, u32* index, u32* bus) const override {
    if (identifier != IO_CARD_ANALOG_OUT_1 || channel >= 8) return ERRVAL_NOT_FOUND;
    *index = 0;
    *bus = 4;
    return ERRVAL_OK;
  }

 private:
  // Unit 0 gets {ANALOG_IN_1, DSP_2, DSP_3} and unit 1 gets {ANALOG_IN_1, DSP_1, DSP_3}; a unit of
  // 3 or more keeps all three DSP cards.
  static std::vector<IO_CARD_IDENTIFIER> mChoices(u32 unit) {
    std::vector<IO_CARD_IDENTIFIER> choices{IO_CARD_ANALOG_IN_1};
    for (u32 card = 0; card < 3; ++card)
      if (card != unit) choices.push_back(static_cast<IO_CARD_IDENTIFIER>(IO_CARD_DSP_1 + card));
    return choices;
  }
  static u32 mBus(IO_CARD_IDENTIFIER identifier) {
    if (identifier == IO_CARD_ANALOG_IN_1) return 5;
    // DSP_1 maps to bus 2, DSP_2 to 3 and DSP_3 to 4.
    if (identifier >= IO_CARD_DSP_1 && identifier <= IO_CARD_DSP_3) return 2 + identifier - IO_CARD_DSP_1;
    return IO_CHOICE_NO_BUS;
  }
};

// By identifier (a flag other than 0): entries that name the same source share a row, and
// each entry gets the position of its card.
TEST(UnitIOResolution, InputsFromTheSameSourceShareARow) {
  const cChoicesDouble choices;
  UNIT_INPUT_REQUEST request{};
  const u32 identifiers[8] = {IO_CARD_DSP_2, IO_CARD_DSP_2, IO_CARD_DSP_1, IO_CARD_DSP_3,
                              IO_CARD_DSP_2, IO_CARD_ANALOG_IN_1, IO_CARD_NONE, IO_CARD_DSP_3};
  const u32 channels[8] = {3, 3, 0, 1, 9, 0, 0, 1};
  for (u32 i = 0; i < 8; ++i) {
    request.cardIdentifier[i] = identifiers[i];
    request.channel[i] = channels[i];
  }
  UNIT_INPUT_SELECTION selection{};
  UNIT_INPUT_REQUEST resolved = request;
  ASSERT_EQ(BuildInputSelection({0, 3, &choices, 1}, &resolved, &selection), 0);
  // Input 2 names the unit's own card, 4 a channel beyond the card, 6 no card.
  const u32 busses[8] = {0, 0, UNIT_BUS_NONE, 3, UNIT_BUS_NONE, 5, UNIT_BUS_NONE, 3};
  // Four words per input. A row's first entry holds its card's bus, its channel, 1 and its own
  // index: entry 3 gives {4, 1, 1, 3}. Later duplicates and unresolved entries hold 6, 8, 0 and
  // the row they belong to, or their own index.
  const u32 words[8][4] = {{3, 3, 1, 0}, {6, 8, 0, 0}, {6, 8, 0, 2}, {4, 1, 1, 3},
                           {6, 8, 0, 4}, {5, 0, 1, 5}, {6, 8, 0, 6}, {6, 8, 0, 3}};
  for (u32 i = 0; i < 8; ++i) {
    EXPECT_EQ(selection.busses[i], busses[i]) << i;
    for (u32 w = 0; w < 4; ++w) EXPECT_EQ(selection.mapWords[4 * i + w], words[i][w]) << i << w;
  }
  // DSP_2 is at index 1 in unit 0's list, after the analog card.
  EXPECT_EQ(resolved.cardPosition[0], 1u) << "DSP card 2 is unit 0's second choice";
  EXPECT_EQ(resolved.cardPosition[5], 0u);
  // By position (flag 0) the same choices give the identifiers back.
  UNIT_INPUT_REQUEST byPosition{};
  // For unit 0, position 2 is DSP_3 on bus 4, which becomes the first map word. Position 7 is past
  // the list, so it gives IO_CARD_NONE.
  byPosition.cardPosition[0] = 2;
  byPosition.channel[0] = 1;
  byPosition.cardPosition[1] = 7;
  ASSERT_EQ(BuildInputSelection({0, 3, &choices, 0}, &byPosition, &selection), 0);
  EXPECT_EQ(byPosition.cardIdentifier[0], static_cast<u32>(IO_CARD_DSP_3));
  EXPECT_EQ(selection.mapWords[0], 4u);
  EXPECT_EQ(byPosition.cardIdentifier[1], static_cast<u32>(IO_CARD_NONE));
  EXPECT_EQ(selection.busses[1], UNIT_BUS_NONE);
  UNIT_INPUT_REQUEST again = request;
  // The same request resolved for unit 3 fails with ERRVAL_NOT_FOUND.
  EXPECT_EQ(BuildInputSelection({3, 3, &choices, 1}, &again, &selection), ERRVAL_NOT_FOUND);
}

TEST(UnitIOResolution, OutputsWithoutDestinationAreCleared) {
  const cChoicesDouble choices;
  UNIT_OUTPUT_REQUEST request{};
  // Output choices exist only at position 0, so every output other than 2 points at a missing
  // card.
  for (u32 i = 0; i < 8; ++i) request.cardPosition[i] = 1;  // no second output card
  request.cardPosition[2] = 0;
  request.channel[2] = 6;
  UNIT_OUTPUT_SELECTION selection{};
  ASSERT_EQ(BuildOutputSelection({1, 3, &choices, 0}, &request, &selection), 0);
  for (u32 i = 0; i < 8; ++i) {
    if (i == 2) continue;
    EXPECT_EQ(selection.busses[i], UNIT_BUS_NONE);
    // Five words per output. A cleared output holds 0xFFFFFFFF, 0 and its own index in words 1 to
    // 3.
    EXPECT_EQ(selection.mapWords[5 * i + 1], 0xFFFFFFFFu);
    EXPECT_EQ(selection.mapWords[5 * i + 2], 0u);
    EXPECT_EQ(selection.mapWords[5 * i + 3], i);
  }
  EXPECT_EQ(selection.busses[2], 2u);
  // Output 2 resolves to ANALOG_OUT_1 on bus 4 with channel 6, and the identifier is written back
  // into the request.
  EXPECT_EQ(selection.mapWords[5 * 2 + 0], 4u);
  EXPECT_EQ(selection.mapWords[5 * 2 + 1], 6u);
  EXPECT_EQ(request.cardIdentifier[2], static_cast<u32>(IO_CARD_ANALOG_OUT_1));
}
