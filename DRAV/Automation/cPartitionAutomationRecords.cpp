/*
 * Holds one automation record per unit and partition in a flat array, each with its own mutex.
 * Algorithms register their main parameter list and switch their record active. Partitions attach
 * an owner, set lists A and B in the same slot array, and map the global slots. A frame thread
 * waits on the activation event while AnyActive is false. Every method looks its record up with
 * Record, does nothing for an out-of-range unit or partition, and makes its change under
 * cRecordLock.
 */
#include "DRAV/Automation/cPartitionAutomationRecords.h"

#include "DRAV/interface/CommandCodes.h"
#include "foundation/CorvathLog.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"

cPartitionAutomationRecords::cPartitionAutomationRecords() : mRecords{} {}

cPartitionAutomationRecords::~cPartitionAutomationRecords() {
  for (PARTITION_AUTOMATION_RECORD& record : mRecords)
    if (record.lock != nullptr) DeleteCorvathMutex(record.lock);
}

// Locks that already exist are kept, so a second call makes only the missing ones. If one fails,
// the locks made so far stay and the destructor frees them.
bool cPartitionAutomationRecords::CreateLocks() {
  for (PARTITION_AUTOMATION_RECORD& record : mRecords) {
    if (record.lock == nullptr) record.lock = CreateCorvathMutex();
    if (record.lock == nullptr) return false;
  }
  return true;
}

// The flat index is unit * AUTOMATION_PARTITIONS_PER_UNIT + partition; with four partitions per
// unit, unit 2 partition 1 is record 9.
PARTITION_AUTOMATION_RECORD* cPartitionAutomationRecords::Record(u32 unit, u32 partition) {
  if (unit >= AUTOMATION_UNITS || partition >= AUTOMATION_PARTITIONS_PER_UNIT) return nullptr;
  return &mRecords[unit * AUTOMATION_PARTITIONS_PER_UNIT + partition];
}

// With no record or no lock this returns without locking, and ReleaseRecord makes the same check,
// so a cRecordLock taken before CreateLocks pairs up as a no-op.
void cPartitionAutomationRecords::GrabRecord(u32 unit, u32 partition) {
  PARTITION_AUTOMATION_RECORD* record = Record(unit, partition);
  if (record == nullptr || record->lock == nullptr) return;
  // Each wait gives up after kLockRetryMs and is tried again, so the call returns only once the
  // lock is held.
  while (!WaitForCorvathMutex(record->lock, kLockRetryMs)) {
  }
}

void cPartitionAutomationRecords::ReleaseRecord(u32 unit, u32 partition) {
  PARTITION_AUTOMATION_RECORD* record = Record(unit, partition);
  if (record != nullptr && record->lock != nullptr) ReleaseCorvathMutex(record->lock);
}

void cPartitionAutomationRecords::WakePartition(u32 unit, u32 partition, u32 flags) {
  PARTITION_AUTOMATION_RECORD* record = Record(unit, partition);
  if (record == nullptr) return;
  // The owner is read and signalled under the lock, so DetachPartition cannot clear it between the
  // check and the call.
  cRecordLock lock(*this, unit, partition);
  if (record->owner != nullptr) record->owner->SignalAutomation(flags);
}

// The returned request lives inside the record and stays valid as long as this object. Only the
// program and mute requests are cleared; the active flag keeps its value.
PARTITION_AUTOMATION_REQUEST* cPartitionAutomationRecords::AttachPartition(
    u32 unit, u32 partition, iAutomatedPartition* owner) {
  PARTITION_AUTOMATION_RECORD* record = Record(unit, partition);
  if (record == nullptr) return nullptr;
  cRecordLock lock(*this, unit, partition);
  record->owner = owner;
  record->request.programRequest = 0;
  record->request.muteRequest = 0;
  return &record->request;
}

void cPartitionAutomationRecords::DetachPartition(u32 unit, u32 partition) {
  PARTITION_AUTOMATION_RECORD* record = Record(unit, partition);
  if (record == nullptr) return;
  cRecordLock lock(*this, unit, partition);
  record->owner = nullptr;
}

// The main list starts at slot 0 of the record's slot array. Unlike SetList, the slots' contents
// are left alone and only the count changes.
PARAMETER_AUTOMATION_SLOT* cPartitionAutomationRecords::SetMainList(u32 unit, u32 partition,
                                                                    u32 count, u8** dirtyFlag) {
  PARTITION_AUTOMATION_RECORD* record = Record(unit, partition);
  if (record == nullptr) return nullptr;
  if (count > AUTOMATION_MAIN_LIST_SLOTS) {
    ErrorMessage(ERRVAL_OUT_OF_RANGE, "Unit:%u Partition:%u %u automated parameters, %u kept",
                 unit, partition, count, AUTOMATION_MAIN_LIST_SLOTS);
    count = AUTOMATION_MAIN_LIST_SLOTS;
  }
  cRecordLock lock(*this, unit, partition);
  record->mainCount = count;
  if (dirtyFlag != nullptr) *dirtyFlag = &record->mainDirty;
  return record->slots;
}

PARAMETER_AUTOMATION_SLOT* cPartitionAutomationRecords::SetList(u32 unit, u32 partition, u32 count,
                                                                bool listA, u8** dirtyFlag) {
  PARTITION_AUTOMATION_RECORD* record = Record(unit, partition);
  if (record == nullptr) return nullptr;
  // Lists A and B are windows of the one slot array, starting at AUTOMATION_LIST_A_FIRST and
  // AUTOMATION_LIST_B_FIRST, each capped at its own size.
  const u32 size = listA ? AUTOMATION_LIST_A_SLOTS : AUTOMATION_LIST_B_SLOTS;
  if (count > size) {
    ErrorMessage(ERRVAL_OUT_OF_RANGE, "Unit:%u Partition:%u %u parameters in list %c, %u kept", unit,
                 partition, count, listA ? 'A' : 'B', size);
    count = size;
  }
  PARAMETER_AUTOMATION_SLOT* slots =
      &record->slots[listA ? AUTOMATION_LIST_A_FIRST : AUTOMATION_LIST_B_FIRST];
  cRecordLock lock(*this, unit, partition);
  (listA ? record->listACount : record->listBCount) = count;
  for (u32 i = 0; i < count; ++i) {
    slots[i].changed = 0;
    slots[i].newValueWaiting = 0;
    slots[i].deliveredValue = 0;
  }
  if (dirtyFlag != nullptr) *dirtyFlag = listA ? &record->listADirty : &record->listBDirty;
  return slots;
}

void cPartitionAutomationRecords::ClearList(u32 unit, u32 partition, bool listA) {
  PARTITION_AUTOMATION_RECORD* record = Record(unit, partition);
  if (record == nullptr) return;
  cRecordLock lock(*this, unit, partition);
  (listA ? record->listACount : record->listBCount) = 0;
}

// Only transitions change mActiveCount, so repeating the same state counts nothing twice. Every
// call, either way, clears all three dirty flags.
void cPartitionAutomationRecords::SetActive(u32 unit, u32 partition, bool active) {
  PARTITION_AUTOMATION_RECORD* record = Record(unit, partition);
  if (record == nullptr) return;
  bool activated = false;
  {
    cRecordLock lock(*this, unit, partition);
    const bool was = record->request.active != 0;
    record->request.active = active ? 1 : 0;
    record->listADirty = 0;
    record->listBDirty = 0;
    record->mainDirty = 0;
    if (active && !was) mActiveCount.fetch_add(1);
    if (!active && was) mActiveCount.fetch_sub(1);
    activated = active && !was;
  }
  // After the count: a frame thread that found no active record and went to sleep wakes.
  if (void* event = mActivationEvent.load(); activated && event != nullptr) SetCorvathEvent(event);
}

// Rebuilds the table from nothing. Entry i points to main-list slot slots[i].parameterIndex when
// that row belongs to an algorithm and the index is below mainCount. A slot an earlier entry
// already took is not pointed to twice: if rows 0 and 2 both name index 5, globalSlots[0] gets
// slot 5 and globalSlots[2] stays null.
void cPartitionAutomationRecords::SetGlobalSlots(u32 unit, u32 partition,
                                                 const SOFT_ROW_SLOT slots[SOFT_ROW_SLOT_COUNT]) {
  PARTITION_AUTOMATION_RECORD* record = Record(unit, partition);
  if (record == nullptr) return;
  cRecordLock lock(*this, unit, partition);
  mClearGlobalSlots(*record);
  for (u32 i = 0; i < SOFT_ROW_SLOT_COUNT; ++i) {
    if (slots[i].ownerClass != TARGET_ALGORITHM) continue;
    // The index may come from a stored program: one past the main list names no slot.
    const u32 index = slots[i].parameterIndex;
    if (index >= record->mainCount) continue;
    PARAMETER_AUTOMATION_SLOT* slot = &record->slots[index];
    bool taken = false;
    for (u32 j = 0; j < i; ++j) taken = taken || record->globalSlots[j] == slot;
    if (!taken) record->globalSlots[i] = slot;
  }
}

void cPartitionAutomationRecords::ClearGlobalSlots(u32 unit, u32 partition) {
  PARTITION_AUTOMATION_RECORD* record = Record(unit, partition);
  if (record == nullptr) return;
  cRecordLock lock(*this, unit, partition);
  mClearGlobalSlots(*record);
}

// Takes no lock itself; both callers hold the record's lock around it.
void cPartitionAutomationRecords::mClearGlobalSlots(PARTITION_AUTOMATION_RECORD& record) {
  for (PARAMETER_AUTOMATION_SLOT*& global : record.globalSlots) global = nullptr;
}
