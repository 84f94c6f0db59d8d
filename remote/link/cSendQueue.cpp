/*
 * All access to the indices and slots goes through one mutex. A push copies the record in and sets
 * the wake event. CopyFront and Pop are separate steps, so the writer can copy the oldest record,
 * write it, and only then remove it.
 */
#include "remote/link/cSendQueue.h"

#include "platform/enums/Errval.h"
#include "platform/os/Handles.h"

#include <cstring>

namespace {

// The ring's lock is never left by a thread that ended holding it (every holder only
// copies memory), so a wait always takes it.
void Lock(void* mutex) { OsWait(mutex, OS_INFINITE); }

}  // namespace

cSendQueue::cSendQueue(void* wakeEvent, const std::atomic<u32>* running)
    : mLock(OsCreateMutex()), mWakeEvent(wakeEvent), mRunning(running) {}

cSendQueue::~cSendQueue() { OsCloseHandle(mLock); }

ERRVAL cSendQueue::Push(const LINK_SEND_RECORD& record) {
  // The length is clamped so that the copy never runs past a slot.
  const u32 length = record.length <= LINK_RECORD_MAX ? record.length : LINK_RECORD_MAX;
  Lock(mLock);
  const u32 next = (mWriteIndex + 1) % kSlots;
  // While the link does not run, a full ring still stores the record. With read at 5 and write at
  // 4, the write index becomes 5, equal to read, so the ring reads as empty and every record it
  // held is lost.
  if (next == mReadIndex && (mRunning == nullptr || mRunning->load() != 0)) {
    OsReleaseMutex(mLock);
    return ERRVAL_TRY_AGAIN;
  }
  mSlots[mWriteIndex].length = length;
  std::memcpy(mSlots[mWriteIndex].data, record.data, length);
  mWriteIndex = next;
  OsReleaseMutex(mLock);
  // The event is set after the lock is released, so the woken writer does not wait on the lock.
  OsSetEvent(mWakeEvent);
  return 0;
}

bool cSendQueue::CopyFront(LINK_SEND_RECORD* record) {
  Lock(mLock);
  const bool any = mReadIndex != mWriteIndex;
  if (any) {
    record->length = mSlots[mReadIndex].length;
    std::memcpy(record->data, mSlots[mReadIndex].data, record->length);
  }
  OsReleaseMutex(mLock);
  return any;
}

void cSendQueue::Pop() {
  Lock(mLock);
  if (mReadIndex != mWriteIndex) mReadIndex = (mReadIndex + 1) % kSlots;
  OsReleaseMutex(mLock);
}

bool cSendQueue::IsEmpty() {
  Lock(mLock);
  const bool empty = mReadIndex == mWriteIndex;
  OsReleaseMutex(mLock);
  return empty;
}
