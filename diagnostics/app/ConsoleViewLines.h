#pragma once
// The console text as the view draws it: a line feed starts a new line, carriage returns
// are skipped, a tab moves to the next column that is a multiple of 5 (at most 5 blanks),
// and a line ends at 254 characters (the rest of it is not drawn).
#include <string>
#include <vector>

constexpr std::size_t DIAG_VIEW_LINE_LIMIT = 254;
constexpr std::size_t DIAG_VIEW_TAB = 5;

std::vector<std::string> ConsoleViewLines(const std::string& text);
