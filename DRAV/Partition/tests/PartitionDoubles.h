#pragma once
// Doubles of what a partition is built with: the system object, the unit (its chip
// operations reach a simulated card) and a program layer that records what it is asked.
#include "DRAV/Database/DatabaseRecords.h"
#include "DRAV/Parameter/tests/ParameterSystemDouble.h"
#include "DRAV/Partition/cPartition.h"
#include "DRAV/interface/cAsynchronousDatabaseResponse.h"
#include "DRAV/interface/cCommand.h"
#include "foundation/CorvathThread.h"
#include "platform/fennapi/cFennAPI.h"
#include "platform/os/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

struct NOTICE {
  u32 type;
  u32 partition;
  u32 word;
};

class cSystemDouble final : public ParameterSystemDouble<iPartitionSystem> {
 public:
  cSystemDouble() : ParameterSystemDouble(2) {}

  void SendNotification(cAsynchronousDatabaseResponse* response) override {
    std::lock_guard lock(mMutex);
    mNotices.push_back({response->type, response->partition, response->Word(0)});
  }
  void StorePartitionState(u32, u32, const DatabasePartitionState& state) override {
    std::lock_guard lock(mMutex);
    mLastState.softRow0 = state.softRows[0];
    std::copy(std::begin(state.typedParameterCount), std::end(state.typedParameterCount),
              std::begin(mLastState.typedCount));
    mLastState.typedFirst = state.typedParameterIds[1][0];
    mLastState.algorithmId = state.algorithm.name != nullptr ? state.algorithm.id : -1;
    ++mStates;
  }
  void StorePartitionMute(u32, u32, bool mute) override {
    std::lock_guard lock(mMutex);
    mStoredMute = mute;
  }
  u32 GetAutomationMasterState() override { return mMasterState.load(); }

  std::vector<NOTICE> Notices() {
    std::lock_guard lock(mMutex);
    return mNotices;
  }
  // Typed parameters of the last stored state: the count of each type, the first of type 1.
  std::vector<u32> TypedParameters() {
    std::lock_guard lock(mMutex);
    return {mLastState.typedCount[0], mLastState.typedCount[1], mLastState.typedFirst};
  }
  // The running algorithm of the last stored state (-1 none): what a reader on another
  // thread may know of it, since the partition's own pointer can change under it.
  s32 StoredAlgorithmId() {
    std::lock_guard lock(mMutex);
    return mLastState.algorithmId;
  }
  bool StoredMute() {
    std::lock_guard lock(mMutex);
    return mStoredMute;
  }

  std::atomic<u32> mMasterState{0};

 private:
  struct LAST_STATE {
    SOFT_ROW_SLOT softRow0;
    u32 typedCount[DatabasePartitionState::kParameterTypes];
    u16 typedFirst;  // the first id of type 1
    s32 algorithmId = -1;
  };
  std::mutex mMutex;
  std::vector<NOTICE> mNotices;
  LAST_STATE mLastState{};
  u32 mStates = 0;
  bool mStoredMute = false;
};

// Card 0 of a simulated card library, reached the way the DSP unit reaches it. It notes
// the clock (OsTickCount) at each chip stop and the program the unit record keeps.
class cCardUnitDouble final : public iPartitionUnit {
 public:
  explicit cCardUnitDouble(cFennAPI* card) : mCard(card) {}
  u32 GetUnitID() const override { return 0; }
  ERRVAL SendDSPcommand(u32 z80, u32 chip, const u8* bytes, u32 length) override {
    return mCard->SendZ80Command(0, z80, chip, bytes, length);
  }
  ERRVAL SendExtensionCommand(u32 z80, u32 chip, const void* bytes, u32 length) override {
    return mCard->SendZ80Command(0, z80, chip + 2, static_cast<const u8*>(bytes), length);
  }
  ERRVAL BulkLoad(u32 z80, u32 chip, u32 address, u32 count, const u8* data) override {
    return mCard->WriteZ80Memory(0, z80, chip, address, count, data);
  }
  u32 GetPartitionGroup() const override { return mGroup.load(); }
  ERRVAL LoadChipProgram(u32 z80, u32 chip, const void* source, const void* kernel) override {
    ERRVAL err = mCard->LoadChipProgram(0, z80, chip, source);
    if (err == 0 && kernel != nullptr) err = mCard->LoadExtensionKernel(0, z80, chip, kernel);
    return err;
  }
  ERRVAL StopBackground(u32 z80, u32 chip) override {
    {
      std::lock_guard lock(mMutex);
      mStops.push_back(OsTickCount());
    }
    return mCard->StopBackground(0, z80, chip);
  }
  void SetPartitionProgram(u32, u32 family, u32 number) override {
    mRecordFamily.store(family);
    mRecordNumber.store(number);
  }
  void SetPartitionMute(u32, bool mute) override { mRecordMute.store(mute ? 1 : 0); }
  void SetPartitionGlobalMix(u32, bool) override {}
  void SetPartitionGlobalIO(u32, bool) override {}
  void SetPartitionGlobals(u32, const u16 values[PARTITION_GLOBAL_COUNT]) override {
    mGlobal0.store(values[0]);
  }

  std::vector<u32> TakeStops() {
    std::lock_guard lock(mMutex);
    std::vector<u32> taken;
    taken.swap(mStops);
    return taken;
  }

  std::atomic<u8> mRecordMute{0};
  std::atomic<u32> mGroup{0};
  std::atomic<u16> mGlobal0{0};
  std::atomic<u32> mRecordFamily{0};
  std::atomic<u32> mRecordNumber{0};

 private:
  cFennAPI* mCard;
  std::mutex mMutex;
  std::vector<u32> mStops;
};

// Starts a partition as its unit does and waits until both threads run.
inline std::unique_ptr<cPartition> StartPartition(const PARTITION_SETUP& setup) {
  auto partition = std::make_unique<cPartition>(setup);
  void* started = CreateCorvathEvent();
  void* backgroundStarted = CreateCorvathEvent();
  EXPECT_EQ(partition->Startup(started, backgroundStarted), 0);
  EXPECT_TRUE(WaitForCorvathEvent(started, 5000));
  EXPECT_TRUE(WaitForCorvathEvent(backgroundStarted, 5000));
  DeleteCorvathEvent(started);
  DeleteCorvathEvent(backgroundStarted);
  return partition;
}

// Runs a command on the partition thread and returns its result.
inline ERRVAL RunOnPartition(cPartition& partition, cCommand& command) {
  void* done = CreateCorvathEvent();
  command.completionEvent = done;
  EXPECT_TRUE(partition.PostPartitionCommand(&command));
  EXPECT_TRUE(WaitForCorvathEvent(done, 20000));
  DeleteCorvathEvent(done);
  return command.result;
}

// Records the loads and automation flags it is handed; a load can be held at a gate.
class cLoaderDouble final : public iPartitionLoader {
 public:
  cLoaderDouble()
      : mLoadEntered(CreateCorvathEvent()),
        mLoadGate(CreateCorvathEvent()),
        mRoundRun(CreateCorvathEvent()) {}
  ~cLoaderDouble() {
    DeleteCorvathEvent(mRoundRun);
    DeleteCorvathEvent(mLoadEntered);
    DeleteCorvathEvent(mLoadGate);
  }

  ERRVAL PrepareLoad(cPartition&, const PARTITION_LOAD_REQUEST& request,
                     PARTITION_LOAD_JOB* job) override {
    std::lock_guard lock(mMutex);
    mRequests.push_back(request);
    *job = request.family == PROGRAM_FAMILY_ALGORITHM ? LOAD_JOB_ALGORITHM : LOAD_JOB_PROGRAM;
    return 0;
  }
  ERRVAL RunLoad(cPartition& partition, PARTITION_LOAD_JOB) override {
    SetCorvathEvent(mLoadEntered);
    if (mHoldLoads.load() != 0) WaitForCorvathEvent(mLoadGate, CORVATH_INFINITE);
    partition.SetRunning(true);
    return mLoadResult.load();
  }
  void RunRound(cPartition&) override { SetCorvathEvent(mRoundRun); }
  ERRVAL SaveProgram(cPartition&, cCommand*) override { return 0; }
  ERRVAL EnterCompare(cPartition&) override { return 0; }
  ERRVAL LeaveCompare(cPartition&) override { return 0; }
  void HandleAutomation(cPartition&, u32 flag) override {
    std::lock_guard lock(mMutex);
    mFlags.push_back(flag);
  }
  void SessionOpened(cPartition&) override {}
  void SessionClosed(cPartition&) override {}
  void ShutdownAlgorithm(cPartition&) override { mShutdowns.fetch_add(1); }

  std::vector<PARTITION_LOAD_REQUEST> Requests() {
    std::lock_guard lock(mMutex);
    return mRequests;
  }
  std::vector<u32> Flags() {
    std::lock_guard lock(mMutex);
    return mFlags;
  }

  std::atomic<u8> mHoldLoads{0};
  std::atomic<ERRVAL> mLoadResult{0};
  std::atomic<u32> mShutdowns{0};
  void* mLoadEntered;
  void* mLoadGate;
  void* mRoundRun;  // set by every background round

 private:
  std::mutex mMutex;
  std::vector<PARTITION_LOAD_REQUEST> mRequests;
  std::vector<u32> mFlags;
};

// A machine descriptor of a type: one machine on unit inputs and outputs from 0, two
// chips on Z80 0 and Z80 1.
inline std::vector<u32> MakeDescriptor(u32 partitionType) {
  std::vector<u32> words(MD_WORDS, 0);
  words[MD_TYPE] = partitionType;
  words[MD_KIND] = MACHINE_INDEPENDENT;
  const bool five = partitionType == 1;
  words[MD_INPUT_SHELL] = five ? 2 : 1;   // bus layout
  words[MD_OUTPUT_SHELL] = five ? 3 : 1;
  words[MD_INPUT_SHELL_TYPE] = five ? 2 : 0;
  words[MD_OUTPUT_SHELL_TYPE] = five ? 3 : 1;
  words[MD_INPUT_BUS_MASK] = words[MD_INPUT_MUTE_MASK] = five ? 0x1F : 0x03;
  words[MD_OUTPUT_BUS_MASK] = words[MD_OUTPUT_MUTE_MASK] = five ? 0xFF : 0x03;
  words[MD_UNIT_INPUT_COUNT] = five ? 5 : 2;
  words[MD_UNIT_OUTPUT_COUNT] = five ? 8 : 2;
  words[MD_CHIP_COUNT] = 2;
  words[MD_CHIPS + 0] = 0;  // chip 0: Z80 0, chip 0
  words[MD_CHIPS + 1] = 0;
  words[MD_CHIPS + 2] = 1;  // chip 1: Z80 1, chip 1
  words[MD_CHIPS + 3] = 1;
  words[MD_FIRST_ALGORITHM] = five ? 256 : 0;
  return words;
}
