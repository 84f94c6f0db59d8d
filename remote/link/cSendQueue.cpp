#include "remote/link/cSendQueue.h"

#include "foundation/CorvathThread.h"
#include "foundation/Errval.h"

#include <cstring>

cSendQueue::cSendQueue(void* wakeEvent, const std::atomic<u32>* running)
    : mLock(CreateCorvathMutex()), mWakeEvent(wakeEvent), mRunning(running) {}

cSendQueue::~cSendQueue() { DeleteCorvathMutex(mLock); }

ERRVAL cSendQueue::Push(const LINK_SEND_RECORD& record) {
  const u32 length = record.length <= LINK_RECORD_MAX ? record.length : LINK_RECORD_MAX;
  WaitForCorvathMutex(mLock, CORVATH_INFINITE);
  const u32 next = (mWriteIndex + 1) % kSlots;
  if (next == mReadIndex && mRunning->load() != 0) {
    ReleaseCorvathMutex(mLock);
    return ERRVAL_TRY_AGAIN;
  }
  mSlots[mWriteIndex].length = length;
  std::memcpy(mSlots[mWriteIndex].data, record.data, length);
  mWriteIndex = next;
  ReleaseCorvathMutex(mLock);
  SetCorvathEvent(mWakeEvent);
  return 0;
}

bool cSendQueue::CopyFront(LINK_SEND_RECORD* record) {
  WaitForCorvathMutex(mLock, CORVATH_INFINITE);
  const bool any = mReadIndex != mWriteIndex;
  if (any) {
    record->length = mSlots[mReadIndex].length;
    std::memcpy(record->data, mSlots[mReadIndex].data, record->length);
  }
  ReleaseCorvathMutex(mLock);
  return any;
}

void cSendQueue::Pop() {
  WaitForCorvathMutex(mLock, CORVATH_INFINITE);
  if (mReadIndex != mWriteIndex) mReadIndex = (mReadIndex + 1) % kSlots;
  ReleaseCorvathMutex(mLock);
}

bool cSendQueue::IsEmpty() {
  WaitForCorvathMutex(mLock, CORVATH_INFINITE);
  const bool empty = mReadIndex == mWriteIndex;
  ReleaseCorvathMutex(mLock);
  return empty;
}
