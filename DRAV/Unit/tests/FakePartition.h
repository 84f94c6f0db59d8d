/*
 * Stands in for a unit partition in tests. It runs each posted command on its own thread and
 * records it, and it completes anything still queued at teardown with ERRVAL_NO_PARTITION. Each
 * partition reports every command it ran to the factory that made it, which counts runs under its
 * own mutex so a test can block in WaitForRuns until enough have happened. The factory installs
 * itself as the global partition factory for its lifetime. It can be told to fail creation or
 * startup for one partition index.
 */
#pragma once
// A partition double with a real command thread: it completes every command it is given
// (0 for partition commands, 403 for what is still queued when it goes away) and records
// what it received. The factory makes them for the unit and can be told to fail.
#include "DRAV/Command/CommandCompletion.h"
#include "DRAV/Command/CommandRouting.h"
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/PartitionFactory.h"
#include "DRAV/Unit/iUnitPartition.h"
#include "DRAV/interface/PartitionCommands.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// One entry per command run. Fields that do not belong to the command's code stay 0, so a mute
// entry has family and number 0.
struct ReceivedCommand {
  u32 code;
  u32 family, number;  // of a load (200)
  u8 mute;             // of a mute (205)
};

class cFakePartitionFactory;

class cFakePartition final : public iUnitPartition {
 public:
  cFakePartition(const PARTITION_CREATE_INFO& info, cFakePartitionFactory* factory)
      : mInfo(info), mTag(info.drav->CreateTag()), mFactory(factory) {}

  // Only a started partition has a thread to stop. After kExit, mRun drains the rest of the queue
  // before the thread ends, so no posted command is left uncompleted.
  ~cFakePartition() override {
    if (mThread.IsLaunched()) {
      mThread.PostCorvathThreadMessage(kExit, 0);
      WaitForCorvathThreadEnd(&mThread, CORVATH_INFINITE);
    }
  }

  ERRVAL Startup(void* threadStarted, void* backgroundStarted) override;
  u32 GetTag() const override { return mTag; }
  // The command pointer travels as the message value; mRun casts it back before running it.
  bool PostPartitionCommand(cCommand* command) override {
    return mThread.PostCorvathThreadMessage(kCommand, reinterpret_cast<std::uintptr_t>(command));
  }
  ERRVAL RunPartitionCommand(cCommand* command) override;
  ERRVAL RunParameterCommand(u32, cCommand*) override { return ERRVAL_NO_PARAMETER; }
  bool GetRunningAlgorithmTag(u32*) const override { return false; }
  ERRVAL RunAlgorithmCommand(cCommand*) override { return ERRVAL_ALGORITHM_MISMATCH; }
  bool PostExitMute() override { return true; }
  bool PostSessionOpen() override { return true; }
  bool PostSessionClose() override { return true; }
  void SignalRateChange() override {}
  void SignalInputBusses(const u32 busses[UNIT_BUS_COUNT]) override {
    std::lock_guard<std::mutex> lock(mMutex);
    inputBusses.assign(busses, busses + UNIT_BUS_COUNT);
  }
  void SignalOutputBusses(const u32*) override {}
  void SetAutomationRecordFlag(bool) override {}
  void SetAutomationFlag(bool) override {}

  std::vector<u32> InputBusses() {
    std::lock_guard<std::mutex> lock(mMutex);
    return inputBusses;
  }
  std::vector<ReceivedCommand> Received() {
    std::lock_guard<std::mutex> lock(mMutex);
    return received;
  }

  const PARTITION_CREATE_INFO mInfo;

 private:
  enum : u16 { kCommand = 0, kExit = 5 };
  // Thread entry point; self is the partition passed to LaunchCorvathThread in Startup.
  static void Thread(void* self) {
    static_cast<cFakePartition*>(self)->mRun();
    cCorvathThreadBlock::ExitCorvathThread();
  }
  void mRun() {
    for (;;) {
      u16 id = 0;
      std::uintptr_t value = 0;
      u32 flags = 0;
      // A failed wait is retried, so the loop ends only on kExit.
      if (!mThread.WaitForCorvathThreadMessage(&id, &value, &flags, CORVATH_INFINITE)) continue;
      auto* command = reinterpret_cast<cCommand*>(value);
      // The result of ExecuteOnPartition for this partition is what the command completes with.
      if (id == kCommand) CompleteCommand(command, ExecuteOnPartition(*this, command));
      if (id != kExit) continue;
      // With a timeout of 0 this only takes messages already queued; commands among them complete
      // with ERRVAL_NO_PARTITION and other ids are dropped.
      while (mThread.WaitForCorvathThreadMessage(&id, &value, &flags, 0))
        if (id == kCommand) CompleteCommand(reinterpret_cast<cCommand*>(value), ERRVAL_NO_PARTITION);
      return;
    }
  }

  const u32 mTag;
  cFakePartitionFactory* mFactory;
  cCorvathThreadBlock mThread;
  std::mutex mMutex;
  std::vector<ReceivedCommand> received;
  std::vector<u32> inputBusses;
};

class cFakePartitionFactory final : public iPartitionFactory {
 public:
  // Restoring mPrevious in the destructor means nested factories must be destroyed in reverse
  // order of creation.
  cFakePartitionFactory() { mPrevious = SetPartitionFactory(this); }
  ~cFakePartitionFactory() { SetPartitionFactory(mPrevious); }

  iUnitPartition* CreatePartition(const PARTITION_CREATE_INFO& info) override {
    // Checked before allocating, so a failed index leaves nothing in made or tags. The default
    // 0xFFFFFFFF fails only an index equal to it.
    if (info.index == failCreateAt.load()) return nullptr;
    auto* partition = new cFakePartition(info, this);
    std::lock_guard<std::mutex> lock(mMutex);
    made.push_back(partition);
    tags.push_back(partition->GetTag());
    return partition;
  }

  // Called by a partition after each command it ran.
  void Ran() {
    std::lock_guard<std::mutex> lock(mMutex);
    ++mRuns;
    mChanged.notify_all();
  }
  // Waits until the partitions made so far have run at least count commands in all.
  bool WaitForRuns(u32 count) {
    std::unique_lock<std::mutex> lock(mMutex);
    // Times out after 20 s and then returns false. mRuns sums the runs of every partition this
    // factory made.
    return mChanged.wait_for(lock, std::chrono::seconds(20), [&] { return mRuns >= count; });
  }
  std::vector<u32> Tags() {
    std::lock_guard<std::mutex> lock(mMutex);
    return tags;
  }

  std::atomic<u32> failCreateAt{0xFFFFFFFF};
  std::atomic<u32> failStartAt{0xFFFFFFFF};
  std::vector<cFakePartition*> made;  // may point at deleted partitions: compare only

 private:
  iPartitionFactory* mPrevious = nullptr;
  std::mutex mMutex;
  std::condition_variable mChanged;
  u32 mRuns = 0;
  std::vector<u32> tags;
};

inline ERRVAL cFakePartition::Startup(void* threadStarted, void* backgroundStarted) {
  // Fails before the thread is launched, so the destructor of a partition that failed here skips
  // the exit message and join.
  if (mInfo.index == mFactory->failStartAt.load()) return ERRVAL_NO_RESOURCE;
  if (!mThread.LaunchCorvathThread(&cFakePartition::Thread, this, CORVATH_PRIORITY_NORMAL,
                                   threadStarted, "Partition Thread"))
    return ERRVAL_NO_RESOURCE;
  // backgroundStarted is set right after launch because this double starts no second thread.
  SetCorvathEvent(backgroundStarted);
  return 0;
}

inline ERRVAL cFakePartition::RunPartitionCommand(cCommand* command) {
  // family, number and mute start at 0 and are filled only for the matching command code.
  ReceivedCommand entry{static_cast<u32>(command->code), 0, 0, 0};
  if (command->code == CMD_LOAD_PROGRAM) {
    auto* load = static_cast<cLoadProgramCommand*>(command);
    entry.family = load->bank;
    entry.number = load->program;
  }
  if (command->code == CMD_SET_PARTITION_MUTE)
    entry.mute = static_cast<cSetPartitionMuteCommand*>(command)->mute;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    received.push_back(entry);
  }
  // Ran is called after the entry is stored, so once WaitForRuns sees the count, Received()
  // already holds this command.
  mFactory->Ran();
  return 0;
}
