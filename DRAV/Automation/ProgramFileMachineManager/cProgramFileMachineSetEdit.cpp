// The set's snapshot and its event edits of one machine.
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineSet.h"
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineSetLock.h"

#include "platform/os/Clock.h"

// Every other present machine is sent an end-of-pass request, kSnapshotPostGapMs apart, before the
// snapshot request goes to this one. If there are three present units of four partitions, that is
// 11 posts and about 660 ms of sleep. The set then waits for all of them and returns this
// machine's result.
ERRVAL cProgramFileMachineSet::Snapshot(u32 unit, u32 partition, s32 position, u32 type) {
  cProgramFileMachineManager* machine = mPresent(unit, partition);
  // Snapshot types above SNAPSHOT_TO_END are rejected before any machine is touched.
  if (machine == nullptr || type > SNAPSHOT_TO_END) return ERRVAL_OUT_OF_RANGE;
  cSetLock lock(mLock);
  if (!lock.Held()) return ERRVAL_TIMED_OUT;
  const u32 count = mUnitCount * AUTOMATION_PARTITIONS_PER_UNIT;
  for (u32 i = 0; i < count; ++i) {
    if (mMachines[i].get() == machine) continue;
    mMachines[i]->Post(cProgramFileMachineManager::REQUEST_END_PASS, position, false);
    OsSleep(kSnapshotPostGapMs);
  }
  machine->Post(cProgramFileMachineManager::REQUEST_SNAPSHOT, position, false, type);
  for (u32 i = 0; i < count; ++i) mMachines[i]->WaitDone();
  return machine->RequestResult();
}

ERRVAL cProgramFileMachineSet::ChangeEventTime(u32 unit, u32 partition, u32 index, u32 ticks,
                                               const EVENT_EDIT_LIMITS& limits,
                                               u32 originatorTag, s32 position) {
  cProgramFileMachineManager* machine = mPresent(unit, partition);
  if (machine == nullptr) return ERRVAL_OUT_OF_RANGE;
  ERRVAL err = 0;
  {
    cSetLock lock(mLock);
    if (!lock.Held()) return ERRVAL_TIMED_OUT;
    err = machine->ChangeEventTime(index, ticks, limits, originatorTag);
  }
  if (err == 0) Locate(position);
  return err;
}

ERRVAL cProgramFileMachineSet::DeleteEvent(u32 unit, u32 partition, u32 index, u32 originatorTag,
                                           s32 position) {
  cProgramFileMachineManager* machine = mPresent(unit, partition);
  if (machine == nullptr) return ERRVAL_OUT_OF_RANGE;
  ERRVAL err = 0;
  {
    cSetLock lock(mLock);
    if (!lock.Held()) return ERRVAL_TIMED_OUT;
    err = machine->DeleteEvent(index, originatorTag);
  }
  // As with a moved event, every machine is located only after a successful delete, outside the
  // lock.
  if (err == 0) Locate(position);
  return err;
}

ERRVAL cProgramFileMachineSet::CurrentEvent(u32 unit, u32 partition, s32 position, u32* index) {
  cProgramFileMachineManager* machine = mPresent(unit, partition);
  if (machine == nullptr) return ERRVAL_OUT_OF_RANGE;
  cSetLock lock(mLock);
  if (!lock.Held()) return ERRVAL_TIMED_OUT;
  *index = machine->CurrentEvent(position);
  return 0;
}
