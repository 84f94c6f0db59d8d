// The bank commands of a started core, sent by a user interface.
#include "DRAV/Presets/tests/PresetTestSupport.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/System/tests/RecordingUserInterface.h"
#include "platform/enums/Errval.h"

namespace {
// Creates the parent folders first because the stream does not make them, then writes the bytes in
// binary, truncating any file already at the path.
void WriteFixture(const std::string& path, const std::vector<u8>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

TEST_F(DRAVTest, AStartedCoreAnswersTheBankCommands) {
  // A factory program of this system partition and a user register.
  ProgramPlan factory;
  factory.name = "Cathedral";
  // Program 3 of Stereo bank folder 002 is what GetBankData for bank 2 in the stereo partition
  // reports below as presets[3].
  WriteFixture(mRoot + "/D/Orvex/FactoryPresets/Stereo/002.bnk/003.pre", ProgramFile(factory));
  // User bank folder 001 is bank 2049, so this fills program 5 of bank 2049, which the first
  // DeleteProgram below removes.
  WriteFixture(mRoot + "/F/Orvex/DriveD/UserPresets/001.bnk/005.pre", ProgramFile(ProgramPlan{}));
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(drav->Startup(), 0);
  u32 folders = 0;
  for (const char* parent : {"/D/Orvex/FactoryPresets/Stereo", "/D/Orvex/FactoryPresets/5Chan",
                             "/D/Orvex/FactoryPresets/8Chan", "/F/Orvex/DriveD/UserPresets",
                             "/F/Orvex/DriveD/Auto/Temp"}) {
    for (const auto& entry : std::filesystem::directory_iterator(mRoot + parent))
      if (entry.is_directory()) ++folders;
  }
  // Same total as the start-up test, 20+23+1+100+10+100, so the two pre-made bank folders add no
  // extra folders.
  EXPECT_EQ(folders, 254u);

  cRecordingUserInterface ui(drav);
  ASSERT_TRUE(ui.ConnectToCommandProcessor());
  BankDataStructure data;
  ASSERT_EQ(ui.GetBankData(2, &data, PARTITION_TYPE_STEREO, REGISTER_CURRENT_SET), 0);
  EXPECT_STREQ(data.name, "Preset Bank 3");
  EXPECT_EQ(data.presets[3].valid, 1);
  EXPECT_STREQ(data.presets[3].info.name, "Cathedral");
  // The same bank index in the five-channel partition has no program 3, because the fixture went
  // into Stereo only.
  ASSERT_EQ(ui.GetBankData(2, &data, PARTITION_TYPE_FIVE_CHANNEL, REGISTER_CURRENT_SET), 0);
  EXPECT_EQ(data.presets[3].valid, 0);

  EXPECT_EQ(ui.NameBank(2049, "Strings", REGISTER_USER), 0);
  EXPECT_EQ(ui.CommentBank(2049, "Warm", REGISTER_USER), 0);
  // Factory bank 2 has no user register to name, and a null name below is refused as out of range
  // rather than not found.
  EXPECT_EQ(ui.NameBank(2, "Factory", REGISTER_USER), ERRVAL_NOT_FOUND);
  EXPECT_EQ(ui.NameBank(2049, nullptr, REGISTER_USER), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(ui.CopyBank(2, 2050, PARTITION_TYPE_STEREO, REGISTER_CURRENT_SET, REGISTER_USER), 0);
  ASSERT_EQ(ui.GetBankData(2050, &data, PARTITION_TYPE_STEREO, REGISTER_USER), 0);
  EXPECT_STREQ(data.name, "Preset Bank 3");
  EXPECT_EQ(data.presets[3].valid, 1);
  EXPECT_EQ(ui.DeleteProgram(2049, 5, REGISTER_USER, false), 0);
  // The slot is already empty, so the second delete finds nothing.
  EXPECT_EQ(ui.DeleteProgram(2049, 5, REGISTER_USER, false), ERRVAL_NOT_FOUND);
  EXPECT_EQ(ui.ClearBank(2050, REGISTER_USER), 0);
  // Clearing a factory bank in the user register is refused as out of range, unlike naming it,
  // which gives not found.
  EXPECT_EQ(ui.ClearBank(2, REGISTER_USER), ERRVAL_OUT_OF_RANGE);

  // Only the five commands that changed a user bank notify the interface, in order: name, comment,
  // copy, delete, clear; refusals and GetBankData add no line.
  ASSERT_TRUE(ui.WaitForLines(5));
  EXPECT_EQ(ui.Lines(), (std::vector<std::string>{"bank 2049", "bank 2049", "bank 2050",
                                                  "bank 2049", "bank 2050"}));
  ASSERT_EQ(ui.GetBankData(2049, &data, PARTITION_TYPE_STEREO, REGISTER_USER), 0);
  EXPECT_STREQ(data.name, "Strings");
  EXPECT_STREQ(data.comment, "Warm");
  EXPECT_EQ(data.presets[5].valid, 0);
}

TEST_F(DRAVTest, AStartedCoreFormatsAFloppyAndMovesTheFloppyBanksThroughIt) {
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(drav->Startup(), 0);
  // Written after start-up into floppy bank X004, slot 7, so the flush has one program to carry.
  WriteFixture(mRoot + "/F/Orvex/DriveD/UserPresets/X004.bnk/007.pre", ProgramFile(ProgramPlan{}));
  // A stray file on the disk, which the format must remove.
  WriteFixture(mRoot + "/A/old.txt", {1});
  cRecordingUserInterface ui(drav);
  ASSERT_TRUE(ui.ConnectToCommandProcessor());
  ASSERT_EQ(ui.FormatFloppy(), 0);
  ASSERT_TRUE(ui.WaitForLines(2));
  // The format reports once when it begins and once with its result 0.
  EXPECT_EQ(ui.Lines(), (std::vector<std::string>{"format 29", "format 0"}));
  EXPECT_FALSE(std::filesystem::exists(mRoot + "/A/old.txt"));

  ASSERT_EQ(ui.FlushFloppy(), 0);
  // Lines accumulate: 2 from the format, the flush's first report, 10 floppy banks and its result
  // make 14.
  ASSERT_TRUE(ui.WaitForLines(14));
  std::vector<std::string> expected = {"format 29", "format 0", "flush 30"};
  for (u32 bank = 0; bank < 10; ++bank) expected.push_back("floppy bank " + std::to_string(bank));
  expected.push_back("flush 0");
  EXPECT_EQ(ui.Lines(), expected);
  // Floppy bank X004 lands on the disk as 004.bnk, without the X.
  EXPECT_TRUE(std::filesystem::exists(mRoot + "/A/004.bnk/007.pre"));

  // Removing the local copy proves that the program seen after the load came from the disk.
  std::filesystem::remove(mRoot + "/F/Orvex/DriveD/UserPresets/X004.bnk/007.pre");
  ASSERT_EQ(ui.LoadFloppy(), 0);
  // 14 earlier lines, plus 1 load report, 10 floppy banks, 10 bank changes and the result, make
  // 36.
  ASSERT_TRUE(ui.WaitForLines(36));
  expected.push_back("load 32");
  for (u32 bank = 0; bank < 10; ++bank) expected.push_back("floppy bank " + std::to_string(bank));
  // The floppy banks are numbered from 8192, so X000 to X009 are banks 8192 to 8201.
  for (u32 bank = 8192; bank < 8202; ++bank) expected.push_back("bank " + std::to_string(bank));
  expected.push_back("load 0");
  EXPECT_EQ(ui.Lines(), expected);
  BankDataStructure data;
  // 8196 is 8192 + 4, the bank of X004.
  ASSERT_EQ(ui.GetBankData(8196, &data, PARTITION_TYPE_STEREO, REGISTER_CURRENT_SET), 0);
  EXPECT_EQ(data.presets[7].valid, 1);
}
