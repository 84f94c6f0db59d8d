// Any byte stream on the serial line: the frame reader hands out only records that fit
// their buffer (zeros after the payload), every record framed again reads back equal, and
// a record the receive path accepts holds every byte its kind's handlers read.
#include <cstring>

#include "remote/link/LinkRecords.h"
#include "remote/link/SystemMessages.h"
#include "remote/link/cFrameReader.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// The bytes the handlers of each kind read (kind byte included).
u32 BytesHandlersRead(const LINK_RECEIVED_RECORD& record) {
  if (record.length == 0) return 0;
  switch (record.data[0]) {
    case REMOTE_KEY:
    case REMOTE_FADER:
    case REMOTE_JOYSTICK:
    case REMOTE_KEYBOARD_KEY: return 3;
    case REMOTE_TIMER_EXPIRED: return 2;
    case REMOTE_SYSTEM_MESSAGE:
      if (record.length < 2) return 2;
      if (record.data[1] == PSYS_FIRMWARE_VERSION) return 6;
      if (record.data[1] == PSYS_MENU_SELECTION_DATA) return 4;
      return 2;
    default: return 1;
  }
}

void CheckRecord(const LINK_RECEIVED_RECORD& record) {
  FUZZ_CHECK(record.length <= LINK_RECEIVED_RECORD_SIZE);
  FUZZ_CHECK(record.length <= LINK_RECORD_MAX);
  for (u32 k = record.length; k < LINK_RECEIVED_RECORD_SIZE; ++k) FUZZ_CHECK(record.data[k] == 0);

  u8 frame[LINK_FRAME_MAX];
  const u32 length = EncodeLinkFrame(record.data, record.length, frame);
  FUZZ_CHECK(length >= 4 && length <= LINK_FRAME_MAX);
  cFrameReader again;
  for (u32 i = 0; i < length; ++i) FUZZ_CHECK(again.Feed(frame[i]) == (i + 1 == length));
  FUZZ_CHECK(again.Record().length == record.length);
  FUZZ_CHECK(std::memcmp(again.Record().data, record.data, sizeof record.data) == 0);

  if (IsRemoteRecordComplete(record)) FUZZ_CHECK(record.length >= BytesHandlersRead(record));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cFrameReader reader;
  for (size_t i = 0; i < size; ++i) {
    if (reader.Feed(data[i])) CheckRecord(reader.Record());
  }
  return 0;
}
