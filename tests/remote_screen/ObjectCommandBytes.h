#pragma once
// The bytes of the records the proxies send, built by hand for golden tables.
#include "platform/os/Types.h"

#include <string>
#include <vector>

using Bytes = std::vector<u8>;

// A text and its terminating zero.
inline Bytes Text(const std::string& text) {
  Bytes bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

// A text in a fixed field: cut to the field less one, the rest zero.
inline Bytes Field(const std::string& text, size_t size) {
  Bytes bytes(size, 0);
  for (size_t i = 0; i < text.size() && i + 1 < size; ++i) bytes[i] = static_cast<u8>(text[i]);
  return bytes;
}

inline Bytes U16Bytes(u32 value) { return {static_cast<u8>(value), static_cast<u8>(value >> 8)}; }
inline Bytes U32Bytes(u32 value) {
  return {static_cast<u8>(value), static_cast<u8>(value >> 8), static_cast<u8>(value >> 16),
          static_cast<u8>(value >> 24)};
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// An object-command record: kind 4, id, command, the two sizes, the two parts.
inline Bytes Command(u8 id, u16 command, const Bytes& part1, const Bytes& part2) {
  Bytes record{4, id, static_cast<u8>(command), static_cast<u8>(command >> 8),
               static_cast<u8>(part1.size()), static_cast<u8>(part1.size() >> 8),
               static_cast<u8>(part2.size()), static_cast<u8>(part2.size() >> 8)};
  record.insert(record.end(), part1.begin(), part1.end());
  record.insert(record.end(), part2.begin(), part2.end());
  return record;
}
