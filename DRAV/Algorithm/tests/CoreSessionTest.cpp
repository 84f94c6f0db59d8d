// Sessions on a started core with a test plug-in: a session's close puts a machine running
// a session register back on the first factory program and backs up one that keeps a
// factory program; a session opened again loads each machine's program from the session's
// own registers and backs it up; a machine that played in a session is the user's again
// after it.
#include <cmath>
#include <filesystem>

#include "DRAV/Algorithm/tests/StartedCoreCommands.h"
#include "DRAV/Algorithm/tests/TestPluginFolder.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/interface/AutomationCommands.h"
#include "DRAV/interface/PartitionCommands.h"
#include "DRAV/interface/UnitCommands.h"
#include "DRAV/interface/cParameterCommand.h"
#include "platform/enums/Errval.h"

namespace {

namespace fs = std::filesystem;

// Where machine 0's input channel 0 sits, as its two mixer cells show it.
enum class PAN { LEFT, CENTRE, RIGHT, OTHER };

class CoreSessionTest : public DRAVTest {
 protected:
  void SetUp() override {
    DRAVTest::SetUp();
    mPlugins = std::make_unique<TestPluginFolder>(mRoot);
    mPlugins->Add("plugin_0107", "a.so");
  }
  void TearDown() override {
    DRAVTest::TearDown();
    mPlugins.reset();
  }

  // A core after its power-up restore (the partition group chosen later is stored), unit 0
  // split into four stereo machines.
  cDRAV* Start() {
    cDRAV* drav = MakeCore(1);
    EXPECT_EQ(drav->Startup(), 0);
    EXPECT_EQ(drav->RestorePowerupState(), 0);
    EXPECT_TRUE(SplitIntoStereoMachines(drav));
    mDatabase = drav->GetSystemDatabase();
    mTag = mDatabase->CurrentPartitionTag(0, 0);
    return drav;
  }

  // The first factory program (0, 1): the plug-in with channel 0 panned right. A first core
  // saves it as a user register; the file moves into factory bank 0 and everything else
  // that core wrote is removed.
  void WriteFactoryProgram() {
    cDRAV* drav = Start();
    ASSERT_EQ(Load(drav, 0x107), 0);
    ASSERT_EQ(Pan(drav, 100), 0);
    ASSERT_TRUE(Eventually([&] { return Channel0() == PAN::RIGHT; }));
    cSaveProgramCommand save(0, mTag, 2048, 1, "Factory", "first", REGISTER_USER, true);
    ASSERT_EQ(Send(drav, &save), 0);
    drav->DeleteDRAV();
    mCard.reset();
    const fs::path saved = mRoot + "/F/Orvex/DriveD/UserPresets/000.bnk/001.pre";
    ASSERT_TRUE(fs::exists(saved));
    const fs::path factory = mRoot + "/D/Orvex/FactoryPresets/Stereo/000.bnk";
    fs::create_directories(factory);
    fs::copy_file(saved, factory / "001.pre");
    fs::remove_all(mRoot + "/F/Orvex");
  }

  ERRVAL Load(cDRAV* drav, u32 algorithm) {
    cLoadRawAlgorithmCommand load(0, mTag, algorithm);
    return Send(drav, &load);
  }
  ERRVAL SaveRegister(cDRAV* drav, USER_REGISTER_TYPE registers) {
    cSaveProgramCommand save(0, mTag, 2048, 3, "Room", "test", registers, true);
    return Send(drav, &save);
  }
  ERRVAL Pan(cDRAV* drav, s16 position) {
    // Input-shell parameter 1: channel 0's position (0 left, 100 right).
    cParameterCommand set(CMD_SET_PARAMETER_VALUE, TARGET_INPUT_SHELL, 0, mTag, MATCH_ANY_TAG,
                          MATCH_ANY_TAG, 0, 1, position, 0);
    return Send(drav, &set);
  }
  PAN Channel0() const {
    const double left = mCard->MixerCoefficient(0, 0, 0, 0);
    const double right = mCard->MixerCoefficient(0, 0, 0, 1);
    if (std::abs(left - 1.0) < 1e-9 && std::abs(right) < 1e-9) return PAN::LEFT;
    if (std::abs(left) < 1e-9 && std::abs(right - 1.0) < 1e-9) return PAN::RIGHT;
    if (left > 0.1 && std::abs(left - right) < 1e-9) return PAN::CENTRE;
    return PAN::OTHER;
  }
  bool Runs(s32 bank, s32 program) {
    return mDatabase->CurrentAlgorithmID(0, 0) == 0x107 && mDatabase->CurrentBank(0, 0) == bank &&
           mDatabase->CurrentPreset(0, 0) == program;
  }

  // The session commands complete at once; each waits for the state its work ends in.
  ::testing::AssertionResult CreateSession(cDRAV* drav) {
    cAutomationCreateSessionCommand create;
    if (Send(drav, &create) != 0) return ::testing::AssertionFailure() << "create refused";
    if (!Eventually([&] { return drav->IsAutomationActive(); }))
      return ::testing::AssertionFailure() << ReadLog();
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult SaveSession(cDRAV* drav) {
    cAutomationSaveSessionCommand save(1, 2, "Reel", "Notes");
    if (Send(drav, &save) != 0) return ::testing::AssertionFailure() << "save refused";
    if (!Eventually([&] { return mDatabase->CurrentSessionBank() == 1; }))
      return ::testing::AssertionFailure() << ReadLog();
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult ExitSession(cDRAV* drav) {
    cAutomationExitSessionCommand exit;
    if (Send(drav, &exit) != 0) return ::testing::AssertionFailure() << "exit refused";
    if (!Eventually([&] { return !drav->IsAutomationActive(); }))
      return ::testing::AssertionFailure() << ReadLog();
    return ::testing::AssertionSuccess();
  }
  // Open ends by telling every partition; commands sent after its log line reach the
  // partition after that message.
  ::testing::AssertionResult OpenSession(cDRAV* drav) {
    cAutomationOpenSessionCommand open(1, 2);
    if (Send(drav, &open) != 0) return ::testing::AssertionFailure() << "open refused";
    if (!Eventually([&] { return ReadLog().find("Session opened.\n") != std::string::npos; }))
      return ::testing::AssertionFailure() << ReadLog();
    return ::testing::AssertionSuccess();
  }

  std::string BackupFile() const {
    return mRoot + "/F/Orvex/DriveD/UserPresets/BCK0000_0000_S_00.pre";
  }

  std::unique_ptr<TestPluginFolder> mPlugins;
  cDRAVinternalSystemDatabase* mDatabase = nullptr;
  u32 mTag = 0;
};

// The user register (2048, 3) holds the channel left, the session's copy of it centred.
// Leaving the session loads the first factory program (right); opening the session again
// loads the session's register and backs it up: after the channel is moved, a load from
// the backup centres it again.
TEST_F(CoreSessionTest, AnOpenedSessionLoadsItsOwnRegistersAndBacksThemUp) {
  ASSERT_NO_FATAL_FAILURE(WriteFactoryProgram());
  cDRAV* drav = Start();
  ASSERT_EQ(Load(drav, 0x107), 0);
  ASSERT_EQ(Pan(drav, 0), 0);
  ASSERT_TRUE(Eventually([&] { return Channel0() == PAN::LEFT; }));
  ASSERT_EQ(SaveRegister(drav, REGISTER_USER), 0);

  ASSERT_TRUE(CreateSession(drav));
  ASSERT_EQ(Pan(drav, 50), 0);
  ASSERT_TRUE(Eventually([&] { return Channel0() == PAN::CENTRE; }));
  ASSERT_EQ(SaveRegister(drav, REGISTER_CURRENT_SET), 0) << "saved into the session's registers";
  ASSERT_TRUE(SaveSession(drav));
  ASSERT_TRUE(ExitSession(drav));
  EXPECT_TRUE(Eventually([&] { return Runs(0, 1) && Channel0() == PAN::RIGHT; }))
      << "a session register does not outlive the session";

  fs::remove(BackupFile());
  ASSERT_TRUE(OpenSession(drav));
  mTag = mDatabase->CurrentPartitionTag(0, 0);  // the open partitioned the card again
  EXPECT_TRUE(Runs(2048, 3)) << ReadLog();
  EXPECT_TRUE(Eventually([&] { return Channel0() == PAN::CENTRE; }))
      << "loaded from the session's registers, not the user's";
  ASSERT_EQ(Pan(drav, 0), 0);
  ASSERT_TRUE(Eventually([&] { return Channel0() == PAN::LEFT; }));
  ASSERT_TRUE(fs::exists(BackupFile())) << ReadLog();
  cLoadProgramCommand fromBackup(0, mTag, 2048, 3, REGISTER_CURRENT_SET);
  fromBackup.fromBackup = 1;
  ASSERT_EQ(Send(drav, &fromBackup), 0);
  EXPECT_TRUE(Eventually([&] { return Channel0() == PAN::CENTRE; })) << "the backup holds the opened program";
}

// A machine on a factory program when its session closes keeps that program, and it is
// backed up once the session is over: the machine's backup was written before the session
// and nothing changed during it, so only the close asks for the new one.
TEST_F(CoreSessionTest, AClosedSessionBacksUpTheFactoryProgramItsMachineKept) {
  ASSERT_NO_FATAL_FAILURE(WriteFactoryProgram());
  cDRAV* drav = Start();
  cLoadProgramCommand factory(0, mTag, 0, 1, REGISTER_CURRENT_SET);
  ASSERT_EQ(Send(drav, &factory), 0);
  ASSERT_TRUE(Eventually([&] { return Channel0() == PAN::RIGHT && fs::exists(BackupFile()); }));

  ASSERT_TRUE(CreateSession(drav));
  fs::remove(BackupFile());
  ASSERT_TRUE(ExitSession(drav));
  EXPECT_TRUE(Eventually([&] { return fs::exists(BackupFile()); })) << ReadLog();
  EXPECT_TRUE(Runs(0, 1));
  EXPECT_EQ(Channel0(), PAN::RIGHT);
}

// A machine that played its automation in a session: after the exit it takes the user's
// mute and program load again, and the next open restores its program.
TEST_F(CoreSessionTest, AMachineThatPlayedInASessionIsTheUsersAgainAfterItAndIsRestoredAtTheOpen) {
  ASSERT_NO_FATAL_FAILURE(WriteFactoryProgram());
  cDRAV* drav = Start();
  cLoadProgramCommand factory(0, mTag, 0, 1, REGISTER_CURRENT_SET);
  ASSERT_EQ(Send(drav, &factory), 0);
  ASSERT_TRUE(CreateSession(drav));
  cSetAutomationMasterStateCommand read(AUTOMATION_READ);
  ASSERT_EQ(Send(drav, &read), 0);
  cSetAutomationPartitionState played(0, 0, PARTITION_AUTOMATION_READ);
  ASSERT_EQ(Send(drav, &played), 0);
  auto mute = [&] {
    cSetPartitionMuteCommand command(0, mTag, false);
    return Send(drav, &command);
  };
  ASSERT_TRUE(Eventually([&] { return mute() == ERRVAL_AUTOMATION_DRIVEN; })) << "playback drives the machine";
  ASSERT_TRUE(SaveSession(drav));
  ASSERT_TRUE(ExitSession(drav));

  EXPECT_EQ(mute(), 0);
  ASSERT_EQ(Send(drav, &factory), 0);
  ASSERT_TRUE(OpenSession(drav));
  EXPECT_TRUE(Runs(0, 1)) << ReadLog();
}

}  // namespace
