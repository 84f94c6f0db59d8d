// Start-up of the library: folders, progress, start-up clean-ups and the floppy thread.
#include "DRAV/Presets/tests/PresetTestSupport.h"
#include "platform/enums/Errval.h"

TEST_F(PresetLibraryTest, StartupMakesEveryBankAndReportsProgress) {
  ASSERT_EQ(Start(), 0);
  // Start-up progress is reported to the owner as these three values, in this order.
  EXPECT_EQ(mOwner.leds, (std::vector<u8>{5, 6, 7}));
  EXPECT_EQ(mOwner.bootPartition, 'D');
  u32 folders = 0;
  for (const char* parent : {"D/Orvex/FactoryPresets/Stereo", "D/Orvex/FactoryPresets/5Chan",
                             "D/Orvex/FactoryPresets/8Chan", "F/Orvex/DriveD/UserPresets",
                             "F/Orvex/DriveD/Auto/Temp"}) {
    for (const auto& entry : std::filesystem::directory_iterator(Host(parent)))
      if (entry.is_directory()) ++folders;
  }
  // The bank folders of the five parents together; UserBank(99) and X009 below are checked to
  // exist with their Bank.inf.
  EXPECT_EQ(folders, 20u + 23u + 1u + 100u + 10u + 100u);
  EXPECT_TRUE(Exists(UserBank(99) + "/Bank.inf"));
  EXPECT_TRUE(Exists(UserPresets() + "/X009.bnk/Bank.inf"));
  // Session registers are cleared and not loaded: no Bank.inf.
  EXPECT_FALSE(Exists(SessionBank(0) + "/Bank.inf"));
  // Written at start-up. The batch below feeds this file to the format command as input and sends
  // its output to FormatResult.txt.
  EXPECT_EQ(ReadBytes(Host("F/Orvex/Temp/FormatFloppy.txt")),
            (std::vector<u8>{'\n', '\n', 'T', 'e', 'r', 'v', 'o', 'x', 'a', '\n', 'N', '\n'}));
  const std::vector<u8> batch = ReadBytes(Host("F/Orvex/Temp/FormatFloppy.bat"));
  EXPECT_EQ(std::string(batch.begin(), batch.end()),
            "Format A: < F:\\Orvex\\Temp\\FormatFloppy.txt > F:\\Orvex\\Temp\\FormatResult.txt\n");
  // The floppy thread runs: a queued job is done before it ends.
  EXPECT_EQ(mLibrary->RequestFloppyLoad(), 0);
  mLibrary->Stop();
  // A second Stop, after the thread has ended, must be harmless.
  mLibrary->Stop();
}

TEST_F(PresetLibraryTest, TemporaryProgramsSurviveOnlyWithAValidConfig) {
  ASSERT_EQ(Start(), 0);
  auto state = std::make_unique<SYSTEM_STATE>();
  SetSystemStateDefaults(state.get());
  ASSERT_EQ(mLibrary->WriteSystemConfig(state.get()), 0);
  // With a valid System.cfg written, the restart keeps this well-formed temporary program and
  // removes the three-byte BAK01 file and the session register's program.
  WriteBytes(UserPresets() + "/CMP01.pre", ProgramFile(ProgramPlan{}));
  WriteBytes(UserPresets() + "/BAK01.pre", {1, 2, 3});
  WriteBytes(SessionBank(4) + "/002.pre", ProgramFile(ProgramPlan{}));
  ASSERT_EQ(Start(), 0);
  EXPECT_TRUE(Exists(UserPresets() + "/CMP01.pre"));
  EXPECT_FALSE(Exists(UserPresets() + "/BAK01.pre"));
  EXPECT_FALSE(Exists(SessionBank(4) + "/002.pre"));

  // Without the config, the same restart removes the temporary program too.
  std::filesystem::remove(UserPresets() + "/System.cfg");
  ASSERT_EQ(Start(), 0);
  EXPECT_FALSE(Exists(UserPresets() + "/CMP01.pre"));
}

TEST_F(PresetLibraryTest, RegisterSetsCopyAndReload) {
  ASSERT_EQ(Start(), 0);
  // Register 1 is the user set; bank 2052 is user bank folder 004.
  ASSERT_EQ(Store(2052, 5, "User", 1, 1), 0);
  ASSERT_EQ(mLibrary->NameBank(2052, "Mine", 1), 0);
  ASSERT_EQ(mLibrary->CopyUserRegistersToSession(), 0);
  // From here, register 0 reads the session copies, so SessionBank(4) holds the copied program.
  mLibrary->UseSessionRegisters(true);
  PresetInfoStructure info{};
  EXPECT_TRUE(mLibrary->GetPresetInfo(2052, 5, 0, 0, &info));
  EXPECT_TRUE(Exists(SessionBank(4) + "/005.pre"));
  std::filesystem::remove(SessionBank(4) + "/005.pre");
  // Reloading reads the session registers from disk again, so the removed file is no longer listed
  // while the bank name stays.
  EXPECT_EQ(mLibrary->ReloadSessionRegisters(), 0);
  EXPECT_FALSE(mLibrary->GetPresetInfo(2052, 5, 0, 0, &info));
  BankDataStructure data;
  ASSERT_EQ(mLibrary->GetBankData(2052, &data, 0, 0), 0);
  EXPECT_STREQ(data.name, "Mine");
  EXPECT_EQ(mLibrary->ClearSessionRegisters(), 0);
  EXPECT_FALSE(Exists(SessionBank(4) + "/Bank.inf"));
}
