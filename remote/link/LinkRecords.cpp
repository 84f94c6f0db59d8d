#include "remote/link/LinkRecords.h"

#include "remote/link/SystemMessages.h"

namespace {

// Bytes a system message from the remote needs: kind, id and the data its handlers read.
u32 SystemMessageLength(u8 id) {
  switch (id) {
    case PSYS_FIRMWARE_VERSION: return 2 + 4;
    case PSYS_MENU_SELECTION_DATA: return 2 + 2;
    default: return 2;
  }
}

}  // namespace

bool IsRemoteRecordComplete(const LINK_RECEIVED_RECORD& record) {
  if (record.length == 0) return true;  // no kind: handlers ignore it
  u32 needed;
  switch (record.data[0]) {
    case REMOTE_KEY:
    case REMOTE_FADER:
    case REMOTE_JOYSTICK:
    case REMOTE_KEYBOARD_KEY: needed = 3; break;
    case REMOTE_TIMER_EXPIRED: needed = 2; break;
    case REMOTE_SYSTEM_MESSAGE:
      needed = record.length < 2 ? 2 : SystemMessageLength(record.data[1]);
      break;
    default: needed = 1; break;
  }
  return record.length >= needed;
}
