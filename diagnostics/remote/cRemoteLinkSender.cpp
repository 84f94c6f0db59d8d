/*
 * Builds one system-message record, {5, 0, id, length} followed by the data, and offers it to the
 * push hook until the ring takes it; after the last failed try the sender disables itself.
 */
#include "diagnostics/remote/cRemoteLinkSender.h"

#include <cstring>
#include <thread>

s32 cRemoteLinkSender::SendSystem(u16 id, u32 length, const u8* data) {
  if (!mEnabled.load() || length > REMOTE_CONSOLE_DATA_MAX) return -1;
  LINK_SEND_RECORD record{};
  record.data[0] = LINK_SYSTEM_MESSAGE;
  record.data[1] = 0;
  WriteLinkU16(&record.data[2], id);
  WriteLinkU16(&record.data[4], static_cast<u16>(length));
  if (length != 0) std::memcpy(&record.data[LINK_SYSTEM_MESSAGE_HEADER], data, length);
  record.length = length + LINK_SYSTEM_MESSAGE_HEADER;
  for (u32 tries = 0; tries < REMOTE_CONSOLE_SEND_TRIES; ++tries) {
    if (mPush(record)) return 0;
    std::this_thread::yield();
  }
  // exchange lets only the thread that flips the flag from true to false report, so failing
  // senders on several threads give one message.
  if (mEnabled.exchange(false) && mReport) mReport("Timed out sending system message to VexilII");
  return -1;
}
