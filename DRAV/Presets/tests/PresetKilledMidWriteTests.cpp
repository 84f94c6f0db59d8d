// A process killed while it writes one of the preset library's stored files: after a
// restart the library reads the file as it was before the write.
#include "DRAV/Presets/tests/PresetTestSupport.h"
#include "platform/enums/Errval.h"
#include "platform/os/tests/KilledMidWrite.h"

namespace {

using PresetKilledMidWriteTest = PresetLibraryTest;

TEST_F(PresetKilledMidWriteTest, ABankCommentLeavesTheNameAndCommentBefore) {
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(mLibrary->NameBank(2050, "Strings", 1), 0);
  ASSERT_EQ(mLibrary->CommentBank(2050, "Quartet", 1), 0);
  ExpectKilledMidWrite("002.bnk\\Bank.inf", [&] { mLibrary->CommentBank(2050, "Brass", 1); });
  ASSERT_EQ(Start(), 0);
  BankDataStructure data;
  ASSERT_EQ(mLibrary->GetBankData(2050, &data, 0, 1), 0);
  EXPECT_STREQ(data.name, "Strings");
  EXPECT_STREQ(data.comment, "Quartet");
  EXPECT_FALSE(Exists(UserBank(2) + "/Bank.inf.damaged"));
  EXPECT_FALSE(Exists(UserBank(2) + "/Bank.inf.new"));  // the killed write's leftover went at the start
}

TEST_F(PresetKilledMidWriteTest, AStoreOverARegisterLeavesTheProgramBefore) {
  // Killed while the previous program is parked, and while the new one is written.
  for (const char* file : {"Doomed.pre", "001.pre"}) {
    SCOPED_TRACE(file);
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(Store(2048, 1, "Old", 0x11), 0);
    const std::vector<u8> old = ReadBytes(UserBank(0) + "/001.pre");
    ExpectKilledMidWrite(std::string("000.bnk\\") + file, [&] { Store(2048, 1, "New", 0x22); });
    ASSERT_EQ(Start(), 0);
    PresetInfoStructure info{};
    ASSERT_TRUE(mLibrary->GetPresetInfo(2048, 1, 0, 1, &info));
    EXPECT_STREQ(info.info.name, "Old");
    cCorvathFileStruct read;
    ASSERT_EQ(mLibrary->ReadProgram(2048, 1, 1, &read, 0), 0);
    u8 first = 0;
    ASSERT_EQ(read.Read(&first, 1), 0);
    EXPECT_EQ(first, 0x11);
    EXPECT_EQ(ReadBytes(UserBank(0) + "/001.pre"), old);
    // The killed write's leftovers went at the start, though no store into the slot followed.
    for (const char* left : {"001.pre.new", "Doomed.pre.new"}) EXPECT_FALSE(Exists(UserBank(0) + "/" + left)) << left;
    // The next store puts the new program in its place.
    ASSERT_EQ(Store(2048, 1, "New", 0x22), 0);
    ASSERT_TRUE(mLibrary->GetPresetInfo(2048, 1, 0, 1, &info));
    EXPECT_STREQ(info.info.name, "New");
    EXPECT_FALSE(Exists(UserBank(0) + "/Doomed.pre"));
  }
}

TEST_F(PresetKilledMidWriteTest, ASystemConfigWriteLeavesTheStateBefore) {
  ASSERT_EQ(Start(), 0);
  auto state = WriteMutedState();
  state->systemMute = 0;
  ExpectKilledMidWrite("UserPresets\\System.cfg", [&] { mLibrary->WriteSystemConfig(state.get()); });
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(mLibrary->VerifySystemConfig(), 0);
  auto read = std::make_unique<SYSTEM_STATE>();
  ASSERT_EQ(mLibrary->ReadSystemConfig(read.get()), 0);
  EXPECT_EQ(read->systemMute, 1);
}

}  // namespace
