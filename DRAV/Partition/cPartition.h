#pragma once
// One machine of a DSP card: a slice of the card's DSP chips that runs one algorithm
// between an input shell and an output shell, with its own global values, ten soft-row
// slots and its link to the automation engine. It runs two threads: the "Partition
// Thread" executes its commands one at a time, the "Partition Background Thread" carries
// out loads and, every 20 ms, a round of the program layer.
#include "DRAV/Algorithm/iAlgorithmPartition.h"
#include "DRAV/IO/cShellMixer.h"
#include "DRAV/Parameter/cParameterOwner.h"
#include "DRAV/Partition/MachineDescriptorWords.h"
#include "DRAV/Partition/iPartitionAutomation.h"
#include "DRAV/Partition/iPartitionLoader.h"
#include "DRAV/Partition/iPartitionSystem.h"
#include "DRAV/Partition/iPartitionUnit.h"
#include "DRAV/Unit/iUnitPartition.h"
#include "DRAV/interface/SoftRowSlot.h"
#include "foundation/CorvathThread.h"
#include "platform/os/Types.h"

#include <atomic>

class cAlgorithm;
class cCardMixer;
class cCommand;
struct DatabasePartitionState;

// Everything a partition is built with.
struct PARTITION_SETUP {
  iPartitionUnit* unit;
  u32 index;                          // machine index within the group
  iPartitionSystem* system;
  const u32* descriptor;              // MD_WORDS words
  cCardMixer* mixer;                  // the unit's card mixer
  u32 dspBaseAddress;                 // of the current speed
  u8 doubleSpeed;
  iPartitionAutomation* automation;   // may be null
  u8 automationFlag;
  iPartitionLoader* loader;
};

class cPartition : public cParameterOwner,
                         public iUnitPartition,
                         public iAlgorithmPartition,
                         public iAutomatedPartition {
 public:
  static constexpr u32 OWNER_CLASS = 2;
  static constexpr u32 NO_ALGORITHM = 0xFFFFFFFF;
  static constexpr u32 SOFT_ROW_EMPTY = 65535;
  static constexpr u32 PARTITION_KIND = 0;

  explicit cPartition(const PARTITION_SETUP& setup);
  // Closes the partition (below) if that has not been done, and frees its handles.
  ~cPartition() override;
  // Unmutes a muted partition, ends the threads (commands still queued are completed with
  // 403) and shuts the algorithm down; once. A class derived from cPartition calls it in
  // its own destructor, so that no thread of the partition runs while the object's
  // dynamic type changes under it.
  void Close();

  // --- iUnitPartition ---
  ERRVAL Startup(void* threadStarted, void* backgroundStarted) override;
  u32 GetTag() const override { return mTag; }
  bool PostExitMute() override;
  bool PostSessionOpen() override;
  bool PostSessionClose() override;
  void SignalRateChange() override { mRateChange.store(1); }
  void SignalInputBusses(const u32 busses[UNIT_BUS_COUNT]) override;
  void SignalOutputBusses(const u32 busses[UNIT_BUS_COUNT]) override;
  void SetAutomationRecordFlag(bool set) override { mAutomationRecordFlag.store(set ? 1 : 0); }
  void SetAutomationFlag(bool set) override { mAutomationFlag.store(set ? 1 : 0); }

  // --- iCommandPartition ---
  bool PostPartitionCommand(cCommand* command) override;
  ERRVAL RunPartitionCommand(cCommand* command) override;
  ERRVAL RunParameterCommand(u32 target, cCommand* command) override;
  bool GetRunningAlgorithmTag(u32* tag) const override;
  ERRVAL RunAlgorithmCommand(cCommand* command) override;

  // --- iAlgorithmPartition / iParameterPartition ---
  u32 GetPartitionTag() override { return mTag; }
  u32 GetPartitionIndex() override { return mIndex; }
  ERRVAL DSPcommand(u32 chip, const u8* bytes, u32 length) override;
  ERRVAL ExtensionDSPcommand(u32 chip, const void* bytes, u32 length) override;
  ERRVAL DownloadChip(u32 chip, u16 address, const u8* data, u32 length) override;
  void GrabAutomationRecord() override;
  void ReleaseAutomationRecord() override;
  s16 GetGlobal(u32 index) override;
  void SetGlobal(u32 index, s16 value) override;
  bool GetGlobalMix() override { return mGlobalMix.load() != 0; }
  bool GetGlobalIO() override { return mGlobalIO.load() != 0; }

  // --- iAutomatedPartition: flag bits for the partition thread ---
  void SignalAutomation(u32 flags) override;

  // --- for the program layer ---
  // Partition thread: queues a load on the background thread and waits for its end;
  // 21 while another load holds the load lock.
  ERRVAL QueueLoad(const PARTITION_LOAD_REQUEST& request);
  bool PostResetGlobals();
  // Every partition the unit creates is of kind 0; an algorithm must be of the same kind.
  u32 GetKind() const { return PARTITION_KIND; }
  const u32* GetDescriptor() const { return mDescriptor; }
  u32 GetMachineWord(u32 word) const { return mDescriptor[word]; }
  u32 GetChipCount() const;
  iPartitionUnit* GetUnit() const { return mUnitLink; }
  iPartitionSystem* GetSystem() const { return mSystem; }
  iPartitionAutomation* GetAutomation() const { return mAutomation; }
  PARTITION_AUTOMATION_REQUEST* GetAutomationRequest() const { return mAutomationRequest; }
  cShellMixer& GetInputShell() { return mInputShell; }
  cShellMixer& GetOutputShell() { return mOutputShell; }
  cCardMixer* GetCardMixer() const { return mCardMixer; }
  u32 GetDSPBaseAddress() const { return mDSPBaseAddress; }
  bool GetDoubleSpeed() const { return mDoubleSpeed != 0; }
  bool IsAutomated() const { return mAutomationFlag.load() != 0; }
  bool IsAutomationRecordSet() const { return mAutomationRecordFlag.load() != 0; }
  // Clears the rate-change mark and tells whether it was set.
  bool TakeRateChange() { return mRateChange.exchange(0) != 0; }

  cAlgorithm* GetRunningAlgorithm() const { return mRunning.load(); }
  void SetRunningAlgorithm(cAlgorithm* algorithm) { mRunning.store(algorithm); }
  bool IsRunning() const { return mRunningFlag.load() != 0; }
  // A partition that runs has background rounds to do; one that does not waits for messages.
  void SetRunning(bool running);
  u32 GetAlgorithmIndex() const { return mAlgorithmIndex.load(); }
  void SetAlgorithmIndex(u32 index) { mAlgorithmIndex.store(index); }

  bool GetCompareMode() const { return mCompareMode.load() != 0; }
  void SetCompareMode(bool on) { mCompareMode.store(on ? 1 : 0); }
  bool IsProgramValid() const { return mProgramValid.load() != 0; }
  void SetCurrentProgram(u32 family, u32 number);  // also marks the program valid
  u32 GetProgramFamily() const { return mProgramFamily.load(); }
  u32 GetProgramNumber() const { return mProgramNumber.load(); }
  bool IsMuted() const { return mMute.load() != 0; }

  const SOFT_ROW_SLOT& GetSoftRowSlot(u32 slot) const { return mSoftRows[slot]; }
  // Empties every slot and tells the automation engine.
  void ResetSoftRows();
  // Takes ten stored slots (a restored program's), empties each whose parameter does not
  // exist, and tells the automation engine.
  void SetSoftRows(const SOFT_ROW_SLOT slots[SOFT_ROW_SLOT_COUNT]);

  void MarkBackupDirty() { mBackupDirty.store(1); }
  // Clears the backup-dirty mark and tells whether it was set.
  bool TakeBackupDirty() { return mBackupDirty.exchange(0) != 0; }

  ERRVAL GetDSPError() const { return mDSPError.load(); }
  u32 GetRefusedChipCommands() const { return mRefusedChipCommands.load(); }
  // Dirty passes skipped because a chip command failed; cleared by a successful load.
  u32 GetSkippedRuns() const { return mSkippedRuns.load(); }
  void CountSkippedRun() { mSkippedRuns.fetch_add(1); }
  void ClearSkippedRuns() { mSkippedRuns.store(0); }
  u32 GetBackgroundRounds() const { return mRounds.load(); }

  // Copies the partition's state into the system database.
  void StoreState();
  // Mutes (true) or unmutes both shells for a partition mute (reason 32).
  void ApplyMute(bool mute);
  // The partition mute: the shells, the partition's mark and the database's record.
  void SetMute(bool mute);
  void SendNotification(u32 type, u32 word, u32 originatorTag = 0);

 private:
  enum PARTITION_MESSAGE : u16 {
    MSG_COMMAND = 0,
    MSG_RESET_GLOBALS = 1,
    MSG_EXIT_MUTE = 2,
    MSG_SESSION_OPEN = 3,
    MSG_SESSION_CLOSE = 4,
    MSG_EXIT = 5,
  };
  enum BACKGROUND_MESSAGE : u16 {
    BG_PROGRAM_LOAD = 0,
    BG_ALGORITHM_LOAD = 1,
    BG_INPUT_ASSIGNMENT = 2,
    BG_OUTPUT_ASSIGNMENT = 3,
    BG_EXIT = 4,
  };
  static constexpr u32 BACKGROUND_ROUND_MS = 20;

  // Threads (cPartitionThreads.cpp).
  static void PartitionThread(void* partition);
  static void BackgroundThread(void* partition);
  void mPartitionThread();
  void mBackgroundThread();
  void mHandleFlags(u32 flags);
  void mExitMute();
  void mCompletePending();
  bool mPostExit(cCorvathThreadBlock& block, u16 message, ERRVAL fullError, const char* text);
  void mEndThreads();
  bool mPost(u16 message, std::uintptr_t value, const char* text);
  void mSignalBusses(bool input, const u32 busses[UNIT_BUS_COUNT]);
  void mApplyBusses(bool input);

  // Start-up and end (cPartition.cpp).
  ERRVAL mStartShells();
  ERRVAL mBuildShell(bool input);
  void mReleaseAutomationLists();
  void mInitialBusses();
  void mUnmuteForDeletion();

  // Commands (cPartitionCommands.cpp).
  ERRVAL mCmdLoadProgram(cCommand* command);
  ERRVAL mCmdSaveProgram(cCommand* command);
  ERRVAL mCmdCompareMode(cCommand* command);
  ERRVAL mCmdLoadAlgorithm(cCommand* command);
  ERRVAL mCmdSoftRowSlot(cCommand* command);
  ERRVAL mCmdPartitionMute(cCommand* command);
  ERRVAL mCmdSetGlobals(const s16* values);
  ERRVAL mCmdGlobalMix(u8 value);
  ERRVAL mCmdGlobalIO(u8 value);
  ERRVAL mCmdAllGlobals(cCommand* command);
  bool mSoftRowTargetExists(const SOFT_ROW_SLOT& slot);
  cParameterOwner* mOwnerOfTarget(u32 target);
  void mFillState(DatabasePartitionState* state);

  // Chip commands (cPartitionChips.cpp).
  bool mChipAddress(u32 chip, u32* z80, u32* dspChip) const;
  bool mRefuseLatched(ERRVAL* error);
  void mLatch(ERRVAL error);
  // One chip command: send(z80, dspChip) unless the chip is unknown or a failure is
  // latched; the failure send returns is latched.
  template <class SEND>
  ERRVAL mChipCommand(u32 chip, SEND send);

  iPartitionSystem* mSystem;
  std::atomic<cAlgorithm*> mRunning{nullptr};
  iPartitionUnit* mUnitLink;
  u32 mIndex;
  u32 mTag;
  std::atomic<u8> mRateChange{0};
  std::atomic<u8> mBackupDirty{0};
  iPartitionAutomation* mAutomation;
  PARTITION_AUTOMATION_REQUEST* mAutomationRequest = nullptr;
  std::atomic<u8> mAutomationFlag;
  std::atomic<u8> mAutomationRecordFlag{0};
  cCorvathThreadBlock mThreadBlock;
  cCorvathThreadBlock mBackgroundBlock;
  std::atomic<u8> mRunningFlag{0};
  std::atomic<u32> mAlgorithmIndex{NO_ALGORITHM};
  cShellMixer mInputShell;
  cShellMixer mOutputShell;
  cCardMixer* mCardMixer;
  const u32* mDescriptor;
  void* mLoadDoneEvent = nullptr;
  void* mLoadLock = nullptr;
  std::atomic<ERRVAL> mLoadResult{0};
  std::atomic<u32> mRounds{0};
  std::atomic<u32> mRefusedChipCommands{0};
  std::atomic<u32> mSkippedRuns{0};
  std::atomic<ERRVAL> mDSPError{0};
  u32 mDSPBaseAddress;
  u8 mDoubleSpeed;
  iPartitionLoader* mLoader;
  std::atomic<u8> mCompareMode{0};
  std::atomic<u8> mProgramValid{0};
  std::atomic<u8> mMute{0};
  std::atomic<u8> mGlobalMix{0};
  std::atomic<u8> mGlobalIO{0};
  std::atomic<u32> mProgramFamily{0};
  std::atomic<u32> mProgramNumber{0};
  SOFT_ROW_SLOT mSoftRows[SOFT_ROW_SLOT_COUNT];
  // Requested bus numbers are written by the unit thread and taken by the background
  // thread; the lock is the assignment mutex.
  void* mAssignmentLock = nullptr;
  u32 mInputBusses[SHELL_MAX_BUSSES];
  u32 mOutputBusses[SHELL_MAX_BUSSES];
  std::atomic<s16> mGlobals[PARTITION_GLOBAL_COUNT];
  // Guards the closing mark together with the posting of commands.
  void* mPostGate = nullptr;
  u8 mStarted = 0;
  bool mShellListsTaken = false;  // the shells' parameters use the record's lists A and B
  bool mClosed = false;  // Close has run
  std::atomic<u8> mClosing{0};
};
