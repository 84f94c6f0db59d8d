#include "diagnostics/engine/DiagNumbers.h"

#include <cstdlib>

u8 DiagHexByte(const char* token) {
  return token == nullptr ? 0 : static_cast<u8>(std::strtoul(token, nullptr, 16) & 0xFF);
}

s32 DiagDecimal(const char* token) {
  return token == nullptr ? 0 : static_cast<s32>(std::strtol(token, nullptr, 10));
}
