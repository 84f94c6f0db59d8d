// Sessions through a user interface attached to a started core with a simulated card: the
// state-changing commands report through notifications 29 and 30, a save's texts are read
// after the user interface's shared record is gone, and a saved session opens again as it
// was saved and leaves a sound System.cfg; a saved session's backup goes to the floppy
// thread.
#include "DRAV/Automation/tests/SessionLibraryDouble.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/Unit/UnitStateSlots.h"
#include "DRAV/Unit/cDSPunit.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"
#include "uisupport/cDRAVuserInterface.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

namespace {

// Counts the completions of state-changing commands and keeps their results.
class cAutomationUserInterface final : public cDRAVuserInterface {
 public:
  explicit cAutomationUserInterface(iDRAVcommandInterface* core)
      : cDRAVuserInterface(core), complete(CreateCorvathEvent()) {}
  ~cAutomationUserInterface() override {
    DisconnectFromCommandProcessor();
    DeleteCorvathEvent(complete);
  }
  ERRVAL Stdout(const char*) override { return 0; }
  int LocalPrintf(const char*, ...) override { return 0; }
  void SignalAutomationComplete(u32 result) override {
    std::lock_guard<std::mutex> lock(mMutex);
    results.push_back(result);
    SetCorvathEvent(complete);
  }
  // The result of the next notification 30.
  u32 NextResult() {
    if (!WaitForCorvathEvent(complete, 20000)) return 0xDEAD;
    std::lock_guard<std::mutex> lock(mMutex);
    return results.empty() ? 0xDEAD : results.back();
  }
  // The floppy thread's backup states (notification 20), in order.
  void SignalAutomationBackup(u32 state, bool) override {
    std::lock_guard<std::mutex> lock(mMutex);
    backupStates.push_back(state);
    mBackupArrived.notify_all();
  }
  // The backup states once one that ends the backup arrived (empty after 20 s).
  std::vector<u32> BackupStatesToTheEnd() {
    std::unique_lock<std::mutex> lock(mMutex);
    const bool ended = mBackupArrived.wait_for(lock, std::chrono::seconds(20), [&] {
      return !backupStates.empty() && backupStates.back() != ERRVAL_BACKUP_STARTED;
    });
    return ended ? backupStates : std::vector<u32>{};
  }

  void* complete;
  std::vector<u32> results;
  std::vector<u32> backupStates;

 private:
  std::mutex mMutex;
  std::condition_variable mBackupArrived;
};

class StartedCoreSessionTest : public DRAVTest {};

TEST_F(StartedCoreSessionTest, ASaveKeepsTheSendersTextsAfterItsRecordIsFreed) {
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(0, drav->Startup());
  ASSERT_EQ(0, drav->RestorePowerupState());  // the card partitioned
  const std::string auto_ = std::string("F:\\Orvex\\Drive") + drav->GetSystemDrive()[0] + "\\Auto";
  cRecordingCore steps;
  cSessionLibraryDouble library(steps, *drav->GetAutomation()->GetMachineSet(), auto_);
  std::filesystem::create_directories(mRoot + "/F/Orvex/Drive" + drav->GetSystemDrive()[0] +
                                      "/Auto/Session_1.bnk/002.sess");
  drav->GetAutomation()->SetSessionLibrary(&library);
  cAutomationUserInterface ui(drav);
  ASSERT_EQ(0, ui.Startup());
  ASSERT_TRUE(ui.ConnectToCommandProcessor());

  ASSERT_EQ(0, ui.CreateSession());
  ASSERT_EQ(0u, ui.NextResult());
  EXPECT_TRUE(drav->IsAutomationActive());
  {
    // The texts live only as long as the call: the save reads its own copies.
    std::string name = "Cue 12";
    std::string notes = "Notes for the second reel";
    ASSERT_EQ(0, ui.SaveSession(1, 2, name.c_str(), notes.c_str()));
    name.assign(name.size(), 'x');
    notes.assign(notes.size(), 'x');
  }
  ASSERT_EQ(0u, ui.NextResult());
  const SESSION_SETTINGS saved = library.WorkingSettings();
  EXPECT_STREQ("Cue 12", saved.name);
  EXPECT_STREQ("Notes for the second reel", saved.notes);
  EXPECT_EQ(1, drav->GetSystemDatabase()->CurrentSessionBank());

  ASSERT_EQ(0, ui.ExitSession());
  ASSERT_EQ(0u, ui.NextResult());
  EXPECT_FALSE(drav->IsAutomationActive());
  EXPECT_EQ(ERRVAL_NO_SESSION, ui.ExitSession());
  drav->GetAutomation()->SetSessionLibrary(nullptr);
}

// The automation library behind the commands: a session saved, exited and opened again on
// a started core comes back with its settings and its machines' files.
TEST_F(StartedCoreSessionTest, ASavedSessionOpensAgainAsItWasSaved) {
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(0, drav->Startup());
  ASSERT_EQ(0, drav->RestorePowerupState());
  const std::string temp = mRoot + "/F/Orvex/Drive" + drav->GetSystemDrive()[0] + "/Auto/Temp";
  auto machineFile = [&] {
    std::ifstream in(temp + "/Prog_00_01.mvx", std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
  };
  cAutomationUserInterface ui(drav);
  ASSERT_EQ(0, ui.Startup());
  ASSERT_TRUE(ui.ConnectToCommandProcessor());

  ASSERT_EQ(0, ui.CreateSession());
  ASSERT_EQ(0u, ui.NextResult());
  ASSERT_EQ(0, ui.SetCurrentSessionTimecodeRate(TIMECODE_RATE_25));
  ASSERT_EQ(0, ui.SetCurrentSessionOffset(MakeTimecode(2, 0, 0, 0)));
  ASSERT_EQ(0, ui.SetWorkingSessionName("Round trip"));
  ASSERT_EQ(0, ui.SetAutomationPartitionState(0, 1, PARTITION_AUTOMATION_READ));
  ASSERT_EQ(0, ui.SetAutomationMasterState(AUTOMATION_READ));
  const std::vector<u8> created = machineFile();
  ASSERT_FALSE(created.empty());

  ASSERT_EQ(0, ui.SaveSession(1, 2, nullptr, "Saved notes"));
  ASSERT_EQ(0u, ui.NextResult());
  ASSERT_EQ(0, ui.ExitSession());
  ASSERT_EQ(0u, ui.NextResult());
  EXPECT_TRUE(machineFile().empty()) << "an exit deletes the working files";

  ASSERT_EQ(0, ui.OpenSession(1, 2));
  ASSERT_EQ(0u, ui.NextResult());
  cDRAVinternalSystemDatabase* database = drav->GetSystemDatabase();
  EXPECT_TRUE(drav->IsAutomationActive());
  EXPECT_EQ(1, database->CurrentSessionBank());
  EXPECT_EQ(2, database->CurrentSession());
  char name[32] = {}, notes[160] = {};
  database->GetCurrentSessionName(name, sizeof name);
  database->GetCurrentSessionNotes(notes, sizeof notes);
  EXPECT_STREQ("Round trip", name);
  EXPECT_STREQ("Saved notes", notes);
  EXPECT_EQ(MakeTimecode(2, 0, 0, 0), database->GetSessionOffset());
  EXPECT_EQ(TIMECODE_RATE_25, database->GetSessionRate());
  EXPECT_EQ(AUTOMATION_READ, database->GetMasterState());
  PARTITION_AUTOMATION_STATE state{};
  ASSERT_EQ(0, database->GetAutomationPartitionState(0, 1, &state));
  EXPECT_EQ(PARTITION_AUTOMATION_READ, state);
  EXPECT_EQ(created, machineFile());
  ASSERT_EQ(0, ui.ExitSession());
  ASSERT_EQ(0u, ui.NextResult());
}

// A session saved, the core restarted, the session opened: System.cfg, read back by the
// preset library, holds for machine 0 the program and mute its file starts with, and no
// program for machine 1, whose file names none, and for the two slots the group lacks.
TEST_F(StartedCoreSessionTest, AnOpenedSessionStoresNoProgramWhereTheGroupHasNoMachine) {
  constexpr PARTITION_GROUP kGroup = 1;  // two machines
  constexpr u32 kNone = PARTITION_RECORD_NO_PROGRAM;
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(0, drav->Startup());
  ASSERT_EQ(0, drav->RestorePowerupState());
  ASSERT_EQ(kGroup, drav->FindUnit(0)->GetPartitionGroup());
  {
    cAutomationUserInterface ui(drav);
    ASSERT_EQ(0, ui.Startup());
    ASSERT_TRUE(ui.ConnectToCommandProcessor());
    // Machine 0 muted: its file starts with its program (0, 1) and the mute.
    ASSERT_EQ(0, ui.SetPartitionMute(0, 0, true));
    ASSERT_EQ(0, ui.CreateSession());
    ASSERT_EQ(0u, ui.NextResult());
    // Machine 1's file starts as one made for a machine without a program.
    ASSERT_EQ(0, drav->GetAutomation()->GetMachineSet()->CreateMachine(0, 1, kNone, kNone, false));
    ASSERT_EQ(0, ui.SaveSession(1, 2, "Restarted", nullptr));
    ASSERT_EQ(0u, ui.NextResult());
  }
  drav->DeleteDRAV();

  drav = MakeCore(1);
  ASSERT_EQ(0, drav->Startup());
  ASSERT_EQ(0, drav->RestorePowerupState());
  cAutomationUserInterface ui(drav);
  ASSERT_EQ(0, ui.Startup());
  ASSERT_TRUE(ui.ConnectToCommandProcessor());
  ASSERT_EQ(0, ui.OpenSession(1, 2));
  ASSERT_EQ(0u, ui.NextResult());

  auto saved = std::make_unique<SYSTEM_STATE>();
  ASSERT_EQ(0, drav->GetPresetLibrary()->ReadSystemConfig(saved.get()));
  UNIT_RECORD record{};
  ASSERT_EQ(0, LoadUnitRecord(saved.get(), 0, &record, kGroup, false));
  struct EXPECTED {
    u32 family, number;
    u8 mute;
  };
  const EXPECTED expected[UNIT_RECORD_PARTITIONS] = {
      {0, 1, 1}, {kNone, kNone, 0}, {kNone, kNone, 0}, {kNone, kNone, 0}};
  for (u32 p = 0; p < UNIT_RECORD_PARTITIONS; ++p) {
    EXPECT_EQ(expected[p].family, record.partitions[p].programFamily) << "partition " << p;
    EXPECT_EQ(expected[p].number, record.partitions[p].programNumber) << "partition " << p;
    EXPECT_EQ(expected[p].mute, record.partitions[p].mute) << "partition " << p;
  }
  ASSERT_EQ(0, ui.ExitSession());
  ASSERT_EQ(0u, ui.NextResult());
}

// Commands 313 and 314 on a started core: the estimate comes from the automation library,
// and the backup is queued on the floppy thread, which reports its start and its end and
// leaves the archive on the disk.
TEST_F(StartedCoreSessionTest, ABackupOfASavedSessionReachesTheFloppyThread) {
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(0, drav->Startup());
  ASSERT_EQ(0, drav->RestorePowerupState());
  std::filesystem::create_directories(mRoot + "/A");
  cAutomationUserInterface ui(drav);
  ASSERT_EQ(0, ui.Startup());
  ASSERT_TRUE(ui.ConnectToCommandProcessor());
  ASSERT_EQ(0, ui.CreateSession());
  ASSERT_EQ(0u, ui.NextResult());
  ASSERT_EQ(0, ui.SaveSession(3, 4, "Backed up", "Notes"));
  ASSERT_EQ(0u, ui.NextResult());
  ASSERT_EQ(0, ui.ExitSession());
  ASSERT_EQ(0u, ui.NextResult());

  u32 bytes = 0, disks = 0;
  ASSERT_EQ(0, ui.EstimateAutomationBackupSize(3, 4, &bytes, &disks));
  EXPECT_GT(bytes, 0u);
  EXPECT_EQ(1u, disks);

  ASSERT_EQ(0, ui.BackupSessionToFloppy(3, 4));
  EXPECT_EQ((std::vector<u32>{ERRVAL_BACKUP_STARTED, 0}), ui.BackupStatesToTheEnd());
  EXPECT_TRUE(std::filesystem::exists(mRoot + "/A/Back.arx"));
}

}  // namespace
