/*
 * Formats in two passes: vsnprintf on a copied va_list measures, and the second call fills a
 * buffer one byte longer, for the NUL.
 */
#include "diagnostics/engine/DiagFormat.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string DiagFormat(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list copy;
  va_copy(copy, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  // Empty output or a formatting error gives an empty string.
  if (length > 0) {
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    text.assign(buffer.data(), static_cast<std::size_t>(length));
  }
  va_end(arguments);
  return text;
}
