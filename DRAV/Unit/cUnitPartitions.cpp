/*
 * Keeps up to MAX_PARTITIONS_PER_UNIT partition pointers and a count behind the mutex that Init
 * creates. Publish fills the list and TakeAll empties it, handing the pointers to the caller.
 * RouteByTag and PostAt find a partition and post to it within one locked section, so a partition
 * that has been taken out can no longer be reached. The destructor deletes whatever is still
 * listed.
 */
#include "DRAV/Unit/cUnitPartitions.h"

#include "DRAV/Command/CommandRouting.h"
#include "DRAV/interface/cCommand.h"
#include "foundation/CorvathThread.h"

cUnitPartitions::cUnitPartitions() = default;

cUnitPartitions::~cUnitPartitions() {
  iUnitPartition* taken[MAX_PARTITIONS_PER_UNIT] = {};
  const u32 count = TakeAll(taken);
  for (u32 i = 0; i < count; ++i) delete taken[i];
  if (mMutex != nullptr) DeleteCorvathMutex(mMutex);
}

bool cUnitPartitions::Init() {
  if (mMutex == nullptr) mMutex = CreateCorvathMutex();
  return mMutex != nullptr;
}

// Without a lock (Init failed) the list never holds a partition, so nothing is guarded.
void cUnitPartitions::mLock() {
  if (mMutex != nullptr) WaitForCorvathMutex(mMutex, CORVATH_INFINITE);
}

void cUnitPartitions::mUnlock() {
  if (mMutex != nullptr) ReleaseCorvathMutex(mMutex);
}

std::optional<ERRVAL> cUnitPartitions::RouteByTag(cCommand* command) {
  mLock();
  iUnitPartition* found = nullptr;
  // The search stops at the first matching tag; with no match, null is passed on to
  // RouteToPartition, which decides the answer.
  for (u32 i = 0; i < mCount.load() && found == nullptr; ++i)
    if (mPartitions[i]->GetTag() == command->partitionTag) found = mPartitions[i];
  const std::optional<ERRVAL> result = RouteToPartition(found, command);
  mUnlock();
  return result;
}

bool cUnitPartitions::PostAt(u32 position, cCommand* command) {
  mLock();
  const bool posted =
      position < mCount.load() && mPartitions[position]->PostPartitionCommand(command);
  mUnlock();
  return posted;
}

bool cUnitPartitions::Publish(iUnitPartition* const* partitions, u32 count) {
  // If Init failed, nothing is listed, which keeps the lock-free paths of mLock and mUnlock
  // harmless.
  if (mMutex == nullptr || count > MAX_PARTITIONS_PER_UNIT) return false;
  mLock();
  for (u32 i = 0; i < count; ++i) mPartitions[i] = partitions[i];
  mCount = count;
  mUnlock();
  return true;
}

u32 cUnitPartitions::TakeAll(iUnitPartition* out[MAX_PARTITIONS_PER_UNIT]) {
  mLock();
  // The count is set to zero first, so loops over the list under this lock see it empty, and
  // Count() reads 0 from here on.
  const u32 count = mCount.exchange(0);
  for (u32 i = 0; i < count; ++i) {
    out[i] = mPartitions[i];
    mPartitions[i] = nullptr;
  }
  mUnlock();
  return count;
}
