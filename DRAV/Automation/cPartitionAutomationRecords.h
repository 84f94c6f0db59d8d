#pragma once
// The twelve partition automation records (unit x 4 + partition) and what partitions and
// algorithms call on them. The locks are made by CreateLocks (the engine's start) and
// live as long as the records, so partitions that outlive the engine's stop still find
// them; before they exist, taking a record's lock does nothing.
#include "DRAV/Automation/PartitionAutomationRecord.h"
#include "DRAV/Partition/iPartitionAutomation.h"

#include <atomic>

class cPartitionAutomationRecords final : public iPartitionAutomation {
 public:
  static constexpr u32 kLockRetryMs = 5000;

  cPartitionAutomationRecords();
  ~cPartitionAutomationRecords() override;
  cPartitionAutomationRecords(const cPartitionAutomationRecords&) = delete;
  cPartitionAutomationRecords& operator=(const cPartitionAutomationRecords&) = delete;

  // False when a lock cannot be made.
  bool CreateLocks();

  // The record of (unit, partition); null outside 3 x 4.
  PARTITION_AUTOMATION_RECORD* Record(u32 unit, u32 partition);
  // Under the record's lock: signals the owning partition, when there is one.
  void WakePartition(u32 unit, u32 partition, u32 flags);
  // The event set whenever a record becomes active (the frame thread's wake-up); null: none.
  void SetActivationEvent(void* event) { mActivationEvent.store(event); }
  // Whether any record is active: only an active machine has anything to mirror.
  bool AnyActive() const { return mActiveCount.load() != 0; }

  // --- iAlgorithmAutomation ---
  PARAMETER_AUTOMATION_SLOT* SetMainList(u32 unit, u32 partition, u32 count,
                                         u8** dirtyFlag) override;
  void SetActive(u32 unit, u32 partition, bool active) override;
  // --- iPartitionAutomation ---
  PARTITION_AUTOMATION_REQUEST* AttachPartition(u32 unit, u32 partition,
                                                iAutomatedPartition* owner) override;
  void DetachPartition(u32 unit, u32 partition) override;
  PARAMETER_AUTOMATION_SLOT* SetList(u32 unit, u32 partition, u32 count, bool listA,
                                     u8** dirtyFlag) override;
  void ClearList(u32 unit, u32 partition, bool listA) override;
  void SetGlobalSlots(u32 unit, u32 partition,
                      const SOFT_ROW_SLOT slots[SOFT_ROW_SLOT_COUNT]) override;
  void ClearGlobalSlots(u32 unit, u32 partition) override;
  void GrabRecord(u32 unit, u32 partition) override;
  void ReleaseRecord(u32 unit, u32 partition) override;

 private:
  static void mClearGlobalSlots(PARTITION_AUTOMATION_RECORD& record);

  PARTITION_AUTOMATION_RECORD mRecords[AUTOMATION_RECORD_COUNT];
  std::atomic<u32> mActiveCount{0};
  std::atomic<void*> mActivationEvent{nullptr};
};

// Holds one record's lock for a scope (a record that does not exist holds nothing).
class cRecordLock {
 public:
  cRecordLock(iPartitionAutomation& records, u32 unit, u32 partition)
      : mRecords(records), mUnit(unit), mPartition(partition) {
    mRecords.GrabRecord(mUnit, mPartition);
  }
  ~cRecordLock() { mRecords.ReleaseRecord(mUnit, mPartition); }
  cRecordLock(const cRecordLock&) = delete;
  cRecordLock& operator=(const cRecordLock&) = delete;

 private:
  iPartitionAutomation& mRecords;
  u32 mUnit;
  u32 mPartition;
};
