/*
 * Frames a record for the line: a start mark, the payload and its 16-bit sum escaped byte by byte,
 * then an end mark.
 */
#include "remote/link/LinkFrame.h"

namespace {

// Returns the next free index; a special byte takes two slots, e.g. 0xF0 becomes 0xFF 0x70.
u32 PutEscaped(u8* frame, u32 fill, u8 byte) {
  if (IsLinkSpecialByte(byte)) {
    frame[fill++] = LINK_ESCAPE;
    frame[fill++] = static_cast<u8>(byte ^ LINK_ESCAPE_XOR);
  } else {
    frame[fill++] = byte;
  }
  return fill;
}

}  // namespace

u16 LinkChecksum(const u8* payload, u32 length) {
  u32 sum = 0;
  for (u32 i = 0; i < length; ++i) sum += payload[i];
  return static_cast<u16>(sum);
}

u32 EncodeLinkFrame(const u8* payload, u32 length, u8* frame) {
  if (length > LINK_RECORD_MAX) return 0;
  u32 fill = 0;
  frame[fill++] = LINK_FRAME_START;
  for (u32 i = 0; i < length; ++i) fill = PutEscaped(frame, fill, payload[i]);
  const u16 sum = LinkChecksum(payload, length);
  fill = PutEscaped(frame, fill, static_cast<u8>(sum & 0xFF));
  fill = PutEscaped(frame, fill, static_cast<u8>(sum >> 8));
  frame[fill++] = LINK_FRAME_END;
  return fill;
}
