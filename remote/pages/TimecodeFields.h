#pragma once
// The four fields of a core time code as bytes: 0 hours, 1 minutes, 2 seconds, 3 frames (the
// core keeps hours in byte 0). Forms edit one field of a time at a time.
#include "DRAV/interface/DravTypes.h"

constexpr u32 TIMECODE_FIELDS = 4;

constexpr u8 TimecodeField(TIMECODE_STATUS time, u32 field) {
  return static_cast<u8>(time >> (8 * field));
}

constexpr TIMECODE_STATUS WithTimecodeField(TIMECODE_STATUS time, u32 field, u8 value) {
  const u32 shift = 8 * field;
  return (time & ~(0xFFu << shift)) | (static_cast<u32>(value) << shift);
}
