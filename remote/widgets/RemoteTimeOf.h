#pragma once
// Times on the remote's objects are one u32 with hours in the most significant byte and
// frames in the least (the frames byte goes first on the wire); the core keeps a time code
// with hours in bits 0 to 7 and frames in bits 24 to 31.
#include "DRAV/interface/DravTypes.h"

constexpr u32 RemoteTimeOf(TIMECODE_STATUS time) {
  return ((time & 0xFF) << 24) | (((time >> 8) & 0xFF) << 16) | (((time >> 16) & 0xFF) << 8) |
         (time >> 24);
}
