// The unit's background thread: partitioning, restore and saving the unit record.
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/PartitionFactory.h"
#include "DRAV/Unit/UnitStateSlots.h"
#include "DRAV/Unit/cDSPunit.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Enums.h"
#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"

#include <cstdio>

namespace {
// Even without a signal, the thread looks for pending jobs every 2000 ms.
constexpr u32 kWakeMs = 2000;
// Pause between posting exit mutes to the old partitions and deleting them.
constexpr u32 kExitMuteMs = 200;
// Pause after the mixer changes speed, before partitions are created at the new speed.
constexpr u32 kSpeedChangeMs = 500;
}  // namespace

void cDSPunit::BackgroundThread(void* unit) {
  static_cast<cDSPunit*>(unit)->mBackgroundThread();
  cCorvathThreadBlock::ExitCorvathThread();
}

void cDSPunit::mBackgroundThread() {
  for (;;) {
    // The wait result is ignored: a timeout and a signal both lead to a check for pending jobs.
    WaitForCorvathEvent(mBackgroundWakeEvent, kWakeMs);
    // Every pending job runs before the next wait.
    while (mExit.load() == 0) {
      const PARTITION_GROUP_ROW* group = nullptr;
      u32 tag = 0;
      u8 automation = 0, doubleSpeed = 0;
      PARTITION_GROUP restoreGroup = PARTITION_GROUP_NONE;
      // Each call takes one job under the unit mutex, so a request posted while a job runs is
      // picked up by the next iteration.
      const BACKGROUND_JOB job = mTakeJob(&group, &tag, &automation, &doubleSpeed, &restoreGroup);
      if (job == kJobNone) break;
      // A partitioning requested by a command always restores without automation; only mRestore
      // passes the stored automation flag.
      if (job == kJobPartition) mPartition(group, tag, false);
      if (job == kJobRestore) mRestore(doubleSpeed != 0, restoreGroup, automation != 0);
      if (job == kJobSave) mSave();
    }
    // mExit is checked only between jobs, so it never interrupts a partitioning or a save halfway.
    if (mExit.load() != 0) return;
  }
}

// One job under the unit mutex: a partition request, else a restore, else a save.
cDSPunit::BACKGROUND_JOB cDSPunit::mTakeJob(const PARTITION_GROUP_ROW** group, u32* tag,
                                            u8* automation, u8* doubleSpeed,
                                            PARTITION_GROUP* restoreGroup) {
  BACKGROUND_JOB job = kJobNone;
  WaitForCorvathMutex(mUnitMutex, CORVATH_INFINITE);
  // Priority is partition, then restore, then save: with all three pending, the partition runs
  // first and the restore and save follow on later iterations.
  if (mPartitionRequest != 0) {
    // The request flag is cleared under the mutex that sets it, so a newer request made while this
    // job runs is not lost.
    mPartitionRequest = 0;
    *group = mRequestedGroup;
    *tag = mRequesterTag;
    job = kJobPartition;
  } else if (mRestoreRequest != 0) {
    mRestoreRequest = 0;
    *doubleSpeed = mRestoreDoubleSpeed;
    *restoreGroup = mRestoreGroup;
    *automation = mRestoreAutomation;
    job = kJobRestore;
  } else if (mRecordDirty != 0) {
    mRecordDirty = 0;
    job = kJobSave;
  }
  ReleaseCorvathMutex(mUnitMutex);
  return job;
}

void cDSPunit::mRestore(bool doubleSpeed, PARTITION_GROUP group, bool automation) {
  // The mixer and mDoubleSpeed change before partitioning, so mPartition picks the new speed's
  // base address, group table and record slot.
  mMixer.RequestDoubleSpeed(doubleSpeed);
  mDoubleSpeed = doubleSpeed ? 1 : 0;
  OsSleep(kSpeedChangeMs);
  // With no group, or a group missing from the speed's table, only the speed changes; restore-done
  // is signalled in every case so WaitForRestoreDone returns.
  if (group != PARTITION_GROUP_NONE) {
    if (const PARTITION_GROUP_ROW* row = FindPartitionGroup(group, doubleSpeed))
      mPartition(row, 0, automation);
  }
  SetCorvathEvent(mRestoreDoneEvent);
}

void cDSPunit::mSave() {
  const PARTITION_GROUP group = mGroupId.load();
  // Record slots are keyed by group, so nothing is saved while the unit is unpartitioned.
  if (group == PARTITION_GROUP_NONE) return;
  const UNIT_RECORD record = GetUnitRecord();
  void* mutex = mDRAV->GetSystemStateMutex();
  // The system-state mutex is held only for the copy; the save request is made after it is
  // released.
  if (mutex != nullptr) WaitForCorvathMutex(mutex, CORVATH_INFINITE);
  const ERRVAL result =
      StoreUnitRecord(mDRAV->GetSystemState(), mIndex, record, group, mDoubleSpeed.load() != 0);
  if (mutex != nullptr) ReleaseCorvathMutex(mutex);
  // A state save is requested only when a slot existed for this unit and group.
  if (result == 0) mDRAV->mRequestStateSave();
}

void cDSPunit::mDeletePartitions() {
  iUnitPartition* taken[MAX_PARTITIONS_PER_UNIT] = {};
  // TakeAll removes the partitions from mPartitions before they are deleted, so nothing can be
  // routed to a deleted object.
  const u32 count = mPartitions.TakeAll(taken);
  for (u32 i = 0; i < count; ++i) delete taken[i];
}

// Partitions the card into the group's machines; automation: the partitions are restored
// for automation. Partition commands that reach the unit meanwhile are held until the
// machines are restored. A failure leaves the unit unpartitioned and tells the user
// interfaces.
ERRVAL cDSPunit::mPartition(const PARTITION_GROUP_ROW* group, u32 tag, bool automation) {
  // Set before the old partitions are torn down, so partition commands are held from the first
  // step until the new machines are restored.
  mRestoring = true;
  const ERRVAL result = mPartitionAndRestore(group, tag, automation);
  mRestoring = false;
  // The flag is raised on success and on failure alike, so held commands are never left waiting.
  mUnitThreadBlock.SetCorvathThreadFlags(kFlagReleaseHeld);
  return result;
}

ERRVAL cDSPunit::mPartitionAndRestore(const PARTITION_GROUP_ROW* group, u32 tag,
                                      bool automation) {
  // Readers see no current group while the partitions are replaced; it is set again only after the
  // restore.
  mCurrentGroup = nullptr;
  mPartitions.ForEach([](iUnitPartition& partition, u32) { partition.PostExitMute(); });
  // The 200 ms pause for the exit mutes is skipped when there were no partitions.
  if (mPartitions.Count() != 0) OsSleep(kExitMuteMs);
  mDeletePartitions();
  mMachineCount = 0;
  // From here the unit counts as unpartitioned, and it stays so if starting the new group fails.
  mGroupId = PARTITION_GROUP_NONE;

  iUnitPartition* started[MAX_PARTITIONS_PER_UNIT] = {};
  const ERRVAL result = mStartPartitions(group, started);
  if (result != 0) {
    ErrorMessage(result, "Partitioning DSP Card %d\n", mIndex);
    // Even a failure stores the unit's IO and sends a configuration change, so user interfaces
    // learn that the unit is now unpartitioned.
    mStoreUnitIO();
    cAsynchronousDatabaseResponse response(RESPONSE_CONFIGURATION_CHANGE, mIndex, 0, tag);
    mDRAV->SendToUIs(&response);
    char text[128];
    std::snprintf(text, sizeof text, "Partitioning DSP Card %u failed %d '%s'", mIndex, result,
                  FindErrvalString(result));
    mDRAV->BroadcastText(text);
    return result;
  }
  LogText("Partitioned DSP Card %d as %d machines '%s'\n", mIndex, group->machineCount,
          group->name);
  mMachineCount = group->machineCount;
  mGroupId = group->id;
  mStoreUnitIO();
  mStoreGroup(group->id);
  cAsynchronousDatabaseResponse response(RESPONSE_CONFIGURATION_CHANGE, mIndex, 0, tag);
  mDRAV->SendToUIs(&response);

  UNIT_RECORD record{};
  // The default comes first because LoadUnitRecord leaves the record unchanged when there is no
  // slot; the default is then what gets restored.
  DefaultUnitRecord(group->id, mDoubleSpeed.load() != 0, &record);
  void* mutex = mDRAV->GetSystemStateMutex();
  if (mutex != nullptr) WaitForCorvathMutex(mutex, CORVATH_INFINITE);
  LoadUnitRecord(mDRAV->GetSystemState(), mIndex, &record, group->id, mDoubleSpeed.load() != 0);
  if (mutex != nullptr) ReleaseCorvathMutex(mutex);
  WaitForCorvathMutex(mUnitMutex, CORVATH_INFINITE);
  // The record is mirrored under the unit mutex, which the partition-record setters and
  // GetUnitRecord also use.
  mRecord = record;
  ReleaseCorvathMutex(mUnitMutex);

  // The stored selections are applied as they are; one that no longer resolves leaves
  // the previous one in place.
  mSelectInputs(&record.inputs, 0);
  mSelectOutputs(&record.outputs, 0);
  // Selections are applied before the partitions are restored, so the machines start on their
  // stored routing.
  mRestorePartitions(record, automation);
  // The group is published only once its machines are restored.
  mCurrentGroup = group;
  return 0;
}

ERRVAL cDSPunit::mStartPartitions(const PARTITION_GROUP_ROW* group,
                                  iUnitPartition* started[MAX_PARTITIONS_PER_UNIT]) {
  iPartitionFactory* factory = GetPartitionFactory();
  const bool doubleSpeed = mDoubleSpeed.load() != 0;
  ERRVAL result = 0;
  u32 count = 0;
  // The loop stops at the first failure; at that point count is the number of partitions that
  // started.
  for (; count < group->machineCount && result == 0; ++count) {
    const PARTITION_CREATE_INFO info{this,
                                     count,
                                     mDRAV,
                                     group->machines[count].data(),
                                     &mMixer,
                                     GetDSPBaseAddress(doubleSpeed),
                                     static_cast<u8>(doubleSpeed ? 1 : 0),
                                     mAutomation,
                                     mAutomationFlag.load()};
    iUnitPartition* partition = factory != nullptr ? factory->CreatePartition(info) : nullptr;
    if (partition == nullptr) {
      result = ERRVAL_NO_MEMORY;
      ErrorMessage(result, "Creating partition object\n");
      break;
    }
    // A partition that failed after starting one thread left that thread's signal set.
    ResetCorvathEvent(mLoadDoneEvent);
    ResetCorvathEvent(mPartitionStartedEvent);
    result = partition->Startup(mLoadDoneEvent, mPartitionStartedEvent);
    if (result != 0) {
      ErrorMessage(result, "Starting up partition\n");
      delete partition;
      break;
    }
    // Both signals are awaited without a limit before the next partition is created, so machines
    // start one at a time in group order.
    WaitForCorvathEvent(mLoadDoneEvent, CORVATH_INFINITE);
    WaitForCorvathEvent(mPartitionStartedEvent, CORVATH_INFINITE);
    started[count] = partition;
  }
  // The partitions are published together only after every one has started; a failed Publish is
  // treated like a creation failure.
  if (result == 0 && !mPartitions.Publish(started, count)) result = ERRVAL_NO_MEMORY;
  if (result != 0)
    for (u32 i = 0; i < count; ++i) delete started[i];
  return result;
}

// The unit's group in the saved state (saved only once the state is ready).
void cDSPunit::mStoreGroup(PARTITION_GROUP group) {
  void* mutex = mDRAV->GetSystemStateMutex();
  // Nothing is stored before the saved state is ready, without its mutex, or for a unit index that
  // has no group entry.
  if (!mDRAV->IsSystemStateReady() || mutex == nullptr || mIndex >= SYSTEM_STATE_UNITS) return;
  WaitForCorvathMutex(mutex, CORVATH_INFINITE);
  SYSTEM_STATE* state = mDRAV->GetSystemState();
  // Each speed keeps its own group per unit, so a change at one speed leaves the other's stored
  // group as it was.
  u32& stored = mDoubleSpeed.load() != 0 ? state->doubleGroup[mIndex] : state->normalGroup[mIndex];
  const bool changed = stored != group;
  stored = group;
  ReleaseCorvathMutex(mutex);
  // A state save is requested only when the stored group actually changed.
  if (changed) mDRAV->mRequestStateSave();
}
