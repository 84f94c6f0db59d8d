#pragma once
// Times on the remote's objects are one u32 with hours in the most significant byte and
// frames in the least, so the frames byte goes first on the wire. The core keeps a time code
// the other way round (hours in bits 0 to 7, frames in bits 24 to 31).
#include "DRAV/interface/DravTypes.h"

constexpr u32 RemoteTime(u8 hours, u8 minutes, u8 seconds, u8 frames) {
  return (u32{hours} << 24) | (u32{minutes} << 16) | (u32{seconds} << 8) | u32{frames};
}

constexpr u32 RemoteTime(TIMECODE_STATUS time) {
  return RemoteTime(static_cast<u8>(time), static_cast<u8>(time >> 8),
                    static_cast<u8>(time >> 16), static_cast<u8>(time >> 24));
}
