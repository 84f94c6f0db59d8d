/*
 * Tests of cPartition built from the doubles, with no program layer and no mixer. The fixture
 * starts a partition on a MakeDescriptor machine and runs each command on the partition thread,
 * waiting on its completion event. The tests check the command results and notices, the hand-off
 * of loads to the loader, chunked downloads, latched chip errors, the mute reported at deletion
 * and the order of automation flags. They also check that every command is answered while a
 * partition is deleted or replaced. cPartitionSlot plays the unit's partition list: posts run
 * under a shared lock and replacements under an exclusive one.
 */
#include "DRAV/Partition/tests/PartitionDoubles.h"

#include "DRAV/interface/PartitionCommands.h"

#include "platform/enums/Errval.h"

#include <gtest/gtest.h>

#include <memory>
#include <shared_mutex>
#include <thread>

namespace {
// A result no real path gives: a command's before it is answered.
constexpr ERRVAL kNotAnswered = 7000;


// Members are destroyed in reverse order, so mPartition goes first, while the system, unit, loader
// and card it was built with still exist.
class PartitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mCard.KeepCalls();
    ASSERT_EQ(mCard.Init(), 0);
  }

  // setup gets only mDescriptor.data(), so the words live in the fixture, beside the partition,
  // rather than in a local.
  void Start(u32 partitionType) {
    mDescriptor = MakeDescriptor(partitionType);
    // Compared with the program-layer fixture, the mixer and automation slots are null here, and
    // the loader double takes the place of the program layer.
    PARTITION_SETUP setup{&mUnit, 0, &mSystem, mDescriptor.data(), nullptr, 8, 0, nullptr, 0,
                          &mLoader};
    mPartition = StartPartition(setup);
  }

  ERRVAL Run(cCommand& command) { return RunOnPartition(*mPartition, command); }

  cFennAPI mCard{nullptr, 1};
  cSystemDouble mSystem;
  cCardUnitDouble mUnit{&mCard};
  cLoaderDouble mLoader;
  std::vector<u32> mDescriptor;
  std::unique_ptr<cPartition> mPartition;
};

// Type 1 is MakeDescriptor's five-channel machine, whose first algorithm is 256; the raw-load
// checks below depend on that.
TEST_F(PartitionTest, CommandTable) {
  Start(1);  // five-channel
  const u32 tag = mPartition->GetTag();
  mPartition->SetCurrentProgram(3, 4);

  // While compare mode is on, both kinds of load are refused with ERRVAL_COMPARE_MODE before they
  // reach the loader, so Requests() stays empty until compare is left.
  cSetCompareModeCommand compareOn(0, tag, true);
  EXPECT_EQ(Run(compareOn), 0);
  cLoadProgramCommand load(0, tag, 1, 2, USER_REGISTER_TYPE{});
  EXPECT_EQ(Run(load), ERRVAL_COMPARE_MODE) << "load in compare mode";
  cLoadRawAlgorithmCommand rawInCompare(0, tag, 300);
  EXPECT_EQ(Run(rawInCompare), ERRVAL_COMPARE_MODE);
  // The notice count is taken here so the repeated compare-on can be shown to send nothing.
  const size_t notices = mSystem.Notices().size();
  cSetCompareModeCommand again(0, tag, true);
  EXPECT_EQ(Run(again), 0) << "unchanged compare mode";
  EXPECT_EQ(mSystem.Notices().size(), notices) << "an unchanged compare mode sends nothing";
  cSetCompareModeCommand compareOff(0, tag, false);
  EXPECT_EQ(Run(compareOff), 0);
  EXPECT_EQ(mSystem.Notices().back().type, RESPONSE_PROGRAM_CHANGE);
  EXPECT_EQ(mSystem.Notices().back().word, 2u);

  // A raw index is made relative to the machine type's first algorithm: 300 - 256 gives request
  // number 44, in the algorithm family.
  cLoadRawAlgorithmCommand raw(0, tag, 300);
  EXPECT_EQ(Run(raw), 0);
  ASSERT_EQ(mLoader.Requests().size(), 1u);
  EXPECT_EQ(mLoader.Requests()[0].family, PROGRAM_FAMILY_ALGORITHM);
  EXPECT_EQ(mLoader.Requests()[0].number, 44u);
  // Index 12 is below 256, so it names no algorithm of this machine type.
  cLoadRawAlgorithmCommand otherType(0, tag, 12);
  EXPECT_EQ(Run(otherType), ERRVAL_NOT_FOUND) << "an index below the machine type's first algorithm";

  // An owner class of 7 is refused. So is an input-shell slot whose third field is 500.
  cSetSoftRowSlotCommand badTarget(0, tag, 3, SOFT_ROW_SLOT{7, 0, 0});
  EXPECT_EQ(Run(badTarget), ERRVAL_NOT_FOUND);
  cSetSoftRowSlotCommand missing(0, tag, 3, SOFT_ROW_SLOT{TARGET_INPUT_SHELL, 0, 500});
  EXPECT_EQ(Run(missing), ERRVAL_NOT_FOUND);
  cSetSoftRowSlotCommand set(0, tag, 3, SOFT_ROW_SLOT{TARGET_INPUT_SHELL, 0, 1});
  EXPECT_EQ(Run(set), 0);
  EXPECT_EQ(mPartition->GetSoftRowSlot(3).ownerClass, u32{TARGET_INPUT_SHELL});
  EXPECT_EQ(mSystem.Notices().back().type, RESPONSE_SOFT_ROW_CHANGE);
  EXPECT_EQ(mSystem.Notices().back().word, 3u);
  // With the empty owner class, the other fields (9, 9) do not stop the slot from being cleared.
  cSetSoftRowSlotCommand clear(0, tag, 3, SOFT_ROW_SLOT{SOFT_ROW_EMPTY_OWNER, 9, 9});
  EXPECT_EQ(Run(clear), 0);
  EXPECT_EQ(mPartition->GetSoftRowSlot(3).ownerClass, u32{SOFT_ROW_EMPTY_OWNER});

  // Only value 0 is set, so global 49 shows that the rest arrive as zeros. The unit double keeps
  // the first value it receives in mGlobal0.
  s16 values[GLOBAL_VALUE_COUNT] = {};
  values[0] = 17;
  cSetAllGlobalsCommand all(0, tag, true, false, values);
  EXPECT_EQ(Run(all), 0);
  EXPECT_TRUE(mPartition->GetGlobalIO());
  EXPECT_FALSE(mPartition->GetGlobalMix());
  EXPECT_EQ(mPartition->GetGlobal(0), 17);
  EXPECT_EQ(mPartition->GetGlobal(49), 0);
  EXPECT_EQ(mUnit.mGlobal0.load(), 17);

  // A bare cCommand with CMD_ATTACH_PARAMETER aimed at the partition has no handler there.
  cCommand unknown(TARGET_PARTITION, CMD_ATTACH_PARAMETER, 0, tag);
  EXPECT_EQ(Run(unknown), ERRVAL_UNKNOWN_COMMAND);
}

// The loader double records the request in PrepareLoad and sets the partition running in RunLoad.
// Because the command completes only after both, IsRunning is already true when Run returns.
TEST_F(PartitionTest, LoadWaitsForTheBackgroundThread) {
  Start(0);
  cLoadProgramCommand load(0, mPartition->GetTag(), 2, 5, USER_REGISTER_TYPE{});
  EXPECT_EQ(Run(load), 0);
  ASSERT_EQ(mLoader.Requests().size(), 1u);
  EXPECT_EQ(mLoader.Requests()[0].family, 2u);
  EXPECT_EQ(mLoader.Requests()[0].number, 5u);
  EXPECT_TRUE(mPartition->IsRunning()) << "the load ran before the command completed";
  // A partition that does not run has no rounds; the load makes it run, and rounds follow.
  EXPECT_TRUE(WaitForCorvathEvent(mLoader.mRoundRun, 10000));
}

// 100 bytes in pieces of 24 gives four full pieces and a last one of 4 (4 × 24 = 96). The
// addresses step by 0x18: 0x4000, 0x4018, 0x4030, 0x4048, 0x4060.
TEST_F(PartitionTest, DownloadGoesOutInPiecesOfAtMost24Bytes) {
  Start(0);
  u8 data[100];
  // i * 7 + 1 gives distinct bytes for i below 256 because 7 is odd, so a misplaced byte shows in
  // the read-back.
  for (u32 i = 0; i < sizeof data; ++i) data[i] = static_cast<u8>(i * 7 + 1);
  // Startup's own card calls are dropped here, so only the download's writes are counted.
  mCard.ClearCalls();
  EXPECT_EQ(mPartition->DownloadChip(1, 0x4000, data, sizeof data), 0);

  std::vector<s64> counts, addresses;
  for (const FennCall& call : mCard.Calls()) {
    if (call.op != FennOp::WriteZ80Memory) continue;
    EXPECT_EQ(call.args[0], 1) << "chip 1 sits on Z80 1";
    EXPECT_EQ(call.args[1], 1) << "chip 1 keeps its image in bank 1";
    addresses.push_back(call.args[2]);
    counts.push_back(call.args[3]);
  }
  EXPECT_EQ(counts, (std::vector<s64>{24, 24, 24, 24, 4}));
  EXPECT_EQ(addresses, (std::vector<s64>{0x4000, 0x4018, 0x4030, 0x4048, 0x4060}));
  for (u32 i = 0; i < sizeof data; ++i)
    ASSERT_EQ(mCard.Z80Byte(0, 1, 1, static_cast<u16>(0x4000 + i)), data[i]) << i;
}

// The first command reaches the card. The fault then fails the next SendZ80Command, and from that
// point every chip call returns that same error without reaching the card.
TEST_F(PartitionTest, AfterAChipFailureLaterChipCommandsAreRefusedAndCounted) {
  Start(0);
  const u8 message[3] = {5, 1, 2};
  EXPECT_EQ(mPartition->DSPcommand(0, message, sizeof message), 0);
  FennFault fault{FennOp::SendZ80Command};
  fault.mode = FennFaultMode::NextCalls;
  fault.count = 1;
  mCard.InjectFault(fault);
  const ERRVAL failure = mPartition->DSPcommand(1, message, sizeof message);
  EXPECT_NE(failure, 0);
  // Clearing the calls here lets the last check show that nothing after the failure reached the
  // card.
  mCard.ClearCalls();

  u8 data[30] = {};
  EXPECT_EQ(mPartition->DSPcommand(0, message, sizeof message), failure);
  EXPECT_EQ(mPartition->ExtensionDSPcommand(0, message, sizeof message), failure);
  EXPECT_EQ(mPartition->DownloadChip(0, 0, data, sizeof data), failure);
  EXPECT_EQ(mPartition->GetRefusedChipCommands(), 3u);
  // MD_CHIP_COUNT is 2, so chip 2 returns the latched error but is not added to the refused count.
  EXPECT_EQ(mPartition->DSPcommand(2, message, sizeof message), failure)
      << "a chip beyond the machine's count sends nothing";
  EXPECT_EQ(mPartition->GetRefusedChipCommands(), 3u);
  EXPECT_TRUE(mCard.Calls().empty()) << "nothing reached the card after the failure";
  EXPECT_EQ(mPartition->GetDSPError(), failure);
}

// With OnNthCall and a count of 2, the second piece fails. 100 bytes would take five pieces, but
// only two calls are recorded.
TEST_F(PartitionTest, FailedDownloadPieceStopsTheDownloadAndLatches) {
  Start(0);
  FennFault fault{FennOp::WriteZ80Memory};
  fault.mode = FennFaultMode::OnNthCall;
  fault.count = 2;
  mCard.InjectFault(fault);
  mCard.ClearCalls();
  u8 data[100] = {};
  EXPECT_NE(mPartition->DownloadChip(0, 0x100, data, sizeof data), 0);
  EXPECT_EQ(mCard.Calls().size(), 2u) << "no piece follows the failed one";
  EXPECT_NE(mPartition->GetDSPError(), 0);
}

// A mute sets the notice, the system's stored mute and the unit's record mute. Deleting the
// partition reports each of them back as 0 and shuts the algorithm down once.
TEST_F(PartitionTest, DeletingAMutedPartitionReportsMuteZero) {
  Start(0);
  cSetPartitionMuteCommand mute(0, mPartition->GetTag(), true);
  EXPECT_EQ(Run(mute), 0);
  EXPECT_EQ(mSystem.Notices().back().type, RESPONSE_PARTITION_MUTE);
  EXPECT_EQ(mSystem.Notices().back().word, 1u);
  EXPECT_TRUE(mSystem.StoredMute());
  EXPECT_EQ(mUnit.mRecordMute.load(), 1);

  mPartition.reset();
  EXPECT_EQ(mSystem.Notices().back().type, RESPONSE_PARTITION_MUTE);
  EXPECT_EQ(mSystem.Notices().back().word, 0u);
  EXPECT_FALSE(mSystem.StoredMute());
  EXPECT_EQ(mLoader.mShutdowns.load(), 1u);
}

// The record flag is set first; the round tests note that time-code ticks are handled only while
// it is set.
TEST_F(PartitionTest, EveryAutomationFlagOfOneWakeUpIsHandled) {
  Start(0);
  mPartition->SetAutomationRecordFlag(true);
  mPartition->SignalAutomation(iAutomatedPartition::FLAG_MIDI_AUTOMATION |
                               iAutomatedPartition::FLAG_STATE_CHANGE |
                               iAutomatedPartition::FLAG_TIMECODE_TICK);
  // The flags are handled after the message of the wake-up that hands them out, so by the
  // time a second command completes they have been.
  s16 values[GLOBAL_VALUE_COUNT] = {};
  // Two commands are used because the flags are handled after the message of the wake-up that
  // hands them out. When the second command completes, all of them have been handled.
  cSetGlobalValuesCommand first(0, mPartition->GetTag(), values);
  cSetGlobalValuesCommand second(0, mPartition->GetTag(), values);
  EXPECT_EQ(Run(first), 0);
  EXPECT_EQ(Run(second), 0);
  // The loader sees the flags one at a time, in the fixed order 4, 1, 2, not in the order they
  // were ORed together.
  EXPECT_EQ(mLoader.Flags(), (std::vector<u32>{4, 1, 2}));
}

// A partition deleted while its thread waits for a load: the load completes, the commands
// queued before the deletion run, and every later command is answered 403 at once.
TEST_F(PartitionTest, DeletionDuringALoadAnswersEveryCommand) {
  Start(0);
  // While loads are held, RunLoad blocks on mLoadGate, so the partition thread stays inside the
  // load until the gate is set.
  mLoader.mHoldLoads.store(1);
  const u32 tag = mPartition->GetTag();
  cLoadProgramCommand load(0, tag, 1, 1, USER_REGISTER_TYPE{});
  void* loadDone = CreateCorvathEvent();
  load.completionEvent = loadDone;
  ASSERT_TRUE(mPartition->PostPartitionCommand(&load));
  // Waiting for mLoadEntered makes sure the next command is queued behind a load that is already
  // running.
  ASSERT_TRUE(WaitForCorvathEvent(mLoader.mLoadEntered, 10000));

  s16 values[GLOBAL_VALUE_COUNT] = {};
  cSetGlobalValuesCommand queued(0, tag, values);
  void* queuedDone = CreateCorvathEvent();
  queued.completionEvent = queuedDone;
  // kNotAnswered marks a result that nobody has written yet.
  queued.result = kNotAnswered;
  ASSERT_TRUE(mPartition->PostPartitionCommand(&queued));

  // Ownership is released so the deletion can block on its own thread while this thread keeps
  // posting to the same object.
  cPartition* partition = mPartition.release();
  std::thread deleter([partition] { delete partition; });
  // Once the partition is closing, a command is answered 403 by the post itself. Before,
  // a probe is queued, or refused when the ring is full (the unit then answers it 409).
  std::vector<std::unique_ptr<cSetGlobalValuesCommand>> probes;
  // Probes refused by a full ring are dropped and retried. Queued probes are kept alive in probes
  // until after the join, since the partition still holds them. The loop ends at the first post
  // answered ERRVAL_NO_PARTITION.
  for (;;) {
    auto probe = std::make_unique<cSetGlobalValuesCommand>(0, tag, values);
    probe->result = kNotAnswered;
    if (!partition->PostPartitionCommand(probe.get())) continue;
    const bool answered = probe->result == ERRVAL_NO_PARTITION;
    probes.push_back(std::move(probe));
    if (answered) break;
  }
  // The gate opens only once the partition is known to be closing, so the deletion has to wait for
  // the held load to finish.
  SetCorvathEvent(mLoader.mLoadGate);
  deleter.join();

  // A timeout of 0 checks that the events were already set by the time the deletion returned.
  EXPECT_TRUE(WaitForCorvathEvent(loadDone, 0));
  EXPECT_EQ(load.result, 0);
  EXPECT_TRUE(WaitForCorvathEvent(queuedDone, 0));
  EXPECT_EQ(queued.result, 0);
  for (const auto& probe : probes) EXPECT_NE(probe->result, kNotAnswered);
  DeleteCorvathEvent(loadDone);
  DeleteCorvathEvent(queuedDone);
}

// Stands in for the unit's partition list: posts happen under a shared lock, the
// partition is replaced under the exclusive lock, as the unit does when it repartitions.
class cPartitionSlot {
 public:
  // Posts the command, or completes it the way the unit does when it cannot.
  void Post(cCommand* command) {
    // The shared lock lets senders post concurrently. Replace's exclusive lock waits for every
    // post in progress, so a partition is never destroyed during a post.
    std::shared_lock lock(mMutex);
    if (mPartition == nullptr) {
      command->result = ERRVAL_NO_PARTITION;
      SetCorvathEvent(command->completionEvent);
    } else if (!mPartition->PostPartitionCommand(command)) {
      command->result = ERRVAL_PARTITION_QUEUE_FULL;
      SetCorvathEvent(command->completionEvent);
    }
  }
  // Move-assigning destroys the old partition while the exclusive lock is still held.
  void Replace(std::unique_ptr<cPartition> partition) {
    std::unique_lock lock(mMutex);
    mPartition = std::move(partition);
  }
  u32 Tag() {
    std::shared_lock lock(mMutex);
    return mPartition != nullptr ? mPartition->GetTag() : 0;
  }

 private:
  std::shared_mutex mMutex;
  std::unique_ptr<cPartition> mPartition;
};

// Each sender loops on one event, and a ten-second wait with no answer counts as unanswered. Only
// 0, ERRVAL_NO_PARTITION or ERRVAL_PARTITION_QUEUE_FULL are accepted as results.
TEST_F(PartitionTest, RepartitionDuringTrafficLeavesNoCommandUnanswered) {
  constexpr u32 SENDERS = 4;
  constexpr u32 REPARTITIONS = 3;
  cPartitionSlot slot;
  const auto make = [this] {
    mDescriptor = MakeDescriptor(0);
    PARTITION_SETUP setup{&mUnit, 0, &mSystem, mDescriptor.data(), nullptr, 8, 0, nullptr, 0,
                          &mLoader};
    auto partition = std::make_unique<cPartition>(setup);
    // Null start events: make() does not wait for the partition threads to start.
    EXPECT_EQ(partition->Startup(nullptr, nullptr), 0);
    return partition;
  };
  slot.Replace(make());

  std::atomic<u8> stop{0};
  std::atomic<u32> completed{0};
  std::atomic<u32> unanswered{0};
  std::atomic<u32> unexpected{0};
  std::vector<std::thread> senders;
  for (u32 i = 0; i < SENDERS; ++i) {
    senders.emplace_back([&] {
      void* done = CreateCorvathEvent();
      s16 values[GLOBAL_VALUE_COUNT] = {};
      while (stop.load() == 0) {
        // The tag is read under a separate lock from the post, so it may belong to a partition
        // that has since been replaced.
        cSetGlobalValuesCommand command(0, slot.Tag(), values);
        command.completionEvent = done;
        command.result = kNotAnswered;
        slot.Post(&command);
        if (!WaitForCorvathEvent(done, 10000)) {
          unanswered.fetch_add(1);
          break;
        }
        const ERRVAL result = command.result;
        if (result != 0 && result != ERRVAL_NO_PARTITION && result != ERRVAL_PARTITION_QUEUE_FULL)
          unexpected.fetch_add(1);
        completed.fetch_add(1);
      }
      DeleteCorvathEvent(done);
    });
  }
  // Each round waits until at least SENDERS more commands have completed, so traffic is flowing
  // during every replacement.
  for (u32 round = 0; round < REPARTITIONS; ++round) {
    const u32 before = completed.load();
    while (completed.load() < before + SENDERS) std::this_thread::yield();
    // The slot is emptied before make() runs. mDescriptor is therefore rewritten only when no
    // partition is in the slot, and senders also meet an empty slot.
    slot.Replace(nullptr);
    slot.Replace(make());
  }
  stop.store(1);
  for (std::thread& sender : senders) sender.join();
  // The last partition is deleted only after every sender has joined, and before the fixture
  // members go away.
  slot.Replace(nullptr);
  EXPECT_EQ(unanswered.load(), 0u);
  EXPECT_EQ(unexpected.load(), 0u);
}

}  // namespace
