/*
 * Escapes a text byte by byte into printable pieces, cutting it at the limit.
 */
#include "platform/os/QuotedText.h"

#include <cstdio>

std::string OsQuotedText(std::string_view text, size_t limit) {
  std::string quoted;
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    std::string piece(1, c);
    if (c == '\t') piece = "\\t";
    else if (c == '\r') piece = "\\r";
    else if (c == '\n') piece = "\\n";
    else if (c == '\\') piece = "\\\\";
    else if (byte < 0x20 || byte > 0x7E) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      piece = escaped;
    }
    // A piece that would pass the limit is dropped whole: with limit 3, "ab\n" gives "ab..." since
    // "\n" would make 4.
    if (quoted.size() + piece.size() > limit) return quoted + "...";
    quoted += piece;
  }
  return quoted;
}
