/*
 * The monitor hears of each record, even one a full ring refuses.
 */
#include "remote/link/cReceiveQueue.h"

#include "remote/link/cLinkMonitor.h"

ERRVAL cReceiveQueue::Push(const LINK_RECEIVED_RECORD& record) {
  if (cLinkMonitor* monitor = mMonitor.load()) monitor->NoteRecord();
  return cReceiveRing::Push(record);
}
