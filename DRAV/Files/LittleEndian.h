/*
 * Writes and reads stored fields byte by byte, least significant byte first, so records decode the
 * same on any host. For example, 0x12345678 is stored as 78 56 34 12.
 */
#pragma once
// Little-endian encoding of the fixed-width fields of stored records.
#include "platform/os/Types.h"

inline void PutLittleU32(u8* out, u32 value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<u8>(value >> (8 * i));
}

inline u32 GetLittleU32(const u8* in) {
  return static_cast<u32>(in[0]) | static_cast<u32>(in[1]) << 8 |
         static_cast<u32>(in[2]) << 16 | static_cast<u32>(in[3]) << 24;
}

inline void PutLittleS16(u8* out, s16 value) {
  const u16 bits = static_cast<u16>(value);
  out[0] = static_cast<u8>(bits);
  out[1] = static_cast<u8>(bits >> 8);
}

inline s16 GetLittleS16(const u8* in) {
  // Going through u16 keeps the sign: the bytes FE FF decode to -2.
  return static_cast<s16>(static_cast<u16>(in[0] | in[1] << 8));
}
