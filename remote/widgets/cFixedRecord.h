#pragma once
// A fixed-width record sent as one part of an object command, written field by field in
// order: a text field holds the text cut to the field less one, its terminator and zeros to
// the end of the field; numbers are little-endian. Writes beyond the record are dropped.
#include "platform/os/Types.h"

#include <algorithm>
#include <array>
#include <cstring>

template <u16 N>
class cFixedRecord {
 public:
  static constexpr u16 SIZE = N;

  cFixedRecord& Text(u16 field, const char* text) {
    const u16 room = mRoom(field);
    if (room != 0) {
      const size_t length = text == nullptr ? 0 : strnlen(text, room - 1u);
      if (length != 0) std::memcpy(&mBytes[mAt], text, length);
    }
    mAt = static_cast<u16>(mAt + room);
    return *this;
  }
  cFixedRecord& U8(u8 value) { return mNumber(value, 1); }
  cFixedRecord& U16(u16 value) { return mNumber(value, 2); }
  cFixedRecord& U32(u32 value) { return mNumber(value, 4); }

  const u8* Data() const { return mBytes.data(); }
  // The bytes written so far (the record's size once every field is in).
  u16 Written() const { return mAt; }

 private:
  u16 mRoom(u16 field) const { return static_cast<u16>(std::min<u32>(field, N - mAt)); }
  cFixedRecord& mNumber(u32 value, u16 width) {
    const u16 room = mRoom(width);
    for (u16 i = 0; i < room; ++i) mBytes[mAt + i] = static_cast<u8>(value >> (8 * i));
    mAt = static_cast<u16>(mAt + room);
    return *this;
  }

  std::array<u8, N> mBytes{};
  u16 mAt = 0;
};
