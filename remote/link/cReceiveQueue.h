#pragma once
// The receive ring of the serial link: 16 slots, at most 15 records. No lock: the link's
// reader thread is its only writer and the bridge's command thread its only reader.
#include "remote/link/LinkRecords.h"

#include <atomic>

class cLinkMonitor;

class cReceiveQueue {
public:
  static constexpr u32 kSlots = 16;

  // recordsArrivedEvent is set after every record queued.
  explicit cReceiveQueue(void* recordsArrivedEvent);
  cReceiveQueue(const cReceiveQueue&) = delete;
  cReceiveQueue& operator=(const cReceiveQueue&) = delete;

  void SetMonitor(cLinkMonitor* monitor) { mMonitor.store(monitor); }

  // Tells the link monitor that a record arrived, then queues it: 0, or ERRVAL_TRY_AGAIN
  // when the ring is full.
  ERRVAL Push(const LINK_RECEIVED_RECORD& record);
  // The oldest record; valid until Pop. Only when not empty.
  const LINK_RECEIVED_RECORD& Front() const;
  void Pop();
  bool IsEmpty() const;

private:
  std::atomic<cLinkMonitor*> mMonitor{nullptr};
  void* mRecordsArrived;
  std::atomic<u32> mWriteIndex{0};
  std::atomic<u32> mReadIndex{0};
  LINK_RECEIVED_RECORD mSlots[kSlots];
};
