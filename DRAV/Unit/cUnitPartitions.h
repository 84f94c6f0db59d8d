#pragma once
// The partitions of one DSP unit, in machine order, behind one lock. The unit, periodic,
// command and automation threads look partitions up and post to them while the unit's
// background thread replaces them: every look-up-and-post runs under the lock, and a
// partition is taken out of the list under the lock before it is deleted, so no thread
// can reach a partition that is going away.
#include "DRAV/Unit/iUnitPartition.h"
#include "DRAV/interface/DravTypes.h"
#include "platform/os/Types.h"

#include <atomic>
#include <optional>

class cCommand;

class cUnitPartitions {
 public:
  cUnitPartitions();
  ~cUnitPartitions();  // deletes the partitions still listed
  cUnitPartitions(const cUnitPartitions&) = delete;
  cUnitPartitions& operator=(const cUnitPartitions&) = delete;

  // False when the lock cannot be made.
  bool Init();

  // Unit thread, targets 2 to 7: the command road's step for the partition whose tag
  // the command names (403 none, 409 its ring full; empty: posted).
  std::optional<ERRVAL> RouteByTag(cCommand* command);
  // Posts a command to the partition at a position (0 = first); false when there is
  // none or its ring is full.
  bool PostAt(u32 position, cCommand* command);

  // Runs action(partition, position) on every partition, in order, under the lock; the
  // action must only post or set flags (it runs while other threads wait).
  template <typename Action>
  void ForEach(Action action) {
    mLock();
    for (u32 i = 0; i < mCount.load(); ++i) action(*mPartitions[i], i);
    mUnlock();
  }

  // Background thread: makes the started partitions the unit's (count at most 4) and
  // takes them all out again; the caller deletes what it takes.
  // False (nothing listed) without the lock or with more than 4.
  bool Publish(iUnitPartition* const* partitions, u32 count);
  u32 TakeAll(iUnitPartition* out[MAX_PARTITIONS_PER_UNIT]);

  u32 Count() const { return mCount.load(); }

 private:
  void mLock();
  void mUnlock();

  void* mMutex = nullptr;
  iUnitPartition* mPartitions[MAX_PARTITIONS_PER_UNIT] = {};
  std::atomic<u32> mCount{0};
};
