#include "remote/link/cReceiveQueue.h"

#include "foundation/CorvathThread.h"
#include "foundation/Errval.h"
#include "remote/link/cLinkMonitor.h"

cReceiveQueue::cReceiveQueue(void* recordsArrivedEvent) : mRecordsArrived(recordsArrivedEvent) {}

ERRVAL cReceiveQueue::Push(const LINK_RECEIVED_RECORD& record) {
  if (cLinkMonitor* monitor = mMonitor.load()) monitor->NoteRecord();
  const u32 write = mWriteIndex.load(std::memory_order_relaxed);
  const u32 next = (write + 1) % kSlots;
  if (next == mReadIndex.load(std::memory_order_acquire)) return ERRVAL_TRY_AGAIN;
  mSlots[write] = record;
  mWriteIndex.store(next, std::memory_order_release);
  SetCorvathEvent(mRecordsArrived);
  return 0;
}

const LINK_RECEIVED_RECORD& cReceiveQueue::Front() const {
  return mSlots[mReadIndex.load(std::memory_order_relaxed)];
}

void cReceiveQueue::Pop() {
  const u32 read = mReadIndex.load(std::memory_order_relaxed);
  if (read == mWriteIndex.load(std::memory_order_acquire)) return;
  mReadIndex.store((read + 1) % kSlots, std::memory_order_release);
}

bool cReceiveQueue::IsEmpty() const {
  return mReadIndex.load(std::memory_order_relaxed) == mWriteIndex.load(std::memory_order_acquire);
}
