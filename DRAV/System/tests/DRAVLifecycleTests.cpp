// Creation, start-up and destruction of the system object.
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/Unit/cDSPunit.h"
#include "DRAV/interface/SystemCommands.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"
#include "platform/fennapi/cFennFaults.h"
#include "platform/os/MachineSettings.h"

#include <thread>

namespace {
// A card library that reports more cards than the core has address tables for.
class cFourCardAPI final : public cFennAPI {
 public:
  // Calls the base GetConfiguration and keeps its result, then overwrites the unit count with 4 so
  // the core sees more cards than it takes.
  cFourCardAPI() : cFennAPI(nullptr, 3) {}
  ERRVAL GetConfiguration(_fennconfig_* config) override {
    const ERRVAL result = cFennAPI::GetConfiguration(config);
    config->unitCount = 4;
    return result;
  }
};

// Queues a command and waits for its completion; the result, or kNeverCompleted when it never came.
ERRVAL Send(cDRAV* drav, cCommand* command) {
  void* done = CreateCorvathEvent();
  ERRVAL result = kNeverCompleted;
  // Commands in this file are queued with originator tag 7.
  if (drav->QueueCommand(command, done, 7) && WaitForCorvathEvent(done, 10000))
    result = command->result;
  DeleteCorvathEvent(done);
  return result;
}
}  // namespace

TEST_F(DRAVTest, OneInstanceUntilDeleted) {
  iDRAVcommandInterface* first = StartupDRAV(0, nullptr);
  ASSERT_NE(first, nullptr);
  // While an instance exists, StartupDRAV returns that same instance even for a different first
  // argument; without Startup its status is ERRVAL_DRAV_UNAVAILABLE.
  EXPECT_EQ(StartupDRAV(1, nullptr), first);
  EXPECT_EQ(first->GetRunnableStatus(), ERRVAL_DRAV_UNAVAILABLE);
  first->DeleteDRAV();
  EXPECT_EQ(cDRAV::GetInstance(), nullptr);
  iDRAVcommandInterface* second = StartupDRAV(0, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(cDRAV::GetInstance(), second);
}

TEST_F(DRAVTest, MissingWriteableDriveGivesNullAndLeavesNoThread) {
  OsSettingsDelete(ORVEX_SETTINGS_KEY, SETTING_WRITEABLE_DRIVE.name);
  // The baseline is taken before the failing start, so any thread it left running would show as an
  // excess.
  const u32 before = BaselineThreads();
  EXPECT_EQ(StartupDRAV(0, nullptr), nullptr);
  EXPECT_EQ(cDRAV::GetInstance(), nullptr);
  EXPECT_TRUE(ThreadsSettleAt(before));
}

TEST_F(DRAVTest, EarlyStartKeepsTheDrivesAndMakesTheDataFolders) {
  // The stored value is longer than the 15 characters the core keeps, so the rest is cut off.
  OsSettingsSetString(ORVEX_SETTINGS_KEY, SETTING_WRITEABLE_DRIVE.name,
                      "F:0123456789abcdefXYZ");
  auto* drav = static_cast<cDRAV*>(StartupDRAV(0, nullptr));
  ASSERT_NE(drav, nullptr);
  EXPECT_STREQ(drav->GetWriteableDrive(), "F:0123456789abc");  // 15 characters kept
  EXPECT_EQ(drav->GetSystemDrive()[1], ':');
  drav->DeleteDRAV();

  OsSettingsSetString(ORVEX_SETTINGS_KEY, SETTING_WRITEABLE_DRIVE.name, "F:");
  drav = static_cast<cDRAV*>(StartupDRAV(0, nullptr));
  ASSERT_NE(drav, nullptr);
  // The data folder sits under the test root, inside a folder named for the writeable drive
  // letter, with the system drive letter at the end of its name.
  EXPECT_TRUE(std::filesystem::is_directory(
      mRoot + "/F/Orvex/Drive" + std::string(1, drav->GetSystemDrive()[0])));
  EXPECT_EQ(drav->GetSampleRate(), 48000u);
}

TEST_F(DRAVTest, ZeroCardsGive15AndNoUnit) {
  cDRAV* drav = MakeCore(0);
  // With no cards, adding gives ERRVAL_NO_DSP_CARDS, and Startup returns that same value, which
  // then becomes the runnable status.
  EXPECT_EQ(mAddResult, ERRVAL_NO_DSP_CARDS);
  EXPECT_EQ(drav->GetUnitCount(), 0u);
  mCard->ClearCalls();
  EXPECT_EQ(drav->Startup(), ERRVAL_NO_DSP_CARDS);
  EXPECT_EQ(drav->GetRunnableStatus(), ERRVAL_NO_DSP_CARDS);
  EXPECT_EQ(gSkippedDelayMs.load(), 0u);  // no LED sequence
}

TEST_F(DRAVTest, StartupWithoutCardInterfaceGives15AndCallsNoCard) {
  auto* drav = static_cast<cDRAV*>(StartupDRAV(0, nullptr));
  ASSERT_NE(drav, nullptr);
  EXPECT_EQ(drav->Startup(), ERRVAL_NO_DSP_CARDS);
  EXPECT_EQ(drav->GetFennoc(), nullptr);
  cGetSampleRateCommand command;
  // With no card interface, commands are answered with the same status Startup returned.
  EXPECT_EQ(Send(drav, &command), ERRVAL_NO_DSP_CARDS);
}

TEST_F(DRAVTest, MoreThanThreeCardsAreCappedAtThree) {
  auto* drav = static_cast<cDRAV*>(StartupDRAV(0, nullptr));
  ASSERT_NE(drav, nullptr);
  cFourCardAPI card;
  ASSERT_EQ(card.Init(), 0);
  // Four reported units are accepted with result 0, but only three units are made, and the log
  // notes the cap.
  EXPECT_EQ(drav->AddReverbCard(&card), 0);
  EXPECT_EQ(drav->GetUnitCount(), 3u);
  EXPECT_NE(ReadLog().find("using the first 3"), std::string::npos);
  drav->DeleteDRAV();
}

TEST_F(DRAVTest, StartupRunsEveryStepAndTheLedSequence) {
  cDRAV* drav = MakeCore(3);
  EXPECT_EQ(mAddResult, 0);
  EXPECT_EQ(drav->GetUnitCount(), 3u);
  EXPECT_EQ(drav->Startup(), 0);
  EXPECT_EQ(drav->GetRunnableStatus(), 0);
  // The LED sequence is expected to skip 1000 + 6 × 333 = 2998 of delay.
  EXPECT_EQ(gSkippedDelayMs.load(), 1000u + 6 * 333u);
  EXPECT_EQ(drav->GetSystemDatabase()->UnitCount(), 3u);
  const std::string log = ReadLog();
  size_t at = 0;
  // Each step is searched from where the previous one was found, so the steps must appear in this
  // order in the log.
  for (const char* step : {"Creating DRAV Threads", "Starting Automation", "Starting up units",
                           "Starting periodic thread", "Starting IO manager", "Loading objects"}) {
    at = log.find(step, at);
    EXPECT_NE(at, std::string::npos) << step;
  }
  EXPECT_EQ(drav->RestorePowerupState(), 0);
}

TEST_F(DRAVTest, CardInitFailureSkipsTheLaterStepsAndBecomesTheStatus) {
  cDRAV* drav = MakeCore(3);
  FennFault fault;
  fault.op = FennOp::InitAudioKernel;
  fault.card = 1;
  fault.error = ERRVAL_FENNOC_INIT;
  // The fault fails card 1's audio kernel init; Startup stops there, its error becomes the status,
  // the LED sequence never runs, and later commands get the same error.
  mCard->InjectFault(fault);
  EXPECT_EQ(drav->Startup(), ERRVAL_FENNOC_INIT);
  EXPECT_EQ(drav->GetRunnableStatus(), ERRVAL_FENNOC_INIT);
  EXPECT_EQ(gSkippedDelayMs.load(), 0u);
  const std::string log = ReadLog();
  EXPECT_NE(log.find("Audio Kernel Init"), std::string::npos);
  EXPECT_NE(log.find("Can't run system"), std::string::npos);
  EXPECT_EQ(log.find("Starting periodic thread"), std::string::npos);
  EXPECT_EQ(drav->RestorePowerupState(), ERRVAL_FENNOC_INIT);
  cGetSampleRateCommand command;
  EXPECT_EQ(Send(drav, &command), ERRVAL_FENNOC_INIT);
}

TEST_F(DRAVTest, StatusIs22WhileStartupRuns) {
  cDRAV* drav = MakeCore(3);
  // Holding the InitAudioKernel calls catches Startup partway through; while they are held, both
  // the status and commands give ERRVAL_DRAV_UNAVAILABLE.
  const u32 gate = mCard->BlockCalls(FennOp::InitAudioKernel, 2);
  std::thread host([drav] { EXPECT_EQ(drav->Startup(), 0); });
  ASSERT_TRUE(mCard->WaitForBlockedCall(gate, 10000));
  EXPECT_EQ(drav->GetRunnableStatus(), ERRVAL_DRAV_UNAVAILABLE);
  cGetSampleRateCommand command;
  EXPECT_EQ(Send(drav, &command), ERRVAL_DRAV_UNAVAILABLE);
  mCard->ReleaseCalls(gate);
  host.join();
  EXPECT_EQ(drav->GetRunnableStatus(), 0);
  EXPECT_EQ(Send(drav, &command), 0);
  EXPECT_EQ(command.sampleRate, 48000u);
}

TEST_F(DRAVTest, DeleteLeavesNoThreadBehind) {
  const u32 before = BaselineThreads();
  cDRAV* drav = MakeCore(3);
  ASSERT_EQ(drav->Startup(), 0);
  // Startup must have added threads, so a return to the baseline after deletion shows they were
  // all ended.
  EXPECT_GT(CountThreads(), before);
  drav->DeleteDRAV();
  EXPECT_TRUE(ThreadsSettleAt(before));
  EXPECT_EQ(cDRAV::GetInstance(), nullptr);
}

TEST_F(DRAVTest, LedsTablesAndTags) {
  cDRAV* drav = MakeCore(2);
  // The value is passed as given; both units are expected to read back LED value 5.
  drav->SignalAllLeds(0xFD);
  EXPECT_EQ(drav->FindUnit(0)->GetLedValue(), 5);
  EXPECT_EQ(drav->FindUnit(1)->GetLedValue(), 5);

  // Sine wraps at 360, so 450 reads as 90; Cosine reads 90 degrees further, so Cosine(270) reads
  // index (270 + 90) mod 360 = 0.
  EXPECT_DOUBLE_EQ(drav->Sine(450), drav->Sine(90));
  EXPECT_DOUBLE_EQ(drav->Cosine(0), drav->Sine(90));
  EXPECT_DOUBLE_EQ(drav->Sine(90), 1.0);
  EXPECT_DOUBLE_EQ(drav->Cosine(270), drav->Sine(0));

  const u32 first = drav->CreateTag();
  // Tags start at 2 or above, and each call returns the previous tag plus one.
  EXPECT_GE(first, 2u);
  EXPECT_EQ(drav->CreateTag(), first + 1);

  EXPECT_EQ(GetCorvathVersionMajor(), 4u);
  EXPECT_EQ(GetCorvathVersionMinor(), 2u);
  EXPECT_EQ(GetCorvathBuildType(), 'R');
  EXPECT_EQ(GetCorvathBuild(), 3u);
}

TEST_F(DRAVTest, CardsAndStartupAreTakenOnce) {
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(mAddResult, 0);
  // A second AddReverbCard is refused with ERRVAL_UNDEFINED; a second Startup returns 0 without
  // running the LED sequence again.
  EXPECT_EQ(drav->AddReverbCard(mCard.get()), ERRVAL_UNDEFINED);
  EXPECT_EQ(drav->GetUnitCount(), 1u);
  ASSERT_EQ(drav->Startup(), 0);
  EXPECT_EQ(drav->GetLedState(), 0);
  EXPECT_EQ(drav->Startup(), 0);
  EXPECT_EQ(gSkippedDelayMs.load(), 1000u + 6 * 333u);  // one LED sequence
}
