#pragma once
// Text from a file shown in a message: control bytes and bytes above 0x7E escaped as \t,
// \r, \n or \xNN (a backslash as \\), and cut to a length that fits a line, with "..."
// marking the cut.
#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t OS_QUOTED_TEXT_LIMIT = 80;

std::string OsQuotedText(std::string_view text, size_t limit = OS_QUOTED_TEXT_LIMIT);
