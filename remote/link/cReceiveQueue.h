#pragma once
// The remote link's receive ring: the shared ring, and every record that arrives also
// tells the link monitor that the remote was heard.
#include "remote/link/cReceiveRing.h"

#include <atomic>

class cLinkMonitor;

class cReceiveQueue : public cReceiveRing {
public:
  explicit cReceiveQueue(void* recordsArrivedEvent) : cReceiveRing(recordsArrivedEvent) {}

  void SetMonitor(cLinkMonitor* monitor) { mMonitor.store(monitor); }

  // Tells the link monitor that a record arrived, then queues it: 0, or ERRVAL_TRY_AGAIN
  // when the ring is full.
  ERRVAL Push(const LINK_RECEIVED_RECORD& record);

private:
  std::atomic<cLinkMonitor*> mMonitor{nullptr};
};
