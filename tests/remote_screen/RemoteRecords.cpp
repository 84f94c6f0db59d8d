/*
 * Builds records as the remote would send them: each helper lays its kind byte and arguments into
 * a zeroed record and sets length to their count, e.g. KeyRecord gives three bytes.
 */
#include "tests/remote_screen/RemoteRecords.h"

#include <initializer_list>

namespace {

LINK_RECEIVED_RECORD Record(std::initializer_list<u8> bytes) {
  // Value-initialized, so bytes past the payload stay zero.
  LINK_RECEIVED_RECORD record{};
  for (u8 byte : bytes) record.data[record.length++] = byte;
  return record;
}

}  // namespace

LINK_RECEIVED_RECORD KeyRecord(u8 key, u8 state) { return Record({REMOTE_KEY, key, state}); }
LINK_RECEIVED_RECORD FaderRecord(u8 fader, u8 position) {
  return Record({REMOTE_FADER, fader, position});
}
LINK_RECEIVED_RECORD JoystickRecord(u8 x, u8 y) { return Record({REMOTE_JOYSTICK, x, y}); }
LINK_RECEIVED_RECORD TimerRecord(u8 id) { return Record({REMOTE_TIMER_EXPIRED, id}); }
LINK_RECEIVED_RECORD KeyboardRecord(u8 virtualKey, u8 state) {
  return Record({REMOTE_KEYBOARD_KEY, virtualKey, state});
}
