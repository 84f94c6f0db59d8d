#pragma once
// Builds the records to the remote and puts them on the serial link's send queues. It keeps
// no state besides the link and builds each record on its caller's stack, so any thread may
// send at any time.
#include "remote/link/LinkRecords.h"

class cSerialLink;

// A sender that waits for room gives up after this long (the writer is stalled or gone).
constexpr u32 LINK_SEND_GIVE_UP_MS = 5000;

class cLinkSender {
public:
  explicit cLinkSender(cSerialLink* link) : mLink(link) {}
  virtual ~cLinkSender() = default;

  // Each answers 0 when the record was queued. Records sent with wait are retried every
  // 1 ms while their queue is full, for at most LINK_SEND_GIVE_UP_MS (then ERRVAL_TIMED_OUT);
  // without wait a full queue drops the record (ERRVAL_TRY_AGAIN).
  ERRVAL CreateObject(u8 id, u8 type, u8 p1, u16 p2, u16 p3, u16 p4, u16 p5);
  ERRVAL DestroyObject(u8 id);
  ERRVAL SetObjectState(u8 id, u8 state);
  // Parts larger than one record together (size1 + size2 > 1016): ERRVAL_OUT_OF_RANGE.
  ERRVAL SendObjectCommand(u8 id, u16 command, u16 size1, const void* part1, u16 size2,
                           const void* part2, u32 wait, u32 queue);
  // Data larger than 1018 bytes: ERRVAL_OUT_OF_RANGE.
  ERRVAL SendSystemMessage(u8 messageId, u16 size, const void* data);

protected:
  // Queues one built record; the one place where a record leaves for the link.
  virtual ERRVAL mQueue(const LINK_SEND_RECORD& record, u32 queue, bool wait);

private:
  cSerialLink* mLink;
};
