#pragma once
// The link records: the payload of one frame. Byte 0 is the record kind; multi-byte fields
// are little-endian.
#include "platform/os/Types.h"
#include "remote/link/LinkFrame.h"

// Records to the remote.
enum LINK_RECORD_TO_REMOTE : u8 {
  LINK_CREATE_OBJECT = 1,   // 1 kind, id, type, u8 p1, u16 p2..p5: 12 bytes
  LINK_DESTROY_OBJECT = 2,  // kind, id: 2 bytes
  LINK_OBJECT_STATE = 3,    // kind, id, state (1 shown, 0 hidden): 3 bytes
  LINK_OBJECT_COMMAND = 4,  // kind, id, u16 command, u16 size1, u16 size2, parts: 8 + sizes
  LINK_SYSTEM_MESSAGE = 5,  // kind, 0, u16 message id, u16 size, data: 6 + size
};

// Records from the remote.
enum LINK_RECORD_FROM_REMOTE : u8 {
  REMOTE_KEY = 1,            // 1: key code, 2: state (0 pressed, 1 released)
  REMOTE_FADER = 2,          // 1: fader 0..7, 2: position 0..255
  REMOTE_JOYSTICK = 3,       // 1: x 0..230, 2: y 0..230
  REMOTE_TIMER_EXPIRED = 4,  // 1: object id of the remote timer
  REMOTE_SYSTEM_MESSAGE = 5, // 1: message id, 2 onward: data
  REMOTE_KEYBOARD_KEY = 6,   // 1: virtual-key code, 2: state
};

constexpr u32 LINK_CREATE_OBJECT_LENGTH = 12;
constexpr u32 LINK_OBJECT_COMMAND_HEADER = 8;
constexpr u32 LINK_SYSTEM_MESSAGE_HEADER = 6;

// One record on its way to the remote: the length exists only on this side of the line.
struct LINK_SEND_RECORD {
  u32 length;
  u8 data[LINK_RECORD_MAX];
};

// One record received from the remote. Only the payload is kept (the bytes after it are
// zero), and its length travels with it so that a short record is never read beyond its end.
constexpr u32 LINK_RECEIVED_RECORD_SIZE = 32;
struct LINK_RECEIVED_RECORD {
  u8 data[LINK_RECEIVED_RECORD_SIZE];
  u32 length;
};

// True when a received record holds every field its kind carries; records of kinds this
// side does not know are passed on as they are (their handlers ignore them).
bool IsRemoteRecordComplete(const LINK_RECEIVED_RECORD& record);

inline u16 ReadLinkU16(const u8* at) { return static_cast<u16>(at[0] | (at[1] << 8)); }
inline void WriteLinkU16(u8* at, u16 value) {
  at[0] = static_cast<u8>(value);
  at[1] = static_cast<u8>(value >> 8);
}
inline void WriteLinkU32(u8* at, u32 value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<u8>(value >> (8 * i));
}
