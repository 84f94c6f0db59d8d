// The unit record's setters and the broadcasts over the unit's partitions.
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/cDSPunit.h"

#include <cstring>
#include <utility>

void cDSPunit::mWakeBackground() { SetCorvathEvent(mBackgroundWakeEvent); }

// Runs change on the partition's record under the unit mutex; a change marks the record
// dirty and (wake) has the background thread save it.
template <typename Change>
void cDSPunit::mChangeRecord(u32 partition, Change change, bool wake) {
  // An out-of-range partition, or a unit without a mutex, leaves the record untouched and marks
  // nothing.
  if (partition >= UNIT_RECORD_PARTITIONS || mUnitMutex == nullptr) return;
  WaitForCorvathMutex(mUnitMutex, CORVATH_INFINITE);
  const bool changed = change(mRecord.partitions[partition]);
  if (changed) mRecordDirty = 1;
  ReleaseCorvathMutex(mUnitMutex);
  // The wake comes after the mutex is released, and only when the record actually changed.
  if (changed && wake) mWakeBackground();
}

void cDSPunit::SetPartitionProgram(u32 partition, u32 family, u32 number) {
  mChangeRecord(partition, [&](PARTITION_RECORD& record) {
    // Family and number are compared together, so a change to only one of them still counts as a
    // change.
    if (record.programFamily == family && record.programNumber == number) return false;
    record.programFamily = family;
    record.programNumber = number;
    return true;
  }, true);
}

void cDSPunit::SetPartitionMute(u32 partition, u8 mute) {
  mChangeRecord(partition, [&](PARTITION_RECORD& record) {
    // std::exchange returns the old value, so the result is true exactly when the stored mute
    // differs from the new one.
    return std::exchange(record.mute, mute) != mute;
  }, true);
}

void cDSPunit::SetPartitionGlobalMix(u32 partition, u8 globalMix) {
  mChangeRecord(partition, [&](PARTITION_RECORD& record) {
    return std::exchange(record.globalMix, globalMix) != globalMix;
  }, true);
}

void cDSPunit::SetPartitionGlobalIO(u32 partition, u8 globalIO) {
  mChangeRecord(partition, [&](PARTITION_RECORD& record) {
    return std::exchange(record.globalIO, globalIO) != globalIO;
  }, true);
}

void cDSPunit::SetPartitionGlobal(u32 partition, u32 index, u16 value) {
  // A global index out of range is dropped before the record is locked; changes to globals mark
  // the record dirty but pass wake false, so the background thread is not woken for them.
  if (index >= UNIT_RECORD_GLOBALS) return;
  mChangeRecord(partition, [&](PARTITION_RECORD& record) {
    return std::exchange(record.globals[index], value) != value;
  }, false);
}

void cDSPunit::mStoreRequests(const UNIT_INPUT_REQUEST* inputs,
                              const UNIT_OUTPUT_REQUEST* outputs) {
  WaitForCorvathMutex(mUnitMutex, CORVATH_INFINITE);
  bool changed = false;
  if (inputs != nullptr && std::memcmp(&mRecord.inputs, inputs, sizeof *inputs) != 0) {
    mRecord.inputs = *inputs;
    changed = true;
  }
  if (outputs != nullptr && std::memcmp(&mRecord.outputs, outputs, sizeof *outputs) != 0) {
    mRecord.outputs = *outputs;
    changed = true;
  }
  if (changed) mRecordDirty = 1;
  ReleaseCorvathMutex(mUnitMutex);
  if (changed) mWakeBackground();
  // While automation is active, the current session is marked dirty on every call, even when
  // nothing changed.
  if (mDRAV->IsAutomationActive()) mDRAV->GetSystemDatabase()->SetCurrentSessionDirty(true);
}

UNIT_RECORD cDSPunit::GetUnitRecord() {
  WaitForCorvathMutex(mUnitMutex, CORVATH_INFINITE);
  // The copy is made under the mutex, so the caller gets inputs, outputs and partitions all from
  // one consistent moment.
  const UNIT_RECORD record = mRecord;
  ReleaseCorvathMutex(mUnitMutex);
  return record;
}

void cDSPunit::RequestRestore(bool doubleSpeed, PARTITION_GROUP group, bool automation) {
  WaitForCorvathMutex(mUnitMutex, CORVATH_INFINITE);
  // All restore parameters are written under the mutex together with the request flag, and the
  // background thread is woken only after the release; WaitForRestoreDone then waits for that
  // restore.
  mRestoreDoubleSpeed = doubleSpeed ? 1 : 0;
  mRestoreGroup = group;
  mRestoreAutomation = automation ? 1 : 0;
  mRestoreRequest = 1;
  ReleaseCorvathMutex(mUnitMutex);
  mWakeBackground();
}

bool cDSPunit::WaitForRestoreDone(u32 timeoutMs) {
  return WaitForCorvathEvent(mRestoreDoneEvent, timeoutMs);
}

void cDSPunit::SignalSessionOpen() {
  mPartitions.ForEach([](iUnitPartition& partition, u32) { partition.PostSessionOpen(); });
}

void cDSPunit::SignalSessionClose() {
  mPartitions.ForEach([](iUnitPartition& partition, u32) { partition.PostSessionClose(); });
}

void cDSPunit::SetAutomationRecordFlag(bool set) {
  mPartitions.ForEach(
      [set](iUnitPartition& partition, u32) { partition.SetAutomationRecordFlag(set); });
}

void cDSPunit::SetAutomationFlag(bool set) {
  // The flag is stored even when no partition exists to receive it.
  mAutomationFlag = set ? 1 : 0;
  mPartitions.ForEach([set](iUnitPartition& partition, u32) { partition.SetAutomationFlag(set); });
}
