// The stored card configuration against the cards present: settings the cards cannot
// serve, selections moved with their cards, and the defaults of a rebuilt file.
#include "DRAV/State/SystemStateCards.h"
#include "DRAV/Unit/UnitStateSlots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {
// Position of a selection that points at no choice; the cases below expect it where a stored DSP
// link's card is gone or the position lies past every choice.
constexpr u32 kOff = 0xFFFFFFFF;

// The choice tables of a backplane: each unit's input choices are the input cards, then
// every other DSP card.
IOCardTable Table(u32 units, const std::vector<u32>& inputs, const std::vector<u32>& outputs) {
  // Value-initialised so every card count and per-unit choice count starts at zero before the
  // loops below count up.
  IOCardTable table{};
  table.unitCount = units;
  table.inputCardCount = static_cast<u32>(inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) table.inputCards[i].id = static_cast<IO_CARD_IDENTIFIER>(inputs[i]);
  table.outputCardCount = static_cast<u32>(outputs.size());
  for (size_t i = 0; i < outputs.size(); ++i) table.outputCards[i].id = static_cast<IO_CARD_IDENTIFIER>(outputs[i]);
  for (u32 unit = 0; unit < units; ++unit) {
    // A reference into the table, so each count++ below fills the next free entry and leaves the
    // final count stored for that unit.
    u32& count = table.unitChoiceCount[unit];
    for (u32 id : inputs) table.unitChoices[unit][count++].id = static_cast<IO_CARD_IDENTIFIER>(id);
    // For Table(3, {5}, {3}), unit 0 gets 5, IO_CARD_DSP_2 and IO_CARD_DSP_3 at positions 0 to 2;
    // adding input card 1 in front moves IO_CARD_DSP_3 to position 3, as the second change case
    // expects.
    for (u32 other = 0; other < units; ++other)
      if (other != unit) table.unitChoices[unit][count++].id = static_cast<IO_CARD_IDENTIFIER>(IO_CARD_DSP_1 + other);
  }
  return table;
}

// A stored card choice: its position among the choices and the card identifier kept with it; the
// defaulted comparison lets EXPECT_EQ compare both at once.
struct Selection {
  u32 position;
  u32 identifier;
  bool operator==(const Selection&) const = default;
};

// Reads the normal-speed record of one unit and group into a zeroed record, without checking the
// load result; LoadUnitRecord takes a non-const state, hence the cast.
UNIT_RECORD Record(const SYSTEM_STATE& state, u32 unit, PARTITION_GROUP group) {
  UNIT_RECORD record{};
  LoadUnitRecord(const_cast<SYSTEM_STATE*>(&state), unit, &record, group, false);
  return record;
}

// A state whose cards were `before`, with unit 0's input 0 and output 0 in group 1 set.
std::unique_ptr<SYSTEM_STATE> Stored(const IOCardTable& before, Selection input, Selection output) {
  auto state = std::make_unique<SYSTEM_STATE>();
  SetSystemStateDefaults(state.get());
  // Lays the selections out against `before`, so a later check against another table sees the
  // cards as changed.
  SetDefaultCardSelections(state.get(), before);
  // Group 1 at normal speed is the record the change cases read back.
  UNIT_RECORD record = Record(*state, 0, 1);
  record.inputs.cardPosition[0] = input.position;
  record.inputs.cardIdentifier[0] = input.identifier;
  record.outputs.cardPosition[0] = output.position;
  record.outputs.cardIdentifier[0] = output.identifier;
  StoreUnitRecord(state.get(), 0, record, 1, false);
  return state;
}

struct ChangeCase {
  const char* what;
  IOCardTable before;
  IOCardTable after;
  Selection input, output;                  // unit 0, entry 0, as stored
  Selection expectedInput, expectedOutput;  // after the check
};

}  // namespace

TEST(SystemStateCards, ACardChangeKeepsEverySelectionOnItsCard) {
  // In the first case, unit 0's inputs go from 5, IO_CARD_DSP_2 to 1, 5, IO_CARD_DSP_2, so card 5
  // moves from position 0 to 1 and the stored selection must follow it.
  const ChangeCase cases[] = {
      {"analog input added ahead of the AES card", Table(2, {5}, {3}), Table(2, {1, 5}, {3}),
       {0, 5}, {0, 3}, {1, 5}, {0, 3}},
      {"DSP link after an added input card", Table(3, {5}, {3}), Table(3, {1, 5}, {3}),
       {2, IO_CARD_DSP_3}, {0, 3}, {3, IO_CARD_DSP_3}, {0, 3}},
      {"DSP link with no input card before", Table(2, {}, {3}), Table(2, {2}, {3}),
       {0, IO_CARD_DSP_2}, {0, 3}, {1, IO_CARD_DSP_2}, {0, 3}},
      {"link to a removed DSP card", Table(3, {1}, {3}), Table(2, {1}, {3}),
       {2, IO_CARD_DSP_3}, {0, 3}, {kOff, IO_CARD_DSP_3}, {0, 3}},
      {"AES card moved ahead of an analog output", Table(1, {}, {3, 5}), Table(1, {}, {5, 3}),
       {kOff, IO_CARD_NONE}, {1, 5}, {kOff, IO_CARD_NONE}, {0, 5}},
      {"removed input card", Table(1, {1, 2}, {3}), Table(1, {1}, {3}),
       {1, 2}, {0, 3}, {0, 1}, {0, 3}},
      {"removed output card", Table(1, {1}, {3, 4}), Table(1, {1}, {4}),
       {0, 1}, {0, 3}, {0, 1}, {0, 4}},
      {"position beyond every choice", Table(1, {1}, {3}), Table(1, {1, 2}, {3, 4}),
       {5, 1}, {2, 3}, {kOff, 1}, {kOff, 3}},
  };
  // The first check must report a change in every case, and the repeat must find nothing left to
  // do, so the corrected selections are stable.
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto state = Stored(c.before, c.input, c.output);
    EXPECT_TRUE(CheckStoredCards(state.get(), c.after));
    const UNIT_RECORD record = Record(*state, 0, 1);
    EXPECT_EQ((Selection{record.inputs.cardPosition[0], record.inputs.cardIdentifier[0]}), c.expectedInput);
    EXPECT_EQ((Selection{record.outputs.cardPosition[0], record.outputs.cardIdentifier[0]}), c.expectedOutput);
    EXPECT_FALSE(CheckStoredCards(state.get(), c.after)) << "a second check finds nothing to do";
  }
}

TEST(SystemStateCards, FourOutputCardsAreStoredAsThreeAndLeftAlone) {
  // Four output cards, of which the state keeps only three; a check against the same table must
  // neither trim nor move the output on card 6 at position 3.
  const IOCardTable four = Table(1, {1}, {3, 4, 5, 6});
  auto state = Stored(four, {0, 1}, {3, 6});
  // -12 stored as its unsigned bit pattern; together with safe mode 1, these are values the
  // settings check must keep.
  state->flywheelCompensation = static_cast<u32>(-12);
  state->safeMode = 1;
  EXPECT_EQ(state->ioOutputCardCount, 3u);
  EXPECT_EQ(state->ioOutputCards[2], 5u);
  EXPECT_FALSE(CheckStoredCards(state.get(), four));
  EXPECT_FALSE(CheckStoredSettings(state.get(), four));
  const UNIT_RECORD record = Record(*state, 0, 1);
  EXPECT_EQ(record.outputs.cardPosition[0], 3u);
  EXPECT_EQ(static_cast<s32>(state->flywheelCompensation), -12);
  EXPECT_EQ(state->safeMode, 1);
}

TEST(SystemStateCards, DamagedValuesAreCorrected) {
  const IOCardTable cards = Table(2, {1}, {3});
  auto state = Stored(cards, {0, 1}, {0, 3});
  state->ioInputCardCount = 7;
  state->ioOutputCardCount = 7;
  state->wordclockSource = 9;
  state->flywheelCompensation = 1000;
  state->safeMode = 5;
  // Counts of 7 against one input and one output card, clock source 9, a compensation of 1000 and
  // safe mode 5 are all reset, as the expectations below show.
  EXPECT_TRUE(CheckStoredSettings(state.get(), cards));
  EXPECT_TRUE(CheckStoredCards(state.get(), cards));
  EXPECT_EQ(state->wordclockSource, 1u);
  EXPECT_EQ(state->flywheelCompensation, 0u);
  EXPECT_EQ(state->safeMode, 0);
  EXPECT_EQ(state->ioInputCardCount, 1u);
  EXPECT_EQ(state->ioOutputCardCount, 1u);
  // AES sources need their card.
  for (u32 source : {3u, 4u}) {
    state->wordclockSource = source;
    EXPECT_TRUE(CheckStoredSettings(state.get(), cards));
    EXPECT_EQ(state->wordclockSource, 1u);
    // Set again because the check above has just put it back to 1.
    state->wordclockSource = source;
    // With input cards 5 and 6 present, the same source is kept and the check reports no change.
    EXPECT_FALSE(CheckStoredSettings(state.get(), Table(2, {5, 6}, {3})));
  }
}

TEST(SystemStateCards, DefaultsTakeThePreferredCardsRoundTheUnits) {
  auto state = std::make_unique<SYSTEM_STATE>();
  SetSystemStateDefaults(state.get());
  // Expected below: card 1 at position 1 for units 0 and 2, and card 5 at position 0 for unit 1,
  // alike for inputs and outputs, in both groups and on every channel.
  SetDefaultCardSelections(state.get(), Table(3, {5, 1}, {5, 3}));
  EXPECT_EQ(state->ioUnitCount, 3u);
  EXPECT_EQ(state->ioInputCardCount, 2u);
  const Selection inputs[] = {{1, 1}, {0, 5}, {1, 1}};
  const Selection outputs[] = {{1, 3}, {0, 5}, {1, 3}};
  for (u32 unit = 0; unit < 3; ++unit) {
    for (PARTITION_GROUP group : {1u, 63u}) {
      const UNIT_RECORD record = Record(*state, unit, group);
      for (u32 k = 0; k < UNIT_CHANNEL_COUNT; ++k) {
        EXPECT_EQ((Selection{record.inputs.cardPosition[k], record.inputs.cardIdentifier[k]}), inputs[unit]);
        EXPECT_EQ((Selection{record.outputs.cardPosition[k], record.outputs.cardIdentifier[k]}),
                  outputs[unit]);
        EXPECT_EQ(record.inputs.channel[k], k);
      }
    }
  }
  // A rebuild with no cards: unit 2, now past the single unit, has entry 7 turned off with no
  // card, and the first output card becomes IO_CARD_NONE.
  SetDefaultCardSelections(state.get(), Table(1, {}, {}));
  const UNIT_RECORD record = Record(*state, 2, 1);
  EXPECT_EQ((Selection{record.inputs.cardPosition[7], record.inputs.cardIdentifier[7]}),
            (Selection{kOff, IO_CARD_NONE}));
  EXPECT_EQ(state->ioOutputCards[0], static_cast<u32>(IO_CARD_NONE));
}
