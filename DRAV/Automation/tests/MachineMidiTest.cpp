// A machine and the engine's MIDI mode together: a real partition with a loader double
// (whose load starts nothing, so the record is marked active the way a starting
// algorithm marks it) shares its record with a started engine. The machine's own
// program change and mute go out on its channel; an incoming program change reaches its
// request block and wakes its thread.
#include "DRAV/Automation/cAutomationEngine.h"
#include "DRAV/Automation/tests/AutomationDoubles.h"
#include "DRAV/Partition/tests/PartitionDoubles.h"
#include "DRAV/interface/PartitionCommands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
constexpr u32 kMachine = 1;
constexpr u32 kChannel = 5;  // unit 0, machine 1


class MachineMidiTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(mCard.Init(), 0);
    ASSERT_EQ(mEngine.Start(&mCore, &mParser), 0);
    mDescriptor = MakeDescriptor(0);
    PARTITION_SETUP setup{&mUnit, kMachine, &mSystem, mDescriptor.data(), nullptr, 8, 0,
                          mEngine.GetPartitionInterface(), 0, &mLoader};
    mPartition = std::make_unique<cPartition>(setup);
    void* started = CreateCorvathEvent();
    void* backgroundStarted = CreateCorvathEvent();
    ASSERT_EQ(mPartition->Startup(started, backgroundStarted), 0);
    EXPECT_TRUE(WaitForCorvathEvent(started, 5000));
    EXPECT_TRUE(WaitForCorvathEvent(backgroundStarted, 5000));
    DeleteCorvathEvent(started);
    DeleteCorvathEvent(backgroundStarted);
    mEngine.GetPartitionInterface()->SetActive(0, kMachine, true);
  }

  void TearDown() override {
    mPartition.reset();
    mEngine.Stop();
  }

  ERRVAL Run(cCommand& command) {
    void* done = CreateCorvathEvent();
    command.completionEvent = done;
    EXPECT_TRUE(mPartition->PostPartitionCommand(&command));
    EXPECT_TRUE(WaitForCorvathEvent(done, 10000));
    DeleteCorvathEvent(done);
    return command.result;
  }

  bool WaitForSent(size_t count) {
    return WaitUntil([&] { return mParser.Sent().size() >= count; });
  }

  cRecordingCore mCore;
  cRecordingParser mParser;
  cAutomationEngine mEngine;
  cFennAPI mCard{nullptr, 1};
  cSystemDouble mSystem;
  cCardUnitDouble mUnit{&mCard};
  cLoaderDouble mLoader;
  std::vector<u32> mDescriptor;
  std::unique_ptr<cPartition> mPartition;
};

TEST_F(MachineMidiTest, OwnChangesGoOutOnceAndIncomingProgramChangesWakeTheMachine) {
  const u32 tag = mPartition->GetTag();
  cLoadProgramCommand load(0, tag, 2048 + 130, 4, USER_REGISTER_TYPE{});
  ASSERT_EQ(Run(load), 0);
  ASSERT_TRUE(WaitForSent(3));
  cSetPartitionMuteCommand mute(0, tag, true);
  ASSERT_EQ(Run(mute), 0);
  ASSERT_TRUE(WaitForSent(4));
  // Bank 2178 is controller 0 value 17 and controller 32 value 2.
  const std::vector<MIDI_MESSAGE> expected = {{kChannel, false, 0, 17}, {kChannel, false, 32, 2},
                                              {kChannel, true, 4, 0}, {kChannel, false, 112, 64}};
  EXPECT_EQ(expected, mParser.Sent());

  mEngine.ProgramChange(kChannel, 7, 2);
  ASSERT_TRUE(WaitUntil([&] { return !mLoader.Flags().empty(); }));
  EXPECT_EQ(std::vector<u32>{iAutomatedPartition::FLAG_MIDI_AUTOMATION}, mLoader.Flags());
  PARTITION_AUTOMATION_REQUEST* request = mPartition->GetAutomationRequest();
  cRecordLock lock(*mEngine.GetPartitionInterface(), 0, kMachine);
  EXPECT_EQ(1, request->programRequest);
  EXPECT_EQ(7u, request->bank);
  EXPECT_EQ(3u, request->program);
  EXPECT_EQ(mParser.Sent().size(), 4u) << "nothing is sent twice";
}

}  // namespace
