#pragma once
// One DSP card of the control core (unit i serves card i). The unit owns the card's mixer,
// the partitions (machines) the card is divided into and a mirror of its stored state,
// and runs two threads: the "Unit Thread" initialises the card and executes unit and
// partition commands; the "Unit Background Thread" partitions the card, restores it and
// saves its record. The system object's periodic thread runs the unit's periodic pass.
#include "DRAV/Command/iCommandUnit.h"
#include "DRAV/IO/cIOmanager.h"
#include "DRAV/Mixer/cCardMixer.h"
#include "DRAV/Unit/PartitionGroups.h"
#include "DRAV/Unit/UnitRecord.h"
#include "DRAV/Unit/cUnitPartitions.h"
#include "foundation/CorvathList.h"
#include "foundation/CorvathThread.h"
#include "platform/fennapi/iFennocStandard.h"
#include "platform/os/Types.h"

#include <atomic>
#include <vector>

class cDRAV;
class cCommand;
class iAlgorithmAutomation;

class cDSPunit final : public cListHanger, public iCommandUnit {
 public:
  cDSPunit(cDRAV* drav, u32 index, const FENN_UNIT_ENTRY* unitEntry, iFennocStandard* card,
           u32 baseAddressNormal, u32 baseAddressDouble,
           iAlgorithmAutomation* automation = nullptr);
  ~cDSPunit() override;
  cDSPunit(const cDSPunit&) = delete;
  cDSPunit& operator=(const cDSPunit&) = delete;

  // "Creating DRAV Threads": the events, the unit mutex and both threads (8 or 25).
  ERRVAL CreateUnitThreads();
  // "Starting up units": waits up to 45000 ms for the card initialisation; its status.
  ERRVAL WaitForUnitReady();

  // iCommandUnit: target 1 is a unit command, targets 2 to 7 go to a partition.
  u32 GetUnitID() const override { return mIndex; }
  bool PostUnitCommand(cCommand* command) override;

  cDRAV* GetDRAV() const { return mDRAV; }
  // The current group id; PARTITION_GROUP_NONE while unpartitioned.
  PARTITION_GROUP GetPartitionGroup() const { return mGroupId.load(); }
  u32 GetPartitionCount() const { return mPartitions.Count(); }
  bool GetDoubleSpeed() const { return mDoubleSpeed.load() != 0; }
  cCardMixer* GetCardMixer() { return &mMixer; }
  // The DSP base address that partitions hand to their algorithm at each speed.
  u32 GetDSPBaseAddress(bool doubleSpeed) const { return mBaseAddress[doubleSpeed ? 1 : 0]; }
  // Posts a command straight to the partition at a position (0 = first), under the
  // partition lock; false when there is none or its ring is full.
  bool PostToPartitionAt(u32 position, cCommand* command);

  // The periodic pass (periodic thread); returns the release-clock-mute byte for the
  // next unit.
  u8 PeriodicPass(IO_STATUS_BLOCK* status, u8 releaseClockMute);
  // Posts a rate change to the unit thread.
  void SignalSampleRateChange();
  // Sets or clears mute reasons (MIXER_MUTE_REASON) on all of the card's channels.
  void RequestMute(u32 reasons, bool set);

  // The front LEDs: bits 0 to 2, sent to the card through the mixer-block database.
  void SetLedValue(u8 value);
  u8 GetLedValue() const { return mLedValue.load(); }

  // Restore request (power-up restore): partitions the card with the group at the
  // speed, then signals restore-done; the caller waits with WaitForRestoreDone.
  void RequestRestore(bool doubleSpeed, PARTITION_GROUP group, bool automation);
  bool WaitForRestoreDone(u32 timeoutMs);

  // Partition-record setters: store under the unit mutex when the value changes and
  // have the background thread save the record (the globals are saved with the next
  // other change).
  void SetPartitionProgram(u32 partition, u32 family, u32 number);
  void SetPartitionMute(u32 partition, u8 mute);
  void SetPartitionGlobalMix(u32 partition, u8 globalMix);
  void SetPartitionGlobalIO(u32 partition, u8 globalIO);
  void SetPartitionGlobal(u32 partition, u32 index, u16 value);
  UNIT_RECORD GetUnitRecord();

  // Broadcasts over the unit's partitions (automation engine).
  void SignalSessionOpen();
  void SignalSessionClose();
  void SetAutomationRecordFlag(bool set);
  void SetAutomationFlag(bool set);
  // Whether the stored program (family, number) exists in its bank for the machine at the
  // position and its algorithm runs there at the current speed (cDSPunitRestore.cpp).
  bool ProgramCanRun(u32 family, u32 number, u32 position, u32 loadMode);

  // Chip operations for partitions. Failures are also reported as DSP faults.
  ERRVAL SendDSPcommand(u32 z80, u32 chip, const u8* message, u32 length);
  ERRVAL SendExtensionCommand(u32 z80, u32 chip, const u8* message, u32 length);
  ERRVAL BulkLoad(u32 z80, u32 bank, u32 address, u32 count, const u8* data);
  // Loads the chip's program and, when given, its extension kernel.
  ERRVAL LoadProgram(u32 z80, u32 chip, const void* program, const void* kernel);
  ERRVAL StopBackground(u32 z80, u32 chip);

  cDSPunit* NextUnit() const { return static_cast<cDSPunit*>(ListNext()); }

 private:
  enum : u16 {
    kMsgUnitCommand = 0,
    kMsgPartitionCommand = 1,
    kMsgRateChange = 2,
    kMsgExit = 3,
    kMsgNone = 0xFFFF,
  };
  // Set on the unit thread when its exit message could not be queued.
  static constexpr u32 kFlagExit = 1;
  // Set on the unit thread when a partitioning has restored its machines: the partition
  // commands held meanwhile go on.
  static constexpr u32 kFlagReleaseHeld = 2;
  enum BACKGROUND_JOB : u32 { kJobNone = 0, kJobPartition = 1, kJobRestore = 2, kJobSave = 3 };

  // Unit thread (cDSPunit.cpp).
  static void UnitThread(void* unit);
  void mUnitThread();
  ERRVAL mInitialiseCard();
  void mRunUnitCommand(cCommand* command);
  void mRunPartitionCommand(cCommand* command);
  void mReleaseHeldCommands();
  void mDrainRing();
  void mSendLed();

  // Unit commands (cDSPunitCommands.cpp).
  ERRVAL mRequestPartitioning(cCommand* command);
  ERRVAL mSelectInputs(UNIT_INPUT_REQUEST* request, u32 flag);
  ERRVAL mSelectOutputs(UNIT_OUTPUT_REQUEST* request, u32 flag);
  // The unit's partitioning and selections into the system database.
  void mStoreUnitIO();
  // A selection applied by a unit command goes into the unit record (either may be null).
  void mStoreRequests(const UNIT_INPUT_REQUEST* inputs, const UNIT_OUTPUT_REQUEST* outputs);

  // Background thread (cDSPunitBackground.cpp).
  static void BackgroundThread(void* unit);
  void mBackgroundThread();
  BACKGROUND_JOB mTakeJob(const PARTITION_GROUP_ROW** group, u32* tag, u8* automation,
                          u8* doubleSpeed, PARTITION_GROUP* restoreGroup);
  ERRVAL mPartition(const PARTITION_GROUP_ROW* group, u32 tag, bool automation);
  ERRVAL mPartitionAndRestore(const PARTITION_GROUP_ROW* group, u32 tag, bool automation);
  ERRVAL mStartPartitions(const PARTITION_GROUP_ROW* group,
                          iUnitPartition* started[MAX_PARTITIONS_PER_UNIT]);
  void mDeletePartitions();
  void mRestore(bool doubleSpeed, PARTITION_GROUP group, bool automation);
  void mSave();
  void mStoreGroup(PARTITION_GROUP group);

  // Restore of the partitions after partitioning (cDSPunitRestore.cpp).
  void mRestorePartitions(const UNIT_RECORD& record, bool automation);
  ERRVAL mRestorePartition(u32 position, const PARTITION_RECORD& record, bool automation);
  ERRVAL mSendAndWait(u32 position, cCommand* command);

  // Record (cDSPunitRecord.cpp).
  template <typename Change>
  void mChangeRecord(u32 partition, Change change, bool wake);
  void mWakeBackground();

  // Periodic pass and chip operations (cDSPunitPeriodic.cpp, cDSPunitChips.cpp).
  void mCheckOpcodes(const u8* data);
  void mChipFault(u32 z80, u32 chip, ERRVAL code, const char* text);

  cDRAV* mDRAV;
  u32 mIndex;
  const FENN_UNIT_ENTRY* mUnitEntry;  // kept, not read
  iFennocStandard* mCard;
  iAlgorithmAutomation* mAutomation;
  u32 mBaseAddress[2];

  // Periodic thread only.
  u32 mPeriodicErrors = 0;
  u8 mPeriodicData[FENN_PERIODIC_BYTES] = {};

  // Under the unit mutex.
  UNIT_RECORD mRecord = {};
  u8 mRecordDirty = 0;
  const PARTITION_GROUP_ROW* mRequestedGroup = nullptr;
  u32 mRequesterTag = 0;
  u8 mPartitionRequest = 0;
  u8 mRestoreRequest = 0;
  u8 mRestoreAutomation = 0;
  PARTITION_GROUP mRestoreGroup = PARTITION_GROUP_NONE;
  u8 mRestoreDoubleSpeed = 0;

  // Events and the unit mutex.
  void* mInitDoneEvent = nullptr;
  void* mPartitionStartedEvent = nullptr;
  void* mLoadDoneEvent = nullptr;
  void* mBackgroundWakeEvent = nullptr;
  void* mRestoreDoneEvent = nullptr;
  void* mCommandDoneEvent = nullptr;
  void* mUnitMutex = nullptr;

  cCorvathThreadBlock mUnitThreadBlock;
  cCorvathThreadBlock mBackgroundThreadBlock;
  std::atomic<u8> mExit{0};
  cCardMixer mMixer;
  cUnitPartitions mPartitions;

  std::atomic<u8> mDoubleSpeed{1};
  std::atomic<u8> mAutomationFlag{0};
  std::atomic<ERRVAL> mCardStatus{0};
  std::atomic<u8> mLedValue{0};
  // Background thread writes, others read.
  std::atomic<const PARTITION_GROUP_ROW*> mCurrentGroup{nullptr};
  std::atomic<PARTITION_GROUP> mGroupId{PARTITION_GROUP_NONE};
  std::atomic<u32> mMachineCount{0};

  // Set by the background thread from the start of a partitioning until its machines are
  // restored. Partition commands that reach the unit thread meanwhile are held, so that a
  // restore never overwrites what a user interface sent once it was told the machines exist.
  std::atomic<bool> mRestoring{false};
  // Unit thread only: the held partition commands, in arrival order.
  std::vector<cCommand*> mHeldCommands;
  // Unit thread only: the last applied selections.
  UNIT_INPUT_REQUEST mInputRequest = {};
  UNIT_OUTPUT_REQUEST mOutputRequest = {};
};
