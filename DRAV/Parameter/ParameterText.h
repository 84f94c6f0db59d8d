#pragma once
// Display texts of parameters: bounded prints into the short and long display fields
// (a text that does not fit is cut, never written past the field) and table look-ups
// that show "???" for a value outside their table. A display operation can be handed
// any value up to the maximum in force, also one below the minimum, so every table a
// display reads goes through TableText.
#include <cstdarg>
#include <cstdio>

#include "DRAV/Parameter/cParameter.h"
#include "platform/os/Types.h"

namespace ParameterText {

inline constexpr const char* kUnknown = "???";

inline void Print(char* text, u32 size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

inline void Print(char* text, u32 size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, size, format, args);
  va_end(args);
}

// The short display field (8 characters and the terminator).
inline void Short(char* text, const char* format, ...) __attribute__((format(printf, 2, 3)));

inline void Short(char* text, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, cParameter::SHORT_DISPLAY_SIZE, format, args);
  va_end(args);
}

// The long display field (38 characters and the terminator).
inline void Long(char* text, const char* format, ...) __attribute__((format(printf, 2, 3)));

inline void Long(char* text, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, cParameter::LONG_DISPLAY_SIZE, format, args);
  va_end(args);
}

// Entry index of a table of count texts, or "???" outside it.
inline const char* TableText(const char* const* table, u32 count, s32 index) {
  if (table == nullptr || index < 0 || static_cast<u32>(index) >= count) return kUnknown;
  return table[index];
}

template <u32 N>
const char* TableText(const char* const (&table)[N], s32 index) {
  return TableText(table, N, index);
}

}  // namespace ParameterText
