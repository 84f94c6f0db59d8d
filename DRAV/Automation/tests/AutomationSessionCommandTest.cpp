// Sessions created, opened, saved and exited through the engine's commands, against twelve
// machines on a temporary root and a session library that keeps the sessions' settings in
// memory and their machine files in real session folders.
#include "DRAV/Automation/tests/AutomationCommandFixture.h"
#include "DRAV/Automation/tests/SessionLibraryDouble.h"
#include "DRAV/Partition/iPartitionLoader.h"

#include <fstream>
#include <iterator>

namespace {
using Steps = std::vector<std::string>;

class AutomationSessionCommandTest : public AutomationCommandFixture {
 protected:
  void SetUp() override {
    Start(false);
    // The folder for bank 1, session 2 exists before any save. Opening that slot before it is
    // saved still gives ERRVAL_INVALID_SESSION, so the folder alone does not make a session.
    std::filesystem::create_directories(mRoot + "/F/Orvex/DriveC/Auto/Session_1.bnk/002.sess");
    // Given the Auto folder, in drive form, under which the session folder above was made.
    mLibrary = std::make_unique<cSessionLibraryDouble>(mCore, *mEngine.GetMachineSet(),
                                                       "F:\\Orvex\\DriveC\\Auto");
    mEngine.SetSessionLibrary(mLibrary.get());
    // Cleared after Start and after the library is attached, so each test's step list begins with
    // its own commands.
    mCore.steps.clear();
  }
  void TearDown() override {
    // The engine stops before the library is detached. mLibrary itself lives until the fixture is
    // destroyed.
    mEngine.Stop();
    mEngine.SetSessionLibrary(nullptr);
  }
  // Reads a machine's whole file: unit 0, partition 1 gives Temp/Prog_00_01.mvx. A missing file
  // yields an empty vector, which the exit check relies on.
  std::vector<u8> MachineFile(u32 unit, u32 partition) {
    char name[64];
    std::snprintf(name, sizeof name, "/F/Orvex/DriveC/Auto/Temp/Prog_%02u_%02u.mvx", unit, partition);
    std::ifstream in(mRoot + name, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
  }
  // True when the exact type, value and tag triple is among the notices the core holds.
  bool Sent(u32 type, u32 value, u32 tag) {
    const std::vector<CORE_NOTICE> notices = mCore.Notices();
    return std::find(notices.begin(), notices.end(), CORE_NOTICE{type, value, tag}) != notices.end();
  }
  std::string Name() {
    // Zeroed, so the result is an empty string when no session name is written.
    char name[32] = {};
    mCore.Database()->GetCurrentSessionName(name, sizeof name);
    return name;
  }
  // A failed ASSERT here returns only from this helper, so a test calling Create goes on
  // afterwards. Run's 0 means the command was accepted, and Completed's 0 is its completion
  // result.
  void Create() {
    cAutomationCreateSessionCommand create;
    ASSERT_EQ(0, Run(create));
    ASSERT_EQ(0u, Completed());
  }

  std::unique_ptr<cSessionLibraryDouble> mLibrary;
};

// Each rejected command must fail at once with its code and send no notice. The core is cleared
// first so only that command's notices count.
TEST_F(AutomationSessionCommandTest, PreconditionsOfTheSessionCommands) {
  cAutomationExitSessionCommand exitSession;
  cAutomationSaveSessionCommand save(1, 2, "n", "m");
  cAutomationOpenSessionCommand neverSaved(1, 2);
  cAutomationOpenSessionCommand slotTen(1, 10);
  struct CASE {
    const char* what;
    cAutomationCommand* command;
    ERRVAL result;
  };
  const CASE cases[] = {
      {"exit outside a session", &exitSession, ERRVAL_NO_SESSION},
      {"save outside a session", &save, ERRVAL_NO_SESSION},
      {"open a slot never saved", &neverSaved, ERRVAL_INVALID_SESSION},
      {"open session 10", &slotTen, ERRVAL_OUT_OF_RANGE},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    mCore.Clear();
    EXPECT_EQ(c.result, Run(*c.command));
    EXPECT_TRUE(mCore.Notices().empty());
  }
  // The floppy jobs: answers and ranges before anything is queued.
  u32 bytes = 0, disks = 0;
  // A null byte answer is rejected as ERRVAL_OUT_OF_RANGE, while bank 10 and session 10 give
  // ERRVAL_NOT_FOUND. None of the three may add a step.
  cAutomationEstimateBackup noAnswer(1, 2, nullptr, &disks);
  cAutomationEstimateBackup bankTen(10, 2, &bytes, &disks);
  cAutomationRequestBackup sessionTen(1, 10);
  cAutomationEstimateBackup estimate(1, 2, &bytes, &disks);
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, Run(noAnswer));
  EXPECT_EQ(ERRVAL_NOT_FOUND, Run(bankTen));
  EXPECT_EQ(ERRVAL_NOT_FOUND, Run(sessionTen));
  EXPECT_TRUE(mCore.Steps().empty());
  EXPECT_EQ(0, Run(estimate));
  // Filled in by the time Run returns.
  EXPECT_EQ(1000u, bytes);

  // With the unit not partitioned, create fails at once as ERRVAL_UNIT_UNCONFIGURED, logs why and
  // sends nothing.
  mCore.partitioned = false;
  cAutomationCreateSessionCommand create;
  EXPECT_EQ(ERRVAL_UNIT_UNCONFIGURED, Run(create));
  EXPECT_NE(std::string::npos, mLog.Logged().find("Failed creating session because of unconfigured unit."));
  EXPECT_TRUE(mCore.Notices().empty());
  mCore.partitioned = true;
  Create();
  // Inside a session, slot 10 is out of range for save, as it is for open outside one.
  cAutomationSaveSessionCommand saveTen(1, 10, nullptr, nullptr);
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, Run(saveTen));
}

// Settings and a recorded machine file made in a new session must come back after exit and open.
TEST_F(AutomationSessionCommandTest, CreateSaveExitAndOpenBringTheSessionBack) {
  Create();
  // Create's own steps, in order, and its notices: automation running to the sender's tag, and the
  // working name to the core's tag.
  EXPECT_EQ((Steps{"NewConfig", "CopyUserRegisters", "RecordFlagOn"}), mCore.Steps());
  EXPECT_TRUE(Sent(RESPONSE_AUTOMATION_RUNNING, 1, kTag));
  EXPECT_TRUE(Sent(RESPONSE_WORKING_SESSION_NAME, 0, CORE_ORIGINATOR_TAG));
  EXPECT_EQ("New Session", Name());
  EXPECT_TRUE(mEngine.IsAutomationActive());
  EXPECT_TRUE(mCore.Database()->CurrentSessionDirty());
  // -1: the new session has no slot until it is saved.
  EXPECT_EQ(-1, mCore.Database()->CurrentSession());

  // The session's settings: rate before offset (the offset is counted in the rate).
  cSetSessionRateCommand rate(TIMECODE_RATE_25);
  cSetSessionOffsetCommand offset(MakeTimecode(1, 0, 0, 0));
  cAutomationSetWorkingSessionName name("Reel 4");
  cAutomationSetWorkingSessionNotes notes("Mix notes");
  // Only partition 1 of unit 0 is set to write, so its machine is the one whose file Prog_00_01
  // gets recorded.
  cSetAutomationPartitionState automated(0, 1, PARTITION_WRITE_PASS);
  cSetAutomationMasterStateCommand write(AUTOMATION_WRITE);
  for (cAutomationCommand* command :
       std::initializer_list<cAutomationCommand*>{&rate, &offset, &name, &notes, &automated, &write})
    ASSERT_EQ(0, Run(*command));
  // A pass: the machine records its partition's values at the start.
  cProgramFileMachineSet& machines = *mEngine.GetMachineSet();
  // Frames 0 and 100, then the master drops to read at 200 and the machines commit, leaving a file
  // for machine (0, 1).
  machines.Frame(0, false);
  machines.Frame(100, true);
  machines.MasterStateChanged(200, AUTOMATION_READ);
  machines.StopAndCommit(200);
  // Kept to compare byte for byte with the file that open restores.
  const std::vector<u8> recorded = MachineFile(0, 1);
  ASSERT_FALSE(recorded.empty());

  // Saved with no name and notes from the sender: the working ones.
  mCore.steps.clear();
  mCore.Clear();
  cAutomationSaveSessionCommand save(1, 2, nullptr, nullptr);
  ASSERT_EQ(0, Run(save));
  EXPECT_EQ(0u, Completed());
  // Save's steps end by reporting bank 1. The session becomes current at bank 1, slot 2 and is no
  // longer dirty.
  EXPECT_EQ((Steps{"SaveRegisters", "SaveConfig", "SaveMachines", "MarkValid", "BankChange 1"}), mCore.Steps());
  EXPECT_EQ(1, mCore.Database()->CurrentSessionBank());
  EXPECT_EQ(2, mCore.Database()->CurrentSession());
  EXPECT_FALSE(mCore.Database()->CurrentSessionDirty());

  // Exit: 30, then automation off; the machines' files are gone.
  mCore.steps.clear();
  mCore.Clear();
  cAutomationExitSessionCommand exitSession;
  ASSERT_EQ(0, Run(exitSession));
  EXPECT_EQ((Steps{"RecordFlagOff", "ClearSessionRegisters", "CurrentProgramsCleared", "WriteSystemConfig",
                   "SessionClosed"}),
            mCore.Steps());
  // The last two notices must be completion 0 and then automation running 0, in that order.
  const std::vector<CORE_NOTICE> exited = mCore.Notices();
  ASSERT_GE(exited.size(), 2u);
  EXPECT_EQ((CORE_NOTICE{RESPONSE_AUTOMATION_COMPLETE, 0, 0}), exited[exited.size() - 2]);
  EXPECT_EQ((CORE_NOTICE{RESPONSE_AUTOMATION_RUNNING, 0, kTag}), exited.back());
  // Exit removes the working machine file, clears the name and leaves the master stopped.
  EXPECT_TRUE(MachineFile(0, 1).empty());
  EXPECT_EQ("", Name());
  EXPECT_EQ(static_cast<u32>(AUTOMATION_STOP), mEngine.GetMasterState());

  // Open: everything as saved.
  mCore.steps.clear();
  mCore.Clear();
  cAutomationOpenSessionCommand open(1, 2);
  ASSERT_EQ(0, Run(open));
  EXPECT_EQ(0u, Completed());
  EXPECT_EQ((Steps{"RestoreRegisters", "ReloadSessionRegisters", "RestoreConfig", "RestoreMachines",
                   "WriteSystemConfig", "RestoreSystem", "SessionOpened", "RecordFlagOn"}),
            mCore.Steps());
  // The restored machine file equals the one recorded before the save.
  EXPECT_EQ(recorded, MachineFile(0, 1));
  EXPECT_EQ("Reel 4", Name());
  EXPECT_EQ(MakeTimecode(1, 0, 0, 0), mCore.Database()->GetSessionOffset());
  EXPECT_EQ(TIMECODE_RATE_25, mCore.Database()->GetSessionRate());
  EXPECT_EQ(static_cast<u32>(AUTOMATION_READ), mEngine.GetMasterState()) << "it was writing when saved";
  // The one automated partition opens reading.
  u32 reading = 0;
  // Only partition (0, 1) was automated, so exactly one read-state notice is expected. Each
  // matching notice adds 1 through the bool.
  for (const CORE_NOTICE& n : mCore.Notices())
    reading += n.type == RESPONSE_PARTITION_AUTOMATION_STATE && n.value == PARTITION_AUTOMATION_READ;
  EXPECT_EQ(1u, reading);
  EXPECT_FALSE(mCore.Database()->CurrentSessionDirty());
  EXPECT_TRUE(mEngine.IsAutomationActive());
}

// A machine runs an algorithm without a program and the factory program it is to load
// cannot be loaded: no session opens, and the log says why instead of "Session Created.".
TEST_F(AutomationSessionCommandTest, AFailedCreateLogsItsFailureAndNotASession) {
  // Program slot 2 of unit 0 becomes an algorithm while loads fail with ERRVAL_LOAD_UNDERWAY.
  // Create is still accepted (Run gives 0) but completes with that error.
  mCore.programs[0][2].family = PROGRAM_FAMILY_ALGORITHM;
  mCore.loadResult = ERRVAL_LOAD_UNDERWAY;
  cAutomationCreateSessionCommand create;
  ASSERT_EQ(0, Run(create));
  EXPECT_EQ(static_cast<u32>(ERRVAL_LOAD_UNDERWAY), Completed());
  EXPECT_FALSE(mEngine.IsAutomationActive());
  std::string logged = mLog.Logged();
  EXPECT_NE(std::string::npos, logged.find("Failed creating session: ERRVAL_LOAD_UNDERWAY::Uptime")) << logged;
  EXPECT_EQ(std::string::npos, logged.find("Session Created.")) << logged;

  // With loads working again, create succeeds and the log gains the success line.
  mCore.loadResult = 0;
  mCore.Clear();
  Create();
  logged = mLog.Logged();
  EXPECT_NE(std::string::npos, logged.find("Session Created.\n")) << logged;

  // Failing with a session open: that session was exited, and the user interfaces hear that
  // automation stopped.
  mCore.loadResult = ERRVAL_LOAD_UNDERWAY;
  mCore.Clear();
  mCore.steps.clear();
  // The same command object runs again, now with a session open.
  ASSERT_EQ(0, Run(create));
  EXPECT_EQ(static_cast<u32>(ERRVAL_LOAD_UNDERWAY), Completed());
  EXPECT_FALSE(mEngine.IsAutomationActive());
  EXPECT_TRUE(Sent(RESPONSE_AUTOMATION_RUNNING, 0, kTag));
  // Besides the exit steps, timecode automation is left off.
  EXPECT_FALSE(mCore.Database()->TimecodeAutomationEnabled());
  const Steps steps = mCore.Steps();
  EXPECT_NE(steps.end(), std::find(steps.begin(), steps.end(), "SessionClosed"));
}

TEST_F(AutomationSessionCommandTest, AFailedOpenLeavesNoSessionOpen) {
  Create();
  // Saved first so that open finds a valid session.
  cAutomationSaveSessionCommand save(1, 2, "Kept", nullptr);
  ASSERT_EQ(0, Run(save));
  // Only the late RestoreSystem step fails. The open must still leave no current session and the
  // engine suspended.
  mCore.failures["RestoreSystem"] = ERRVAL_NO_DSP_CARDS;
  mCore.Clear();
  cAutomationOpenSessionCommand open(1, 2);
  ASSERT_EQ(0, Run(open));
  EXPECT_EQ(static_cast<u32>(ERRVAL_NO_DSP_CARDS), Completed());
  EXPECT_TRUE(Sent(RESPONSE_AUTOMATION_RUNNING, 0, kTag));
  EXPECT_EQ(-1, mCore.Database()->CurrentSession());
  EXPECT_EQ(cAutomationEngine::kModeSuspended, mEngine.GetMode());
  cAutomationExitSessionCommand exitSession;
  EXPECT_EQ(ERRVAL_NO_SESSION, Run(exitSession)) << "no session is open";
}

TEST_F(AutomationSessionCommandTest, ExitReportsTheFirstFailureAndRunsEveryStep) {
  Create();
  // Two steps fail. The completion carries the earlier one's code, yet all five exit steps run.
  mCore.failures["ClearSessionRegisters"] = ERRVAL_FILESYSTEM;
  mCore.failures["WriteSystemConfig"] = ERRVAL_FILE_WRITE;
  mCore.steps.clear();
  mCore.Clear();
  cAutomationExitSessionCommand exitSession;
  ASSERT_EQ(0, Run(exitSession));
  EXPECT_EQ(static_cast<u32>(ERRVAL_FILESYSTEM), Completed());
  EXPECT_EQ(5u, mCore.Steps().size());
  EXPECT_FALSE(mEngine.IsAutomationActive());

  // Bank commands: 11 follows 30 only when the library did it.
  mCore.steps.clear();
  // Delete reports the bank it touched after the library's DeleteSession.
  cDeleteSessionCommand remove(3, 4);
  ASSERT_EQ(0, Run(remove));
  EXPECT_EQ((Steps{"DeleteSession", "BankChange 3"}), mCore.Steps());
  // With ClearBank failing, no BankChange follows and the failure becomes the completion result.
  mCore.failures["ClearBank"] = ERRVAL_OUT_OF_RANGE;
  mCore.steps.clear();
  mCore.Clear();
  cClearAutomationBankCommand clear(12);
  ASSERT_EQ(0, Run(clear));
  EXPECT_EQ((Steps{"ClearBank"}), mCore.Steps());
  EXPECT_EQ(static_cast<u32>(ERRVAL_OUT_OF_RANGE), Completed());
}

}  // namespace
