#pragma once
// The link frame in which every record travels in both directions:
// 0xF0, the escaped payload, the escaped 16-bit payload sum (low byte first), 0xF7.
// The bytes 0xF0, 0xF7, 0xF9, 0xFB and 0xFF inside a frame are sent as 0xFF and the byte
// XOR 0x80, so that frame marks and the flow-control characters never appear in the data.
#include "platform/os/Types.h"

constexpr u8 LINK_FRAME_START = 0xF0;
constexpr u8 LINK_FRAME_END = 0xF7;
constexpr u8 LINK_XON = 0xF9;
constexpr u8 LINK_XOFF = 0xFB;
constexpr u8 LINK_ESCAPE = 0xFF;
constexpr u8 LINK_ESCAPE_XOR = 0x80;

// Longest record (payload) that travels in one frame.
constexpr u32 LINK_RECORD_MAX = 1024;
// Longest frame: both marks plus every payload and checksum byte escaped.
constexpr u32 LINK_FRAME_MAX = 2 + 2 * (LINK_RECORD_MAX + 2);

inline bool IsLinkSpecialByte(u8 byte) {
  return byte == LINK_FRAME_START || byte == LINK_FRAME_END || byte == LINK_XON ||
         byte == LINK_XOFF || byte == LINK_ESCAPE;
}

// The sum of the payload bytes modulo 65536.
u16 LinkChecksum(const u8* payload, u32 length);

// Frames a payload of at most LINK_RECORD_MAX bytes into frame (room for LINK_FRAME_MAX
// bytes); returns the frame's length, or 0 when the payload is too long.
u32 EncodeLinkFrame(const u8* payload, u32 length, u8* frame);
