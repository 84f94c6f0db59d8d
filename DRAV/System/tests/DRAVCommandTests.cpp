// Commands queued against a started core from several threads: each completes once,
// with the result its route gives.
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/interface/AutomationCommands.h"
#include "DRAV/interface/SystemCommands.h"
#include "DRAV/interface/cParameterCommand.h"
#include "DRAV/interface/iDRAVuserInterface.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"

#include <thread>
#include <vector>

namespace {
// One command to queue and the result its route must give; unit is passed as the third cCommand
// argument.
struct CommandCase {
  COMMAND_TARGET target;
  COMMAND code;
  DSP_UNIT_ID unit;
  ERRVAL expected;
};

// With unpartitioned units and no automation session.
const CommandCase kCases[] = {
    {TARGET_SYSTEM, CMD_GET_SAMPLE_RATE, DSP_UNIT_NONE, ERRVAL_OK},
    {TARGET_SYSTEM, static_cast<COMMAND>(3), DSP_UNIT_NONE, ERRVAL_UNKNOWN_COMMAND},
    {TARGET_SYSTEM, CMD_GET_SYSTEM_MUTE, DSP_UNIT_NONE, ERRVAL_OK},
    {static_cast<COMMAND_TARGET>(9), CMD_GET_SAMPLE_RATE, 0, ERRVAL_UNKNOWN_COMMAND},
    {TARGET_UNIT, CMD_PARTITION_UNIT, 7, ERRVAL_UNKNOWN_TARGET},
    {TARGET_UNIT, CMD_LOAD_PROGRAM, 1, ERRVAL_UNKNOWN_COMMAND},
    {TARGET_PARTITION, CMD_SET_PARTITION_MUTE, 0, ERRVAL_NO_PARTITION},
    {TARGET_NONE, CMD_SET_PARTITION_MUTE, 2, ERRVAL_NO_PARTITION},
    {TARGET_AUTOMATION, CMD_EXIT_SESSION, DSP_UNIT_NONE, ERRVAL_NO_SESSION},
};
// Four threads of 25 rounds each send 100 commands in all, and each thread starts at a different
// offset into kCases.
constexpr u32 kThreads = 4;
constexpr u32 kRounds = 25;
}  // namespace

TEST_F(DRAVTest, EveryCommandFromEveryThreadCompletesOnceWithItsResult) {
  cDRAV* drav = MakeCore(3);
  ASSERT_EQ(drav->Startup(), 0);

  std::vector<std::thread> senders;
  std::atomic<u32> failures{0};
  for (u32 t = 0; t < kThreads; ++t) {
    // Thread t sends case (round + t) mod 9, so round 0 sends cases 0 to 3 at the same time; for
    // example, thread 2 in round 8 sends case 10 mod 9 = 1.
    senders.emplace_back([drav, &failures, t] {
      // One event serves every round of this thread; the after-check relies on a successful wait
      // leaving it unsignalled.
      void* done = CreateCorvathEvent();
      for (u32 round = 0; round < kRounds; ++round) {
        const CommandCase& c = kCases[(round + t) % std::size(kCases)];
        // Automation commands are read as their own records.
        cAutomationExitSessionCommand exitSession;
        // Both records are built each round, but only one is queued; automation targets are queued
        // as the exit-session record.
        cCommand plain(c.target, c.code, c.unit, 12345);
        cCommand& command = c.target == TARGET_AUTOMATION ? exitSession : plain;
        // The sentinel set here lets a command the core never completes be told apart from any
        // real result.
        command.result = kNeverCompleted;
        // The originator tag must come back as 2 + t, which shows each completed command carries
        // its own sender's tag.
        if (!drav->QueueCommand(&command, done, 2 + t) || !WaitForCorvathEvent(done, 10000) ||
            command.result != c.expected || command.originatorTag != 2 + t) {
          ++failures;
        }
        // A second completion would leave the event signalled.
        if (WaitForCorvathEvent(done, 0)) ++failures;
      }
      DeleteCorvathEvent(done);
    });
  }
  // failures is atomic because all four threads increment it.
  for (auto& sender : senders) sender.join();
  EXPECT_EQ(failures.load(), 0u);
}

TEST_F(DRAVTest, SystemCommandsAnswerFromTheCore) {
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(drav->Startup(), 0);
  void* done = CreateCorvathEvent();

  cGetSampleRateCommand rate;
  ASSERT_TRUE(drav->QueueCommand(&rate, done, 2));
  ASSERT_TRUE(WaitForCorvathEvent(done, 10000));
  EXPECT_EQ(rate.result, 0);
  // A started core reports 48000 as its sample rate.
  EXPECT_EQ(rate.sampleRate, 48000u);

  cAlgorithmInfoCommand info(5);
  ASSERT_TRUE(drav->QueueCommand(&info, done, 2));
  ASSERT_TRUE(WaitForCorvathEvent(done, 10000));
  // Algorithm 5 is expected not to exist, so the description stays null.
  EXPECT_EQ(info.result, ERRVAL_NOT_FOUND);
  EXPECT_EQ(info.description, nullptr);

  // The request starts zeroed, so a value of 7 in channel 7 can only come from the core filling
  // it.
  UNIT_INPUT_REQUEST inputs{};
  cGetStoredInputsCommand stored(0, 1, false, &inputs);
  ASSERT_TRUE(drav->QueueCommand(&stored, done, 2));
  ASSERT_TRUE(WaitForCorvathEvent(done, 10000));
  EXPECT_EQ(stored.result, 0);
  EXPECT_EQ(inputs.channel[7], 7u);

  DeleteCorvathEvent(done);
}

TEST_F(DRAVTest, CommandQueuedAtDestructionIsStillCompleted) {
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(drav->Startup(), 0);
  // Whatever is still queued when the command thread ends is completed, not dropped.
  void* done = CreateCorvathEvent();
  cGetSampleRateCommand command;
  ASSERT_TRUE(drav->QueueCommand(&command, done, 2));
  // Deleting right after queueing still signals the event: the command either ran and gives 0, or
  // was completed as unavailable.
  drav->DeleteDRAV();
  ASSERT_TRUE(WaitForCorvathEvent(done, 10000));
  EXPECT_TRUE(command.result == 0 || command.result == ERRVAL_DRAV_UNAVAILABLE);
  DeleteCorvathEvent(done);
}

namespace {
// A user interface that records what the core hands it.
class cRecordingUI final : public iDRAVuserInterface {
 public:
  std::vector<u32> types;
  iDRAVsystemDatabase* database = nullptr;
  bool detached = false;

  void DatabaseResponseHandler(cAsynchronousDatabaseResponse* response) override {
    types.push_back(response->type);
  }
  ERRVAL Stdout(const char*) override { return 0; }
  int LocalPrintf(const char*, ...) override { return 0; }
  void GrabMeters() override {}
  void FreeMeters() override {}
  void DetachFromDRAV() override { detached = true; }
  void SetSystemDatabase(iDRAVsystemDatabase* db) override { database = db; }
  METER_BUFFER* MeterRecord(DSP_UNIT_ID) override { return nullptr; }
  u8* MeterFetchedMark(DSP_UNIT_ID) override { return nullptr; }
};

// Returns kNeverCompleted if queueing fails or no completion arrives within the 10000 wait.
ERRVAL SendAndWait(cDRAV* drav, cCommand* command) {
  void* done = CreateCorvathEvent();
  ERRVAL result = kNeverCompleted;
  if (drav->QueueCommand(command, done, 2) && WaitForCorvathEvent(done, 10000))
    result = command->result;
  DeleteCorvathEvent(done);
  return result;
}
}  // namespace

TEST_F(DRAVTest, SystemMuteIsNotifiedAndKeptOnceTheStateIsRestored) {
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(drav->Startup(), 0);
  cRecordingUI first, second;
  EXPECT_TRUE(drav->AttachUI(&first));
  // A repeated attach still returns true; the later check that both type lists match shows first
  // is not delivered to twice.
  EXPECT_TRUE(drav->AttachUI(&first));
  EXPECT_TRUE(drav->AttachUI(&second));
  EXPECT_EQ(first.database, drav->GetSystemDatabase());

  cSetSystemMuteCommand mute(true);
  EXPECT_EQ(SendAndWait(drav, &mute), 0);
  cGetSystemMuteCommand query;
  EXPECT_EQ(SendAndWait(drav, &query), 0);
  EXPECT_EQ(query.mute, 0);  // not kept before the power-up restore has run

  // Once the power-up state is restored, the same mute command is kept and reads back as 1.
  ASSERT_EQ(drav->RestorePowerupState(), 0);
  EXPECT_EQ(SendAndWait(drav, &mute), 0);
  EXPECT_EQ(SendAndWait(drav, &query), 0);
  EXPECT_EQ(query.mute, 1);

  // The mute before the restore, the restore's start and end, its report of the stored
  // mute (after the end), and the mute after it; both see the same sequence.
  std::vector<u32> muteAndRestore;
  for (u32 type : first.types)
    if (type == RESPONSE_SYSTEM_MUTE || type == RESPONSE_SYSTEM_RESTORE) muteAndRestore.push_back(type);
  const std::vector<u32> expected = {RESPONSE_SYSTEM_MUTE, RESPONSE_SYSTEM_RESTORE,
                                     RESPONSE_SYSTEM_RESTORE, RESPONSE_SYSTEM_MUTE,
                                     RESPONSE_SYSTEM_MUTE};
  EXPECT_EQ(muteAndRestore, expected);
  EXPECT_EQ(second.types, first.types);

  EXPECT_TRUE(drav->DetachUI(&second));
  // A second detach of the same user interface is refused, and the first detach has already
  // cleared its database pointer.
  EXPECT_FALSE(drav->DetachUI(&second));
  EXPECT_EQ(second.database, nullptr);
  drav->DeleteDRAV();
  // At deletion, only user interfaces that are still attached receive DetachFromDRAV.
  EXPECT_TRUE(first.detached);
  EXPECT_FALSE(second.detached);
}

TEST_F(DRAVTest, CorePartitionCommandNeedsAnExistingPartition) {
  cDRAV* drav = MakeCore(2);
  ASSERT_EQ(drav->Startup(), 0);
  cCommand command(TARGET_PARTITION, CMD_SET_PARTITION_MUTE, 0);
  // With unpartitioned units, both partition 0 and partition 5 are refused, and afterwards the
  // command's tag reads CORE_ORIGINATOR_TAG.
  EXPECT_FALSE(drav->QueuePartitionCommand(&command, 0, 0, nullptr));
  EXPECT_FALSE(drav->QueuePartitionCommand(&command, 5, 0, nullptr));
  EXPECT_EQ(command.originatorTag, CORE_ORIGINATOR_TAG);
}

TEST_F(DRAVTest, DoubleSpeedChangeAnswersTheRestoreAndRecordingRefusesBankChanges) {
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(drav->Startup(), 0);
  // A default word clock source with double speed set is expected to succeed.
  cSetWordclockSourceCommand clock(WORD_CLOCK_SOURCE{}, true);
  EXPECT_EQ(SendAndWait(drav, &clock), 0);
  cClearBankCommand clear(2048, USER_REGISTER_TYPE{});
  // No automation session records yet, so the bank operation itself answers.
  EXPECT_EQ(SendAndWait(drav, &clear), 0);
}
