/*
 * Each public method builds its record on its own stack with a builder and hands it to mQueue.
 * Object creation, destruction, state and system messages always go to queue 0 and wait for room;
 * only SendObjectCommand lets its caller choose the queue and whether to wait.
 */
#include "remote/link/cLinkSender.h"

#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"
#include "remote/link/LinkRecordBuilders.h"
#include "remote/link/cSerialLink.h"

ERRVAL cLinkSender::CreateObject(u8 id, u8 type, u8 p1, u16 p2, u16 p3, u16 p4, u16 p5) {
  LINK_SEND_RECORD record;
  BuildCreateObjectRecord(&record, id, type, p1, p2, p3, p4, p5);
  return mQueue(record, 0, true);
}

ERRVAL cLinkSender::DestroyObject(u8 id) {
  LINK_SEND_RECORD record;
  BuildDestroyObjectRecord(&record, id);
  return mQueue(record, 0, true);
}

ERRVAL cLinkSender::SetObjectState(u8 id, u8 state) {
  LINK_SEND_RECORD record;
  BuildObjectStateRecord(&record, id, state);
  return mQueue(record, 0, true);
}

ERRVAL cLinkSender::SendObjectCommand(u8 id, u16 command, u16 size1, const void* part1,
                                      u16 size2, const void* part2, u32 wait, u32 queue) {
  LINK_SEND_RECORD record;
  if (!BuildObjectCommandRecord(&record, id, command, size1, part1, size2, part2)) {
    ErrorMessage(ERRVAL_OUT_OF_RANGE, "Object %u command %u too large (%u + %u bytes)", id,
                 command, size1, size2);
    return ERRVAL_OUT_OF_RANGE;
  }
  // Any nonzero wait counts as waiting.
  return mQueue(record, queue, wait != 0);
}

ERRVAL cLinkSender::SendSystemMessage(u8 messageId, u16 size, const void* data) {
  LINK_SEND_RECORD record;
  if (!BuildSystemMessageRecord(&record, messageId, size, data)) {
    ErrorMessage(ERRVAL_OUT_OF_RANGE, "System message %u too large (%u bytes)", messageId, size);
    return ERRVAL_OUT_OF_RANGE;
  }
  return mQueue(record, 0, true);
}

ERRVAL cLinkSender::mQueue(const LINK_SEND_RECORD& record, u32 queue, bool wait) {
  const u32 begin = OsTickCount();
  for (;;) {
    const ERRVAL result = mLink->Send(record, queue);
    // Any result other than ERRVAL_TRY_AGAIN, success included, ends the loop, and so does a full
    // queue when the caller does not wait.
    if (result != ERRVAL_TRY_AGAIN || !wait) return result;
    // The unsigned difference survives a tick counter wrap: begin 0xFFFFF000 and now 0x00000388
    // give 0x1388, that is 5000 ms, so the sender gives up.
    if (static_cast<s32>(OsTickCount() - begin) >= static_cast<s32>(LINK_SEND_GIVE_UP_MS)) {
      ErrorMessage(ERRVAL_TIMED_OUT, "Serial link %u: record of kind %u dropped, queue stuck",
                   mLink->LinkNumber() + 1, record.data[0]);
      return ERRVAL_TIMED_OUT;
    }
    // Retrying every millisecond keeps the sender from spinning while the writer drains the queue.
    OsSleep(1);
  }
}
