#pragma once
// One transmit ring of a serial link (the remote's, the boot console's): 16 slots, so at
// most 15 records wait. Any thread may push; only the link's writer thread takes records
// out. On the platform directly, so that programs without Groundwork share it.
#include "remote/link/LinkRecords.h"

#include <atomic>

class cSendQueue {
public:
  static constexpr u32 kSlots = 16;

  // wakeEvent is set after every push; running is the link's running flag, or null for a
  // ring that refuses every push while full.
  cSendQueue(void* wakeEvent, const std::atomic<u32>* running);
  ~cSendQueue();
  cSendQueue(const cSendQueue&) = delete;
  cSendQueue& operator=(const cSendQueue&) = delete;

  // 0 when queued; ERRVAL_TRY_AGAIN when full while the link runs (always, without a
  // running flag). While the link does not run a full ring takes the record anyway and
  // loses what it held, so that no sender ever waits on a stopped link.
  ERRVAL Push(const LINK_SEND_RECORD& record);
  // Copies the oldest record out; false when the ring is empty.
  bool CopyFront(LINK_SEND_RECORD* record);
  // Removes the oldest record (nothing when empty).
  void Pop();
  bool IsEmpty();

private:
  LINK_SEND_RECORD mSlots[kSlots];
  u32 mWriteIndex = 0;
  u32 mReadIndex = 0;
  void* mLock;
  void* mWakeEvent;
  const std::atomic<u32>* mRunning;
};
