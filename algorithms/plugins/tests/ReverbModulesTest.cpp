// The six reverb modules: the four-channel members against the five-channel ones, rows the
// builders make, every table running on the reverb at both speeds, and PentaSheet's
// conversion of older stored lists.
#include <gtest/gtest.h>

#include <cstring>

#include "DRAV/Files/LittleEndian.h"
#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Files/cFileObjectHeader.h"
#include "DRAV/interface/ParameterAttachmentStructure.h"
#include "algorithms/parameters/cReflection.h"
#include "algorithms/plugins/tests/ModuleRig.h"
#include "algorithms/plugins/tests/SameRow.h"

namespace {

// Each case holds the five- and four-channel module names, and the element indices that the
// four-channel rows 14 and 23 use instead of the five-channel ones.
struct FAMILY_CASE {
  const char* five;
  const char* four;
  u32 rearReverbElement;
  u32 inputLevelElement;
};

// Only rows 13, 14 and 23 may differ. Row 13 becomes a placeholder, and rows 14 and 23 may differ
// only in their element index.
TEST(ReverbModulesTest, FourChannelMembersDifferOnlyWhereTheCentreChannelIsMissing) {
  for (const FAMILY_CASE& c : {FAMILY_CASE{"PentaSheet", "TetraSheet", 3, 4}, FAMILY_CASE{"PentaArena", "TetraArena", 2, 3},
                               FAMILY_CASE{"PentaRoom", "TetraRoom", 2, 3}}) {
    SCOPED_TRACE(c.four);
    LoadedModule five(c.five);
    LoadedModule four(c.four);
    ASSERT_NE(five.description, nullptr);
    ASSERT_NE(four.description, nullptr);
    ASSERT_EQ(five.description->parameterCount, four.description->parameterCount);
    std::vector<u32> differing;
    for (u32 i = 0; i < five.description->parameterCount; ++i) {
      if (!SameRow(five.description->parameterTable[i], four.description->parameterTable[i])) differing.push_back(i);
    }
    EXPECT_EQ(differing, (std::vector<u32>{13, 14, 23}));
    const PARAMETER_INIT_STRUCT* rows = four.description->parameterTable;
    EXPECT_EQ(rows[13].flags, PARAMETER_FLAG_PLACEHOLDER);
    // The five-channel row is copied and only its element index changed, so SameRow then proves
    // every other field equal.
    PARAMETER_INIT_STRUCT rear = five.description->parameterTable[14];
    rear.elementIndex = c.rearReverbElement;
    EXPECT_TRUE(SameRow(rows[14], rear));
    PARAMETER_INIT_STRUCT input = five.description->parameterTable[23];
    input.elementIndex = c.inputLevelElement;
    EXPECT_TRUE(SameRow(rows[23], input));
  }
}

TEST(ReverbModulesTest, ArenaPathRowsAreNamedBySourceAndDestination) {
  LoadedModule arena("PentaArena");
  ASSERT_NE(arena.description, nullptr);
  const PARAMETER_INIT_STRUCT* rows = arena.description->parameterTable;
  EXPECT_STREQ(rows[33].shortName, "LvLF>RF");
  EXPECT_STREQ(rows[33].longName, "LvLFront>RFront");
  EXPECT_EQ(rows[33].elementIndex, 1u);
  EXPECT_STREQ(rows[46].longName, "LvRSurr>LSurr");
  EXPECT_STREQ(rows[49].shortName, "dLF>RF");
  EXPECT_STREQ(rows[49].longName, "dLF>RF");
  EXPECT_EQ(rows[63].factory, CreateReflection);
  EXPECT_EQ(rows[63].defaultValue, 10);
  EXPECT_EQ(rows[63].elementIndex, 15u);
  EXPECT_EQ(rows[63].masterIndex, 7u);
  const ALG_PARAMETER_VIEW& view = arena.description->views[0];
  // Entries 27 to 32 of view 0 put row 25 second, so the view order differs from the table order
  // there.
  EXPECT_EQ(std::vector<u32>(view.indices + 27, view.indices + 33), (std::vector<u32>{27, 25, 28, 29, 30, 32}));
}

// Each change reaches the card on its own pass.
struct MOVE {
  u32 row;
  s16 value;
};

// The parameters are a module name and a sample rate: six modules at two rates give twelve
// instances, named like PentaSheetAt48000.
class ReverbRunTest : public testing::TestWithParam<std::tuple<const char*, u32>> {};

TEST_P(ReverbRunTest, TableStartsAndALevelAFilterAReflectionAndMidRtReachTheCard) {
  const auto [module, rate] = GetParam();
  ModuleRig rig(module, rate);
  ASSERT_EQ(rig.Start(), 0);
  // The first pass is discarded so that each later pass holds only what its own move causes.
  rig.Pass();
  // Arena modules keep their reflection row at 48 and the others at 36, the same rows the core
  // test uses.
  const u32 reflection = std::string(module).find("Arena") != std::string::npos ? 48 : 36;
  // Each row is set and then passed alone, so a pass with no dsp command is reported with the row
  // that caused it.
  for (const MOVE& move : {MOVE{12, 20}, MOVE{5, 50}, MOVE{reflection, 500}, MOVE{4, 30}}) {
    ASSERT_EQ(rig.Set(move.row, move.value), 0) << move.row;
    const std::vector<CHIP_CALL> sent = rig.Pass();
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const CHIP_CALL& call) { return call.what == "dsp"; }))
        << "row " << move.row;
  }
}

INSTANTIATE_TEST_SUITE_P(Modules, ReverbRunTest,
                         testing::Combine(testing::Values("PentaSheet", "TetraSheet", "PentaArena", "TetraArena",
                                                          "PentaRoom", "TetraRoom"),
                                          testing::Values(48000u, 96000u)),
                         [](const testing::TestParamInfo<std::tuple<const char*, u32>>& info) {
                           return std::string(std::get<0>(info.param)) + "At" + std::to_string(std::get<1>(info.param));
                         });

// Row 19 of PentaSheet is a slave. After row 0 is set to 40 and a pass runs, both the attached
// record and the row itself must still read 0.
TEST(ReverbModulesTest, APlaceholderFollowsRowZeroAsASlaveAndKeepsShowingZero) {
  ModuleRig rig("PentaSheet", 48000);
  ASSERT_EQ(rig.Start(), 0);
  EXPECT_TRUE(rig.algorithm->FetchParameterPointer(19)->IsSlave());
  // The record starts zeroed, so the check below expects it unchanged by the pass.
  ParameterAttachmentStructure record{};
  ASSERT_EQ(rig.Attach(19, &record), 0);
  ASSERT_EQ(rig.Set(0, 40), 0);
  rig.Pass();
  EXPECT_EQ(record.state.value, 0);
  EXPECT_EQ(rig.algorithm->FetchParameterPointer(19)->GetValue(), 0);
}

// A stored list of one value per row, all of family version's layout.
std::unique_ptr<cCorvathFileStruct> StoredList(const std::vector<s16>& values) {
  auto file = std::make_unique<cCorvathFileStruct>();
  // The header is written as a placeholder, then the values, then the header again over the
  // placeholder. The file is rewound last, so readers start at the header.
  file->SetFileVersion(18);
  cFileObjectHeader header(FILE_OBJECT_ALGORITHM_PARAMETERS, static_cast<u32>(values.size()), 0);
  EXPECT_EQ(0, header.WritePlaceholder(file.get()));
  for (s16 value : values) {
    // Each value takes four bytes, with the s16 little-endian in the upper two; for example, 5 is
    // written as 00 00 05 00.
    u8 bytes[4] = {};
    PutLittleS16(bytes + 2, value);
    EXPECT_EQ(0, file->Write(bytes, 4));
  }
  EXPECT_EQ(0, header.WriteHeader(file.get()));
  EXPECT_EQ(0, file->SetPosition(0));
  return file;
}

// Converts a stored list, skips the output's header with TestHeader, and reads back every 4-byte
// entry until the end of the file.
std::vector<s16> Converted(const ALG_INIT_STRUCT* description, const std::vector<s16>& stored,
                           const ALG_CONVERSION_RECORD* record) {
  auto source = StoredList(stored);
  auto out = std::make_unique<cCorvathFileStruct>();
  EXPECT_EQ(cAlgorithm::ConvertParameters(source.get(), out.get(), description, record), 0);
  EXPECT_EQ(0, out->SetPosition(0));
  cFileObjectHeader header;
  EXPECT_EQ(0, header.TestHeader(out.get(), FILE_OBJECT_ALGORITHM_PARAMETERS));
  std::vector<s16> values;
  while (out->GetPosition() < out->GetSize()) {
    u8 bytes[4];
    EXPECT_EQ(0, out->Read(bytes, 4));
    values.push_back(GetLittleS16(bytes + 2));
  }
  return values;
}

// The record a restore takes: the last whose up-to version reaches the stored version.
const ALG_CONVERSION_RECORD* RecordFor(const ALG_INIT_STRUCT* description, u32 storedVersion) {
  // A later match overwrites an earlier one, so the last record reaching the version wins, and
  // none gives null. With one record up to version 6, stored versions 4 and 6 get it and version 7
  // gets null.
  const ALG_CONVERSION_RECORD* found = nullptr;
  for (u32 i = 0; i < description->conversionCount; ++i) {
    if (description->conversions[i].upToVersion >= storedVersion) found = &description->conversions[i];
  }
  return found;
}

TEST(ReverbModulesTest, PentaSheetListsStoredUnderOlderVersionsLoseOnlyFsLvl) {
  LoadedModule sheet("PentaSheet");
  ASSERT_NE(sheet.description, nullptr);
  const u32 rows = sheet.description->parameterCount;
  std::vector<s16> stored(rows);
  // Stored values are i + 1, so every row is nonzero and distinct and any row zeroed by the
  // conversion shows.
  for (u32 i = 0; i < rows; ++i) stored[i] = static_cast<s16>(i + 1);
  for (u32 version : {6u, 4u}) {
    SCOPED_TRACE(version);
    const ALG_CONVERSION_RECORD* record = RecordFor(sheet.description, version);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->upToVersion, 6u);
    const std::vector<s16> values = Converted(sheet.description, stored, record);
    ASSERT_EQ(values.size(), rows);
    for (u32 i = 0; i < rows; ++i) {
      const bool placeholder = (sheet.description->parameterTable[i].flags & PARAMETER_FLAG_PLACEHOLDER) != 0;
      // Row 22 and placeholder rows come back 0, and every other row keeps its stored value.
      const s16 expected = i == 22 || placeholder ? 0 : stored[i];
      EXPECT_EQ(values[i], expected) << "row " << i;
    }
  }
  EXPECT_EQ(RecordFor(sheet.description, 7), nullptr);

  LoadedModule tetra("TetraSheet");
  ASSERT_NE(tetra.description, nullptr);
  EXPECT_EQ(RecordFor(tetra.description, 6), nullptr);
  // TetraSheet has no record for version 6, and converting with a null record must return the list
  // unchanged.
  EXPECT_EQ(Converted(tetra.description, stored, nullptr), stored);
}

}  // namespace
