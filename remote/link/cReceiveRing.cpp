/*
 * The ring has one writer and one reader: only Push moves the write index and only Pop moves the
 * read index. One slot always stays free, so equal indices mean empty.
 */
#include "remote/link/cReceiveRing.h"

#include "platform/enums/Errval.h"
#include "platform/os/Handles.h"

ERRVAL cReceiveRing::Push(const LINK_RECEIVED_RECORD& record) {
  const u32 write = mWriteIndex.load(std::memory_order_relaxed);
  const u32 next = (write + 1) % kSlots;
  // With read at 3 and write at 2, next is 3 and the record is refused, so at most 15 records fit.
  if (next == mReadIndex.load(std::memory_order_acquire)) return ERRVAL_TRY_AGAIN;
  mSlots[write] = record;
  // The release store makes the slot copy visible before the reader's acquire load sees the new
  // index.
  mWriteIndex.store(next, std::memory_order_release);
  OsSetEvent(mRecordsArrived);
  return 0;
}

const LINK_RECEIVED_RECORD& cReceiveRing::Front() const {
  return mSlots[mReadIndex.load(std::memory_order_relaxed)];
}

void cReceiveRing::Pop() {
  const u32 read = mReadIndex.load(std::memory_order_relaxed);
  if (read == mWriteIndex.load(std::memory_order_acquire)) return;
  mReadIndex.store((read + 1) % kSlots, std::memory_order_release);
}

bool cReceiveRing::IsEmpty() const {
  return mReadIndex.load(std::memory_order_relaxed) == mWriteIndex.load(std::memory_order_acquire);
}
