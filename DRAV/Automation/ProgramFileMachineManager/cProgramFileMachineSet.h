#pragma once
// The twelve program-file machines (3 units x 4 partitions) of the automation engine.
// Every operation runs under the set lock; frames and locates go to the machines of the
// present units as requests, which their threads serve in parallel, and the set waits for
// all of them.
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineManager.h"
#include "DRAV/Automation/iAutomationMachines.h"

#include <atomic>
#include <memory>

// The program and mute a restored machine's file starts with.
struct MACHINE_START {
  u32 bank;
  u32 program;
  u8 mute;
};

class cProgramFileMachineSet final : public iAutomationMachines {
 public:
  static constexpr u32 kLockWaitMs = 10000;

  cProgramFileMachineSet() = default;
  ~cProgramFileMachineSet() override;
  cProgramFileMachineSet(const cProgramFileMachineSet&) = delete;
  cProgramFileMachineSet& operator=(const cProgramFileMachineSet&) = delete;

  // The lock (9 when it cannot be made), the twelve machines, and the threads of the
  // present units' machines (25 when one does not start).
  ERRVAL Build(const MACHINE_CONTEXT& context, u32 unitCount);
  cProgramFileMachineManager* Machine(u32 unit, u32 partition);

  // Session operations over the present units' machines; the first error is returned.
  ERRVAL OpenAll();
  void ResetAll();
  // Session creation: every present unit's four machines get their first file from the
  // program and mute the unit's record holds; a partition that runs an algorithm without
  // a program first loads program 1 of factory bank 0 when it has that program (a failed
  // load ends the creation); without one its file starts with the algorithm it runs,
  // noted in the log. The units the system lacks get copies of unit 0's files.
  ERRVAL CreateAll();
  // One machine's first file; ERRVAL_OUT_OF_RANGE for a machine the system does not have now.
  ERRVAL CreateMachine(u32 unit, u32 partition, u32 bank, u32 program, bool mute);
  ERRVAL SetPartitionState(u32 unit, u32 partition, s32 position, u32 state, u32 originatorTag);
  // Every machine's file into the session folder; the units the system lacks get copies of
  // unit 0's files under their own names.
  ERRVAL SaveAll(const std::string& sessionFolder);
  // Every present machine from the session folder (with the program and mute its file
  // starts with), then all of them opened.
  ERRVAL RestoreAll(const std::string& sessionFolder,
                    MACHINE_START starts[AUTOMATION_RECORD_COUNT]);
  // Over all twelve machines, the present units' first; the first nonzero answer ends it.
  ERRVAL CheckReferences(u32 bank, u32 program, bool wholeBank);
  // The rewrite in every machine with the values of (unit, partition)'s record.
  ERRVAL RewriteReferences(u32 bank, u32 program, u32 unit, u32 partition);
  // Undo and redo of one machine's last pass (ERRVAL_OUT_OF_RANGE for a machine the system does not have).
  ERRVAL Undo(u32 unit, u32 partition, s32 position);
  ERRVAL Redo(u32 unit, u32 partition, s32 position);
  ERRVAL GetEventData(u32 unit, u32 partition, u32 index, AutomationEventDataBlock* block,
                      s32 offsetFrame, TIMECODE_CONVERSION conversion);

  // --- snapshots and event edits (cProgramFileMachineSetEdit.cpp) ---
  static constexpr u32 kSnapshotPostGapMs = 60;
  // Every other present machine ends its pass (one post every 60 ms), then the machine
  // takes its snapshot and commits; its result. ERRVAL_OUT_OF_RANGE for a machine the system does not have.
  ERRVAL Snapshot(u32 unit, u32 partition, s32 position, u32 type);
  // One event of a machine moved or deleted; on success every machine is located at the
  // position.
  ERRVAL ChangeEventTime(u32 unit, u32 partition, u32 index, u32 ticks,
                         const EVENT_EDIT_LIMITS& limits, u32 originatorTag, s32 position);
  ERRVAL DeleteEvent(u32 unit, u32 partition, u32 index, u32 originatorTag, s32 position);
  // The machine's event at the position (ERRVAL_OUT_OF_RANGE for a machine the system does not have).
  ERRVAL CurrentEvent(u32 unit, u32 partition, s32 position, u32* index);

  // --- iAutomationMachines ---
  void MasterStateChanged(s32 position, u32 masterState) override;
  void Frame(s32 position, bool continuing) override;
  void Locate(s32 position) override;
  void StopAndCommit(s32 position) override;
  void EndRecording(s32 position) override;
  void StartRecording(s32 position) override;

 private:
  class cSetLock;
  template <typename Action>
  ERRVAL mForPresent(Action action);
  // The machine a command names: null unless its unit is present and is partitioned into
  // at least partition + 1 machines now. Commands answer ERRVAL_OUT_OF_RANGE for null.
  cProgramFileMachineManager* mPresent(u32 unit, u32 partition);
  void mRequestAll(cProgramFileMachineManager::REQUEST request, s32 position, bool flag);

  std::unique_ptr<cProgramFileMachineManager> mMachines[AUTOMATION_RECORD_COUNT];
  MACHINE_CONTEXT mContext{};
  u32 mUnitCount = 0;
  std::atomic<u32> mMasterState{AUTOMATION_STOP};
  void* mLock = nullptr;
};
