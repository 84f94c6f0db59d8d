/*
 * Keeps each queued record through the base class, then applies its bytes to the screen model
 * dated nowTick.
 */
#include "tests/remote_screen/cScreenRecorder.h"

ERRVAL cScreenRecorder::mQueue(const LINK_SEND_RECORD& record, u32 queue, bool wait) {
  cRecordingLinkSender::mQueue(record, queue, wait);
  model.Apply(sent.back().bytes, nowTick);
  return 0;
}

std::vector<std::vector<u8>> cScreenRecorder::Records() const {
  std::vector<std::vector<u8>> records;
  for (const SENT_RECORD& record : sent) records.push_back(record.bytes);
  return records;
}
