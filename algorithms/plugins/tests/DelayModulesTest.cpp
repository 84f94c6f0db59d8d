// The six delay modules: the four-channel members against the five-channel ones, the voice
// rows and views the builders make, every table running on its delay at both speeds, the
// area echo's unit switch, and parameter lists saved and restored without Hold.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Parameter/cStub.h"
#include "DRAV/Files/cFileObjectHeader.h"
#include "DRAV/interface/ParameterAttachmentStructure.h"
#include "algorithms/parameters/DelayElementParameters.h"
#include "algorithms/delay/DelayTypes.h"
#include "algorithms/parameters/DelayVoiceParameters.h"
#include "algorithms/plugins/tests/ModuleRig.h"
#include "algorithms/plugins/tests/SameRow.h"

namespace {

// Copies the whole parameter table into a vector, so two modules' tables can be edited and
// compared row by row.
std::vector<PARAMETER_INIT_STRUCT> Rows(const ALG_INIT_STRUCT* d) {
  return {d->parameterTable, d->parameterTable + d->parameterCount};
}

// Returns the indices of the first view of the given type. A module without such a view gives an
// empty vector, which compares unequal to any expected non-empty view.
std::vector<u32> View(const ALG_INIT_STRUCT* d, u32 type) {
  for (u32 v = 0; v < d->viewCount; ++v) {
    if (d->views[v].parameterType == type) return {d->views[v].indices, d->views[v].indices + d->views[v].count};
  }
  return {};
}

// The four-channel member is the five-channel one with exactly the listed differences.
struct FAMILY_CASE {
  const char* five;
  const char* four;
  // Edits a copy of the five-channel rows in place, turning them into the rows the four-channel
  // member must have.
  std::function<void(std::vector<PARAMETER_INIT_STRUCT>&)> differences;
};

TEST(DelayModulesTest, FourChannelMembersDifferExactlyAsListed) {
  // Only the flag and the factory are set; value-initialisation zeroes every other field, so a
  // replaced row must match the placeholder in every field that SameRow compares.
  const PARAMETER_INIT_STRUCT placeholder = [] {
    PARAMETER_INIT_STRUCT row{};
    row.flags = PARAMETER_FLAG_PLACEHOLDER;
    row.factory = CreateStub;
    return row;
  }();
  const FAMILY_CASE cases[] = {
      {"PlainPentaEcho", "PlainTetraEcho", [&](auto& rows) { rows[7] = placeholder; }},
      {"DriftPentaEcho", "DriftTetraEcho",
       [&](auto& rows) {
         rows[10] = placeholder;
         rows[11].elementIndex = 13;
         // For DriftTetraEcho, v runs from 0 to 11. Rows 96 to 107 get element indices 14 to 25,
         // and every sixth row from 26 to 92 switches to the quad pan factory. For example, v = 11
         // gives row 107 index 25 and row 92.
         for (u32 v = 0; v < 12; ++v) {
           rows[96 + v].elementIndex = 14 + v;
           rows[26 + 6 * v].factory = CreateFancyQuadXPan;
         }
       }},
  };
  for (const FAMILY_CASE& c : cases) {
    SCOPED_TRACE(c.four);
    LoadedModule five(c.five);
    LoadedModule four(c.four);
    ASSERT_NE(five.description, nullptr);
    ASSERT_NE(four.description, nullptr);
    std::vector<PARAMETER_INIT_STRUCT> expected = Rows(five.description);
    // Applies the listed edits, so any difference not listed fails the row comparison below.
    c.differences(expected);
    const std::vector<PARAMETER_INIT_STRUCT> rows = Rows(four.description);
    // Fatal if the sizes differ, because the loop below indexes both vectors up to rows.size().
    ASSERT_EQ(rows.size(), expected.size());
    for (u32 i = 0; i < rows.size(); ++i) EXPECT_TRUE(SameRow(rows[i], expected[i])) << "row " << i;
  }
}

TEST(DelayModulesTest, VoiceRowsCarryTheirVoiceAndTheViewsFollowTheVoiceOrder) {
  LoadedModule plain("PlainPentaEcho");
  LoadedModule plainTetra("PlainTetraEcho");
  LoadedModule drift("DriftPentaEcho");
  LoadedModule driftTetra("DriftTetraEcho");
  ASSERT_TRUE(plain.description && plainTetra.description && drift.description && driftTetra.description);

  // Row 33 fills several slots. In the four-channel member, slot 13 shows row 33 instead of row 7,
  // the row that becomes a placeholder there.
  const std::vector<u32> plainStandard = {0, 1, 5, 2, 3, 4, 33, 34, 33, 33, 33, 33, 33, 7, 6, 8};
  EXPECT_EQ(View(plain.description, PARAMETER_TYPE_STANDARD), plainStandard);
  std::vector<u32> plainTetraStandard = plainStandard;
  plainTetraStandard[13] = 33;
  EXPECT_EQ(View(plainTetra.description, PARAMETER_TYPE_STANDARD), plainTetraStandard);
  const std::vector<u32> plainVoices = View(plain.description, PARAMETER_TYPE_VOICE);
  // Forty entries. Only the first ten are checked by value, but the four-channel member's voice
  // view must equal the whole list.
  ASSERT_EQ(plainVoices.size(), 40u);
  EXPECT_EQ(std::vector<u32>(plainVoices.begin(), plainVoices.begin() + 10),
            (std::vector<u32>{9, 10, 11, 12, 33, 5, 1, 0, 13, 14}));
  EXPECT_EQ(View(plainTetra.description, PARAMETER_TYPE_VOICE), plainVoices);

  const std::vector<u32> driftVoices = View(drift.description, PARAMETER_TYPE_VOICE);
  ASSERT_EQ(driftVoices.size(), 120u);
  // Entries 10 to 19, the second block of ten, are checked here, where the plain module's test
  // checked the first block.
  EXPECT_EQ(std::vector<u32>(driftVoices.begin() + 10, driftVoices.begin() + 20),
            (std::vector<u32>{40, 41, 42, 43, 99, 8, 1, 0, 44, 45}));
  const std::vector<u32> driftStandard = View(drift.description, PARAMETER_TYPE_STANDARD);
  std::vector<u32> driftTetraStandard = driftStandard;
  // Each slot that shows row 94 in the five-channel member must show row 10 in the four-channel
  // one. There are nine such slots; row 10 is the placeholder there.
  std::replace(driftTetraStandard.begin(), driftTetraStandard.end(), 94u, 10u);
  EXPECT_EQ(std::count(driftStandard.begin(), driftStandard.end(), 94u), 9);
  EXPECT_EQ(View(driftTetra.description, PARAMETER_TYPE_STANDARD), driftTetraStandard);

  // Rows built by these factories must carry exactly one extra value, a voice index below the
  // program set's voice count at every speed.
  const PARAMETER_FACTORY voiceClasses[] = {CreateFancyStereoChorusType, CreateFancyWander, CreateFancySpin,
                                            CreateStereoVoiceChorusSource};
  u32 voiceRows = 0;
  for (const LoadedModule* module : {&drift, &driftTetra}) {
    const ALG_INIT_STRUCT* d = module->description;
    for (u32 i = 0; i < d->parameterCount; ++i) {
      const PARAMETER_INIT_STRUCT& row = d->parameterTable[i];
      if (std::find(std::begin(voiceClasses), std::end(voiceClasses), row.factory) == std::end(voiceClasses)) continue;
      ++voiceRows;
      ASSERT_EQ(row.extraCount, 1u) << i;
      for (u32 speed = 0; speed < ALG_SPEEDS; ++speed) EXPECT_LT(row.extraList[0], d->programSets[speed]->voiceCount);
    }
  }
  // Eighteen such rows in total across both Drift modules together.
  EXPECT_EQ(voiceRows, 18u);
  // Spot checks on single rows of DriftPentaEcho: row 49's short name, row 17's master (row 8),
  // and row 14, which has no master.
  EXPECT_STREQ(drift.description->parameterTable[49].shortName, "RF2FIlt");
  EXPECT_EQ(drift.description->parameterTable[17].masterIndex, 8u);
  EXPECT_EQ(drift.description->parameterTable[14].masterIndex, PARAMETER_NO_MASTER);
}

struct MOVE {
  u32 row;
  s16 value;
};

struct RUN_CASE {
  const char* module;
  std::vector<MOVE> moves;  // a level, a delay time and a pan, as the module has them
};

// Makes gtest print the module name instead of the raw bytes of the case.
void PrintTo(const RUN_CASE& c, std::ostream* out) { *out << c.module; }

// Each instance takes a module and a sample rate.
class DelayRunTest : public testing::TestWithParam<std::tuple<RUN_CASE, u32>> {};

TEST_P(DelayRunTest, TableStartsAndEachMoveSendsChipCommands) {
  const auto& [c, rate] = GetParam();
  ModuleRig rig(c.module, rate);
  ASSERT_EQ(rig.Start(), 0);
  // Drains the commands sent at start, so each later Pass holds only what one move sent.
  rig.Pass();
  for (const MOVE& move : c.moves) {
    ASSERT_EQ(rig.Set(move.row, move.value), 0) << move.row;
    const std::vector<CHIP_CALL> sent = rig.Pass();
    // The move passes if at least one call is tagged "dsp"; the count and order of calls are not
    // checked.
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const CHIP_CALL& call) { return call.what == "dsp"; }))
        << "row " << move.row;
  }
}

// The same rows and values as the delay cases of the core test, one level, delay and pan move per
// delay member.
const RUN_CASE kRunCases[] = {
    {"PlainPentaEcho", {{9, -10}, {10, 500}, {13, 60}}}, {"PlainTetraEcho", {{15, -10}, {16, 500}, {20, 30}}},
    {"DriftPentaEcho", {{22, -10}, {23, 500}, {26, 60}}}, {"DriftTetraEcho", {{88, -10}, {89, 500}, {92, 30}}},
    {"EightwayFilmEcho", {{0, 12}, {9, 2}}},              {"EightwayAreaEcho", {{8, 100}, {0, 30}}},
};

// Six modules times two rates give twelve tests, named for example PlainPentaEchoAt48000.
INSTANTIATE_TEST_SUITE_P(Modules, DelayRunTest, testing::Combine(testing::ValuesIn(kRunCases), testing::Values(48000u, 96000u)),
                         [](const testing::TestParamInfo<std::tuple<RUN_CASE, u32>>& info) {
                           return std::string(std::get<0>(info.param).module) + "At" +
                                  std::to_string(std::get<1>(info.param));
                         });

// The voice delays' program sets have voices but no delays of the base: a voice's delay
// time, level and pans are sent as values of the voice.
TEST(DelayModulesTest, VoiceMovesWithoutBaseDelaysAreSentAsValuesOfTheVoice) {
  ModuleRig rig("PlainPentaEcho", 48000);
  ASSERT_EQ(rig.Start(), 0);
  rig.Pass();
  struct VOICE_MOVE {
    u32 row;
    s16 value;
    std::vector<Bytes> sent;
  };
  // Each move must send exactly one value command. Row 16's 500 goes out as 24000, 48 times the
  // row value at this 48000 rate, for voice 1. Row 13 sends 60 unchanged for voice 0, and row 32's
  // 30 goes out as 70 for voice 3.
  const VOICE_MOVE moves[] = {
      {16, 500, {ValueCommand(DELAY_VALUE_OPCODE, DelayValueNumber(DELAY_VOICE_DELAY, 1), 24000)}},
      {13, 60, {ValueCommand(DELAY_VALUE_OPCODE, DelayValueNumber(DELAY_X_PAN, 0), 60)}},
      {32, 30, {ValueCommand(DELAY_VALUE_OPCODE, DelayValueNumber(DELAY_Y_PAN, 3), 70)}},
  };
  for (const VOICE_MOVE& move : moves) {
    ASSERT_EQ(rig.Set(move.row, move.value), 0);
    std::vector<Bytes> sent;
    for (const CHIP_CALL& call : rig.Pass()) sent.push_back(call.bytes);
    EXPECT_EQ(sent, move.sent) << "row " << move.row;
  }
  // A level move sends two values, the level and its flags, both for voice 3. Only byte 2 of each
  // call, the value number, is compared.
  ASSERT_EQ(rig.Set(27, -10), 0);
  std::vector<u32> numbers;
  for (const CHIP_CALL& call : rig.Pass()) numbers.push_back(call.bytes[2]);
  EXPECT_EQ(numbers, (std::vector<u32>{DelayValueNumber(DELAY_VOICE_LEVEL, 3), DelayValueNumber(DELAY_VOICE_LEVEL_FLAGS, 3)}));
}

// The area echo at 25 C with zone 1 at 10 m switched to another unit: temperature and
// zones are converted (the temperature row lies before the units row, so it follows one pass
// later) and the attached records show the new texts.
struct UNIT_CASE {
  ZONE_DISPLAY_TYPE units;
  // The temperature value and short text expected after the switch.
  s16 temperature;
  const char* temperatureText;
  s16 zone;
  const char* zoneText;
  const char* zoneLongText;
};

TEST(DelayModulesTest, AreaEchoConvertsTemperatureAndZonesWhenTheUnitsChange) {
  // Switching to ZONE_TIME leaves the temperature at 25 and turns the 10 m zone into 30. Switching
  // to ZONE_ENGLISH gives 45, shown as 77F, and 33 feet.
  for (const UNIT_CASE& c : {UNIT_CASE{ZONE_TIME, 25, "25C", 30, "30 Ms", "30 Milliseconds"},
                             UNIT_CASE{ZONE_ENGLISH, 45, "77F", 33, "33'", "33 Feet"}}) {
    SCOPED_TRACE(c.zoneText);
    // A fresh rig for each case, so both switches start from the same 25 and 10 m state.
    ModuleRig rig("EightwayAreaEcho", 48000);
    ASSERT_EQ(rig.Start(), 0);
    ParameterAttachmentStructure temperature{};
    ParameterAttachmentStructure zone{};
    // Rows 0 and 8 are attached, so their records receive the values and display texts after each
    // Pass.
    ASSERT_EQ(rig.Attach(0, &temperature), 0);
    ASSERT_EQ(rig.Attach(8, &zone), 0);
    ASSERT_EQ(rig.Set(0, 25), 0);
    ASSERT_EQ(rig.Set(8, 10), 0);
    rig.Pass();
    EXPECT_STREQ(zone.shortDisplay, "10 M");
    // Row 7 holds the units.
    ASSERT_EQ(rig.Set(7, c.units), 0);
    rig.Pass();
    rig.Pass();
    EXPECT_EQ(temperature.state.value, c.temperature);
    EXPECT_STREQ(temperature.shortDisplay, c.temperatureText);
    EXPECT_EQ(zone.state.value, c.zone);
    EXPECT_STREQ(zone.shortDisplay, c.zoneText);
    EXPECT_STREQ(zone.longDisplay, c.zoneLongText);
  }
}

// Every row set away from its default where its range allows (Hold on), saved, and
// restored into a fresh machine: all come back but Hold, which is never stored.
struct SAVE_CASE {
  const char* module;
  u32 holdRow;
  // The number of 4-byte entries the file holds after its header.
  u32 storedRows;
};

TEST(DelayModulesTest, SavedListsRestoreEveryValueButHold) {
  // PlainPentaEcho has 37 rows and stores 36; DriftPentaEcho has 108 rows and stores 107. In each
  // case the one left out is Hold.
  for (const SAVE_CASE& c : {SAVE_CASE{"PlainPentaEcho", 34, 36}, SAVE_CASE{"DriftPentaEcho", 95, 107}}) {
    SCOPED_TRACE(c.module);
    ModuleRig saved(c.module, 48000);
    ASSERT_EQ(saved.Start(), 0);
    const ALG_INIT_STRUCT* d = saved.loaded.description;
    std::vector<s16> values(d->parameterCount);
    for (u32 i = 0; i < d->parameterCount; ++i) {
      const PARAMETER_INIT_STRUCT& row = d->parameterTable[i];
      // The minimum, or one above it where that is the default (within every maximum in force).
      values[i] = row.defaultValue != row.minimum || row.maximum == row.minimum ? row.minimum
                                                                                : static_cast<s16>(row.minimum + 1);
      ASSERT_EQ(saved.Set(i, values[i]), 0) << i;
    }
    // The loop above must have turned Hold on, or the check that Hold comes back at 0 would prove
    // nothing.
    ASSERT_EQ(values[c.holdRow], 1);
    saved.Pass();
    auto file = std::make_unique<cCorvathFileStruct>();
    ASSERT_EQ(saved.algorithm->SaveParameters(file.get()), 0);
    ASSERT_EQ(file->SetPosition(0), 0);
    cFileObjectHeader header;
    ASSERT_EQ(header.TestHeader(file.get(), FILE_OBJECT_ALGORITHM_PARAMETERS), 0);
    // The header is read first, so the position is at the start of the entries; the bytes left up
    // to the header's end, divided by four, give the entry count.
    EXPECT_EQ((header.GetEnd() - file->GetPosition()) / 4, c.storedRows);

    ModuleRig restored(c.module, 48000);
    ASSERT_EQ(restored.Start(), 0);
    // Hold is turned on before the restore, yet it must read 0 afterwards.
    ASSERT_EQ(restored.Set(c.holdRow, 1), 0);
    ASSERT_EQ(file->SetPosition(0), 0);
    ASSERT_EQ(restored.algorithm->RestoreParameters(file.get()), 0);
    // Reuses the saved rig's description; both rigs load the same module, so the row counts agree.
    for (u32 i = 0; i < d->parameterCount; ++i) {
      EXPECT_EQ(restored.algorithm->FetchParameterPointer(i)->GetValue(), i == c.holdRow ? 0 : values[i]) << "row " << i;
    }
  }
}

}  // namespace
