// A started core with one simulated card and partition doubles: unit commands,
// partitioning, restore and the periodic pass.
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/Unit/UnitStateSlots.h"
#include "DRAV/Unit/cDSPunit.h"
#include "DRAV/Unit/tests/FakePartition.h"
#include "DRAV/Unit/tests/RecordingUI.h"
#include "DRAV/State/SystemState.h"
#include "DRAV/interface/UnitCommands.h"
#include "platform/enums/Errval.h"
#include "platform/enums/Enums.h"

#include <cstring>
#include <thread>

namespace {
// The originator tag used for every command the tests queue; notifications are matched against it.
constexpr u32 kClientTag = 77;
constexpr u32 kWaitMs = 20000;
// The number of commands each restored partition receives, in this order: mute, globals, then
// program.
constexpr u32 kRestoreCommands = 3;  // mute, globals, program

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search restarts one character past each match, so overlapping occurrences are counted too;
  // for example, "aaa" contains "aa" twice.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}
}  // namespace

class DSPunitTest : public DRAVTest {
 protected:
  void StartCore(u32 cards = 1) {
    mDrav = MakeCore(cards);
    ASSERT_EQ(mAddResult, 0);
    ASSERT_EQ(mDrav->Startup(), 0);
    ASSERT_TRUE(mDrav->AttachUI(&mUI));
    mUnit = mDrav->FindUnit(0);
    ASSERT_NE(mUnit, nullptr);
  }

  // Each send uses a fresh event and waits up to kWaitMs; the result is read from the command
  // after completion.
  ERRVAL Send(cCommand* command) {
    void* done = CreateCorvathEvent();
    EXPECT_TRUE(mDrav->QueueCommand(command, done, kClientTag));
    EXPECT_TRUE(WaitForCorvathEvent(done, kWaitMs));
    DeleteCorvathEvent(done);
    return command->result;
  }

  // Partitions through a restore, which ends with the group current.
  void Restore(PARTITION_GROUP group) {
    mUnit->RequestRestore(false, group, false);
    ASSERT_TRUE(mUnit->WaitForRestoreDone(kWaitMs));
  }

  // Yields until the text appears or 20 seconds pass, and returns the log either way, so the
  // caller must check for the text itself.
  std::string WaitForLog(const std::string& part) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string log;
    while ((log = ReadLog()).find(part) == std::string::npos &&
           std::chrono::steady_clock::now() < limit)
      std::this_thread::yield();
    return log;
  }

  cFakePartitionFactory mFactory;
  cRecordingUI mUI;
  cDRAV* mDrav = nullptr;
  cDSPunit* mUnit = nullptr;
};

TEST_F(DSPunitTest, PartitionCommandMakesTheGroupsMachinesAndRestoresThem) {
  StartCore();
  cPartitionUnitCommand partition(0, 0);
  EXPECT_EQ(Send(&partition), 0);
  Notification changed{};
  ASSERT_TRUE(mUI.WaitFor(RESPONSE_CONFIGURATION_CHANGE, kClientTag, &changed));
  EXPECT_EQ(changed.unit, 0u);
  // Four machines times three restore commands each gives twelve runs to wait for.
  ASSERT_TRUE(mFactory.WaitForRuns(4 * kRestoreCommands));
  EXPECT_EQ(mUnit->GetPartitionCount(), 4u);
  EXPECT_EQ(mUnit->GetPartitionGroup(), 0u);
  EXPECT_EQ(mDrav->GetSystemDatabase()->CurrentPartitionGroup(0), 0u);
  EXPECT_EQ(mDrav->GetSystemDatabase()->CurrentPartitionCount(0), 4u);
  ASSERT_EQ(mFactory.made.size(), 4u);
  for (u32 i = 0; i < 4; ++i) {
    cFakePartition* machine = mFactory.made[i];
    // Each fake partition received the descriptor row of its own machine in group 0.
    EXPECT_EQ(machine->mInfo.descriptor, FindPartitionGroup(0, false)->machines[i].data());
    const std::vector<ReceivedCommand> received = machine->Received();
    ASSERT_EQ(received.size(), kRestoreCommands);
    EXPECT_EQ(received[0].code, CMD_SET_PARTITION_MUTE);
    EXPECT_EQ(received[1].code, CMD_SET_ALL_GLOBALS);
    EXPECT_EQ(received[2].code, CMD_LOAD_PROGRAM);
    EXPECT_EQ(received[2].family, 0u);
    EXPECT_EQ(received[2].number, 1u);
  }
}

TEST_F(DSPunitTest, PartitionCommandAnswersCurrentAndUnknownGroups) {
  StartCore();
  // Group 3 yields two machines, so asking for it again answers already partitioned.
  Restore(3);
  EXPECT_EQ(mUnit->GetPartitionCount(), 2u);
  const struct {
    PARTITION_GROUP group;
    ERRVAL result;
  } cases[] = {{3, ERRVAL_ALREADY_PARTITIONED},
               {9, ERRVAL_OUT_OF_RANGE},
               {64, ERRVAL_OUT_OF_RANGE},
               {PARTITION_GROUP_NONE, ERRVAL_OUT_OF_RANGE}};
  for (const auto& c : cases) {
    cPartitionUnitCommand partition(0, c.group);
    EXPECT_EQ(Send(&partition), c.result) << c.group;
  }
  // A unit-targeted command with a code the unit does not handle completes with
  // ERRVAL_UNKNOWN_COMMAND.
  cCommand unknown(TARGET_UNIT, CMD_LOAD_PROGRAM, 0);
  EXPECT_EQ(Send(&unknown), ERRVAL_UNKNOWN_COMMAND);
  // The command LED bit is cleared again once the command completes.
  EXPECT_EQ(mUnit->GetLedValue() & 1, 0);
}

TEST_F(DSPunitTest, StartupListsThePartitionGroupsInTheDatabase) {
  StartCore();
  PARTITION_GROUP id = 0;
  u32 machines = 0;
  char name[33] = {};
  bool available = false;
  cDRAVinternalSystemDatabase* database = mDrav->GetSystemDatabase();
  EXPECT_EQ(database->PartitionGroupInfo(true, 6, &id, &machines, name, sizeof name, nullptr, 0,
                                         nullptr, nullptr, nullptr, &available),
            0);
  EXPECT_EQ(id, 72u);
  EXPECT_EQ(machines, 2u);
  EXPECT_STREQ(name, "Two Mono-In");
  EXPECT_TRUE(available);
  EXPECT_EQ(database->PartitionGroupInfo(false, 4, &id, nullptr, nullptr, 0, nullptr, 0, nullptr,
                                         nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(id, 63u);
  // Index 10 is past the end of the list, and the call answers -1.
  EXPECT_EQ(database->PartitionGroupInfo(false, 10, &id, nullptr, nullptr, 0, nullptr, 0,
                                         nullptr, nullptr, nullptr, nullptr),
            -1);
}

TEST_F(DSPunitTest, RestoreWithoutGroupLeavesTheCardUnpartitionedAndSignalsDone) {
  StartCore();
  // With no group to restore, no partition is created, and the restore still signals that it is
  // done.
  Restore(PARTITION_GROUP_NONE);
  EXPECT_EQ(mUnit->GetPartitionCount(), 0u);
  EXPECT_EQ(mUnit->GetPartitionGroup(), PARTITION_GROUP_NONE);
  EXPECT_TRUE(mFactory.made.empty());
}

// A cascade head's default program (8, 2) is not in the (empty) preset library.
TEST_F(DSPunitTest, ProgramThatCannotRunIsRestoredAsTheFirstProgram) {
  StartCore();
  Restore(4);
  ASSERT_TRUE(mFactory.WaitForRuns(4 * kRestoreCommands));
  const std::vector<ReceivedCommand> head = mFactory.made[0]->Received();
  ASSERT_EQ(head.size(), kRestoreCommands);
  EXPECT_EQ(head[2].family, 0u);
  EXPECT_EQ(head[2].number, 1u);
}

// Stored entries without a program, as the record keeps them (family and number
// 0xFFFFFFFF) and as a session open once stored them (a program event's all-ones bank and
// program widened), are restored as the first program too.
TEST_F(DSPunitTest, EntriesWithoutAProgramAreRestoredAsTheFirstProgram) {
  StartCore();
  constexpr PARTITION_GROUP kFourMachines = 0;
  UNIT_RECORD record{};
  ASSERT_TRUE(DefaultUnitRecord(kFourMachines, false, &record));
  // Partition 1 holds the record's "no program" value, and partition 2 holds the widened all-ones
  // bank and program.
  record.partitions[1].programFamily = record.partitions[1].programNumber = PARTITION_RECORD_NO_PROGRAM;
  record.partitions[2].programFamily = 0xFFFF;
  record.partitions[2].programNumber = 0xFF;
  WaitForCorvathMutex(mDrav->GetSystemStateMutex(), CORVATH_INFINITE);
  // The record is stored under the system state mutex, so the restore that follows reads it back.
  const ERRVAL stored = StoreUnitRecord(mDrav->GetSystemState(), 0, record, kFourMachines, false);
  ReleaseCorvathMutex(mDrav->GetSystemStateMutex());
  ASSERT_EQ(0, stored);
  Restore(kFourMachines);
  ASSERT_TRUE(mFactory.WaitForRuns(4 * kRestoreCommands));
  ASSERT_EQ(mFactory.made.size(), 4u);
  for (u32 i = 0; i < 4; ++i) {
    const std::vector<ReceivedCommand> received = mFactory.made[i]->Received();
    ASSERT_EQ(received.size(), kRestoreCommands) << "machine " << i;
    EXPECT_EQ(received[2].code, CMD_LOAD_PROGRAM) << "machine " << i;
    EXPECT_EQ(received[2].family, 0u) << "machine " << i;
    EXPECT_EQ(received[2].number, 1u) << "machine " << i;
  }
}

TEST_F(DSPunitTest, FailedRepartitionLeavesTheUnitUnpartitionedAndSaysSo) {
  StartCore();
  Restore(0);
  // Makes the factory fail a partition creation during the next partitioning, which then leaves
  // the whole unit without partitions.
  mFactory.failCreateAt = 1;
  cPartitionUnitCommand partition(0, 3);
  EXPECT_EQ(Send(&partition), 0);
  ASSERT_TRUE(mUI.WaitFor(RESPONSE_CONFIGURATION_CHANGE, kClientTag, nullptr));
  Notification text{};
  ASSERT_TRUE(mUI.WaitFor(RESPONSE_TEXT_MESSAGE, 0, &text));
  EXPECT_NE(text.text.find("Partitioning DSP Card 0 failed"), std::string::npos) << text.text;
  EXPECT_EQ(mUnit->GetPartitionCount(), 0u);
  EXPECT_EQ(mUnit->GetPartitionGroup(), PARTITION_GROUP_NONE);
  EXPECT_EQ(mDrav->GetSystemDatabase()->CurrentPartitionGroup(0), PARTITION_GROUP_NONE);
  EXPECT_EQ(mDrav->GetSystemDatabase()->CurrentPartitionCount(0), 0u);
  EXPECT_NE(ReadLog().find("Partitioning DSP Card 0"), std::string::npos);
  // A group that failed is not current, so asking for it again partitions anew.
  mFactory.failCreateAt = 0xFFFFFFFF;
  Restore(3);
  EXPECT_EQ(mUnit->GetPartitionCount(), 2u);
}

TEST_F(DSPunitTest, InputSelectionReachesDatabaseRecordAndMachines) {
  // Three cards are started, so unit 0 has other DSP cards to select as its input source.
  StartCore(3);
  Restore(0);
  UNIT_INPUT_REQUEST request{};
  DefaultUnitRequest(&request);
  for (u32 i : {0u, 1u}) {
    request.cardIdentifier[i] = IO_CARD_DSP_2;
    request.channel[i] = 2;
  }
  // Selected by identifier: the unit completes each entry with its card's position
  // (unit 0's choices: the two input cards, then DSP cards 2 and 3) before it shows, stores
  // and broadcasts it.
  cUnitSelectInputCommand select(0, request, true);
  EXPECT_EQ(Send(&select), 0);
  ASSERT_TRUE(mUI.WaitFor(RESPONSE_UNIT_INPUT_SELECTION, 0, nullptr));
  // The expected completion: both selected entries sit at position 2, and the unselected entries
  // carry 0xFF.
  request.cardPosition[0] = request.cardPosition[1] = 2;
  for (u32 i = 2; i < UNIT_CHANNEL_COUNT; ++i) request.cardPosition[i] = 0xFF;  // no card 0
  UNIT_INPUT_REQUEST shown{};
  EXPECT_EQ(mDrav->GetSystemDatabase()->CurrentUnitInputs(0, &shown), 0);
  EXPECT_EQ(std::memcmp(&shown, &request, sizeof request), 0);
  const UNIT_RECORD record = mUnit->GetUnitRecord();
  EXPECT_EQ(std::memcmp(&record.inputs, &request, sizeof request), 0);
  for (cFakePartition* machine : mFactory.made) {
    const std::vector<u32> busses = machine->InputBusses();
    ASSERT_EQ(busses.size(), UNIT_BUS_COUNT);
    // Inputs 0 and 1 share one source, so input 1 is given input 0's row, and both are 0.
    EXPECT_EQ(busses[0], 0u);
    EXPECT_EQ(busses[1], 0u);
    EXPECT_EQ(busses[2], UNIT_BUS_NONE);
  }
}

TEST_F(DSPunitTest, FailedChipCommandIsReportedAsADSPFault) {
  StartCore();
  // Only the next SendZ80Command fails, so the second send further down succeeds.
  mCard->InjectFault({FennOp::SendZ80Command, 0, FennFaultMode::NextCalls, 1, ERRVAL_FENNOC_COMMAND_TIMEOUT});
  const u8 message[3] = {7, 1, 2};
  EXPECT_EQ(mUnit->SendDSPcommand(1, 0, message, sizeof message), ERRVAL_FENNOC_COMMAND_TIMEOUT);
  Notification fault{};
  ASSERT_TRUE(mUI.WaitFor(RESPONSE_DSP_FAULT, 0, &fault));
  EXPECT_EQ(fault.unit, 0u);
  Notification text{};
  ASSERT_TRUE(mUI.WaitFor(RESPONSE_TEXT_MESSAGE, 0, &text));
  EXPECT_NE(text.text.find("Sending Z80 command 7"), std::string::npos) << text.text;
  EXPECT_EQ(mUnit->SendDSPcommand(1, 0, message, sizeof message), 0);
}

// Isolated failures never add up; a run of four logs once, and the recovery once.
TEST_F(DSPunitTest, PeriodicErrorsAreLoggedOnTheThirdInARowAndTheRecoveryOnce) {
  StartCore();
  mCard->KeepCalls();
  for (u32 nth : {2u, 4u, 6u})
    mCard->InjectFault({FennOp::GetPeriodicData, 0, FennFaultMode::OnNthCall, nth, ERRVAL_FENNOC_COMMAND_TIMEOUT});
  auto periodicCalls = [&] {
    u32 count = 0;
    for (const FennCall& call : mCard->Calls()) count += call.op == FennOp::GetPeriodicData;
    return count;
  };
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (periodicCalls() < 8 && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
  ASSERT_GE(periodicCalls(), 8u);
  mCard->ClearFaults();
  // Four consecutive failures log once, at the third, and the following success logs the recovery
  // once, after the error line.
  mCard->InjectFault({FennOp::GetPeriodicData, 0, FennFaultMode::NextCalls, 4, ERRVAL_FENNOC_COMMAND_TIMEOUT});
  const std::string recovery = "Getting periodic data for Unit 0::Uptime";
  const std::string log = WaitForLog(recovery);
  EXPECT_EQ(Count(log, recovery), 1u);
  EXPECT_EQ(Count(log, "Getting periodic data for Unit 0: "), 1u);
  EXPECT_LT(log.find("Getting periodic data for Unit 0: "), log.find(recovery));
}

TEST_F(DSPunitTest, InvalidOpcodeFlagIsLogged) {
  StartCore();
  FennPeriodicRecord record{};
  record[FENN_PD_CHIP_BLOCK_0 + FENN_PD_CHIP_Z80_STRIDE + FENN_PD_CHIP_STRIDE + 2] = 1;
  // The opcode byte 0xFE is printed as a signed value, which gives -2 in the expected line.
  record[FENN_PD_CHIP_BLOCK_0 + FENN_PD_CHIP_Z80_STRIDE + FENN_PD_CHIP_STRIDE + 3] = 0xFE;
  mCard->QueuePeriodicData(0, record);
  const std::string line = "Unit:0 Z80:1 Tervi:1 OPCODE:-2";
  const std::string log = WaitForLog(line);
  const size_t at = log.find(line);
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(log.find(FindErrvalString(ERRVAL_FENNOC_Z80_OPCODE), at), std::string::npos);
}

// Commands reach the machines by tag through the unit thread and by position straight
// from other threads, while the card is partitioned again and again: each is answered.
TEST_F(DSPunitTest, RepartitionUnderTrafficAnswersEveryCommand) {
  StartCore();
  Restore(0);
  std::atomic<bool> stop{false};
  std::atomic<u32> sent{0}, answered{0}, unexpected{0};
  auto sender = [&](u32 seed) {
    void* done = CreateCorvathEvent();
    for (u32 round = 0; !stop.load(); ++round) {
      cSetPartitionMuteCommand mute(0, 0, (round & 1) != 0);
      bool queued = false;
      // Senders alternate between routing by tag through the unit thread and posting by position.
      if ((round + seed) % 2 == 0) {
        const std::vector<u32> tags = mFactory.Tags();
        mute.partitionTag = tags[(round * 7 + seed) % tags.size()];
        queued = mDrav->QueueCommand(&mute, done, kClientTag);
      } else {
        queued = mDrav->QueuePartitionCommand(&mute, 0, (round + seed) % 4, done);
      }
      // A command that could not be queued is not counted; every queued one must be answered, with
      // either 0 or ERRVAL_NO_PARTITION.
      if (!queued) continue;
      ++sent;
      if (!WaitForCorvathEvent(done, kWaitMs)) break;
      ++answered;
      if (mute.result != 0 && mute.result != ERRVAL_NO_PARTITION) ++unexpected;
    }
    DeleteCorvathEvent(done);
  };
  std::vector<std::thread> senders;
  for (u32 seed = 0; seed < 3; ++seed) senders.emplace_back(sender, seed);
  // Each round partitions twice: into group 3 by command, back into group 0 by restore.
  for (u32 i = 0; i < 4; ++i) {
    cPartitionUnitCommand partition(0, 3);
    EXPECT_EQ(Send(&partition), 0);
    Restore(0);
  }
  stop = true;
  for (std::thread& thread : senders) thread.join();
  EXPECT_GT(sent.load(), 0u);
  EXPECT_EQ(answered.load(), sent.load());
  EXPECT_EQ(unexpected.load(), 0u);
}

// The unit thread is held up in a command while its ring fills: the exit cannot be
// queued, so the unit ends its thread through the exit flag once the ring is worked off.
TEST_F(DSPunitTest, UnitWithAFullRingStillShutsDown) {
  StartCore();
  // Holds the unit thread inside the group-9 partition command until the gate is released.
  const u32 gate = mCard->BlockCalls(FennOp::WriteCMIXRegister, 0);
  cPartitionUnitCommand partition(0, 9);
  void* done = CreateCorvathEvent();
  ASSERT_TRUE(mDrav->QueueCommand(&partition, done, kClientTag));
  ASSERT_TRUE(mCard->WaitForBlockedCall(gate, kWaitMs));
  // Fills the rest of the unit's ring with rate-change signals, so the shutdown message cannot be
  // queued.
  for (u32 i = 0; i < CORVATH_RING_SLOTS - 1; ++i) mUnit->SignalSampleRateChange();
  std::thread deleter([this] { mDrav->DeleteDRAV(); });
  const std::string line = std::string("Shutdown: ") + FindErrvalString(ERRVAL_UNIT_QUEUE_FULL);
  const bool logged = WaitForLog(line).find(line) != std::string::npos;
  mCard->ReleaseCalls(gate);
  deleter.join();
  EXPECT_TRUE(logged);
  EXPECT_TRUE(WaitForCorvathEvent(done, 0));
  // The held command still completes, and group 9 answers out of range, as it does in the earlier
  // test.
  EXPECT_EQ(partition.result, ERRVAL_OUT_OF_RANGE);
  DeleteCorvathEvent(done);
}
