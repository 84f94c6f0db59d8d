#pragma once
// The receive ring of a serial link: 16 slots, at most 15 records. No lock: the link's
// reader thread is its only writer and one consumer thread its only reader. On the
// platform directly, so that programs without Groundwork share it.
#include "remote/link/LinkRecords.h"

#include <atomic>

class cReceiveRing {
public:
  static constexpr u32 kSlots = 16;

  // recordsArrivedEvent is set after every record queued.
  explicit cReceiveRing(void* recordsArrivedEvent) : mRecordsArrived(recordsArrivedEvent) {}
  cReceiveRing(const cReceiveRing&) = delete;
  cReceiveRing& operator=(const cReceiveRing&) = delete;

  // 0 when queued, ERRVAL_TRY_AGAIN when the ring is full.
  ERRVAL Push(const LINK_RECEIVED_RECORD& record);
  // The oldest record; valid until Pop. Only when not empty.
  const LINK_RECEIVED_RECORD& Front() const;
  void Pop();
  bool IsEmpty() const;

private:
  void* mRecordsArrived;
  std::atomic<u32> mWriteIndex{0};
  std::atomic<u32> mReadIndex{0};
  LINK_RECEIVED_RECORD mSlots[kSlots];
};
