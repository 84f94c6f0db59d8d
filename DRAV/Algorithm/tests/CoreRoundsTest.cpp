// A started core with a test plug-in: a machine's parameter changes reach the card, its
// program is backed up three seconds after the last change and a load from backup takes it
// after a restart, and the automation engine's MIDI requests mute it and load programs.
#include <cmath>

#include "DRAV/Algorithm/tests/StartedCoreCommands.h"
#include "DRAV/Algorithm/tests/TestPluginFolder.h"
#include "DRAV/Automation/cMidiMirror.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/interface/PartitionCommands.h"
#include "DRAV/interface/SystemCommands.h"
#include "DRAV/interface/UnitCommands.h"
#include "DRAV/interface/cParameterCommand.h"
#include "platform/enums/Errval.h"

namespace {

// A clock the test moves; it starts where the real one is.
std::atomic<u32> gTick{0};
u32 TestTick() { return gTick.load(); }

class CoreRoundsTest : public DRAVTest {
 protected:
  void TearDown() override {
    DRAVTest::TearDown();
    OsSetTickSource(nullptr);
  }

  // A started core whose unit 0 holds four stereo machines, machine 0 running the plug-in.
  cDRAV* StartWithAlgorithm() {
    cDRAV* drav = MakeCore(1);
    EXPECT_EQ(drav->Startup(), 0);
    EXPECT_TRUE(SplitIntoStereoMachines(drav));
    cDRAVinternalSystemDatabase* database = drav->GetSystemDatabase();
    mTag = database->CurrentPartitionTag(0, 0);
    cLoadRawAlgorithmCommand load(0, mTag, 0x107);
    EXPECT_EQ(Send(drav, &load), 0);
    // An algorithm without a program is listed as its number within the machine's type.
    mAlgorithmNumber = static_cast<u32>(database->CurrentPreset(0, 0));
    return drav;
  }
  // Machine 0's input channel 0 on the card's mixer: left and right.
  std::vector<double> Channel0() const {
    return {mCard->MixerCoefficient(0, 0, 0, 0), mCard->MixerCoefficient(0, 0, 0, 1)};
  }
  ERRVAL Pan(cDRAV* drav, s16 position) {
    // Input-shell parameter 1: channel 0's position (0 left, 100 right).
    cParameterCommand set(CMD_SET_PARAMETER_VALUE, TARGET_INPUT_SHELL, 0, mTag, MATCH_ANY_TAG,
                          MATCH_ANY_TAG, 0, 1, position, 0);
    return Send(drav, &set);
  }
  std::string BackupFile() const {
    return mRoot + "/F/Orvex/DriveD/UserPresets/BCK0000_0000_S_00.pre";
  }

  u32 mTag = 0;
  u32 mAlgorithmNumber = 0;
};

TEST_F(CoreRoundsTest, AChangeReachesTheCardAndItsBackupSurvivesARestart) {
  TestPluginFolder plugins(mRoot);
  plugins.Add("plugin_0107", "a.so");
  cDRAV* drav = StartWithAlgorithm();
  ASSERT_TRUE(Eventually([&] { return Channel0() == std::vector<double>{1.0, 0.0}; }));

  gTick = OsTickCount();
  OsSetTickSource(TestTick);
  ASSERT_EQ(Pan(drav, 100), 0);
  ASSERT_TRUE(Eventually([&] {
    const std::vector<double> cells = Channel0();
    return std::abs(cells[0]) < 1e-9 && std::abs(cells[1] - 1.0) < 1e-9;
  }));
  // A backup of the load itself may have been written before the clock stopped; the pass
  // that sent the pan has set the change time, so the next backup holds the pan.
  std::filesystem::remove(BackupFile());
  gTick += 3000;
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(BackupFile()); }));
  OsSetTickSource(nullptr);
  // Temporary programs outlive a restart beside a valid System.cfg.
  ASSERT_EQ(drav->GetPresetLibrary()->WriteSystemConfig(drav->GetSystemState()), 0);

  drav->DeleteDRAV();
  mCard.reset();
  drav = MakeCore(1);
  ASSERT_EQ(drav->Startup(), 0);
  ASSERT_TRUE(SplitIntoStereoMachines(drav));
  cDRAVinternalSystemDatabase* database = drav->GetSystemDatabase();
  mTag = database->CurrentPartitionTag(0, 0);
  cLoadProgramCommand fromBackup(0, mTag, PROGRAM_FAMILY_NONE, mAlgorithmNumber, REGISTER_CURRENT_SET);
  fromBackup.fromBackup = 1;
  ASSERT_EQ(Send(drav, &fromBackup), 0);
  EXPECT_EQ(database->CurrentAlgorithmID(0, 0), 0x107);
  EXPECT_TRUE(Eventually([&] {
    const std::vector<double> cells = Channel0();
    return std::abs(cells[0]) < 1e-9 && std::abs(cells[1] - 1.0) < 1e-9;
  })) << "the backup holds the panned channel";
}

TEST_F(CoreRoundsTest, MidiRequestsMuteTheMachineAndLoadAProgram) {
  TestPluginFolder plugins(mRoot);
  plugins.Add("plugin_0107", "a.so");
  cDRAV* drav = StartWithAlgorithm();
  cDRAVinternalSystemDatabase* database = drav->GetSystemDatabase();
  for (u32 program : {3u, 4u}) {
    cSaveProgramCommand save(0, mTag, 2048, program, "Room", "test", REGISTER_USER, true);
    ASSERT_EQ(Send(drav, &save), 0);
  }
  ASSERT_EQ(database->CurrentPreset(0, 0), 4);
  constexpr u32 kChannel = 4;  // unit 0, machine 0
  cAutomationEngine* automation = drav->GetAutomation();
  automation->ControlChange(kChannel, cMidiMirror::kControllerMute, 127);
  EXPECT_TRUE(Eventually([&] { return database->GetPartitionMute(0, 0); }));
  automation->ControlChange(kChannel, cMidiMirror::kControllerMute, 0);
  EXPECT_TRUE(Eventually([&] { return !database->GetPartitionMute(0, 0); }));
  automation->ProgramChange(kChannel, 2048, 2);  // MIDI program 2 is program 3
  EXPECT_TRUE(Eventually([&] { return database->CurrentBank(0, 0) == 2048 && database->CurrentPreset(0, 0) == 3; }));
  // Many requests at once end in the last one, without a deadlock.
  for (u32 i = 0; i < 50; ++i) {
    automation->ControlChange(kChannel, cMidiMirror::kControllerMute, i % 2 == 0 ? 127 : 0);
    automation->ProgramChange(kChannel, 2048, 2);
  }
  automation->ControlChange(kChannel, cMidiMirror::kControllerMute, 127);
  EXPECT_TRUE(Eventually([&] { return database->GetPartitionMute(0, 0); }));
  cLoadRawAlgorithmCommand load(0, mTag, 0x107);
  EXPECT_EQ(Send(drav, &load), 0) << "the machine still answers commands";
}

}  // namespace
