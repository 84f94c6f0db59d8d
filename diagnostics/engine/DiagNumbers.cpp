/*
 * Parsing stops at the first unusable character: "12ab" reads as decimal 12, and hex "1FF" gives
 * 0x1FF, whose byte is 0xFF.
 */
#include "diagnostics/engine/DiagNumbers.h"

#include <cstdlib>

s32 DiagDecimal(const char* token) {
  return token == nullptr ? 0 : static_cast<s32>(std::strtol(token, nullptr, 10));
}

u32 DiagHex(const char* token) { return token == nullptr ? 0 : static_cast<u32>(std::strtoul(token, nullptr, 16)); }

u8 DiagHexByte(const char* token) { return static_cast<u8>(DiagHex(token) & 0xFF); }
