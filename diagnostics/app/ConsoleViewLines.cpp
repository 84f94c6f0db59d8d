/*
 * Turns console text into the lines the view draws, expanding tabs and skipping carriage returns,
 * and ConsoleViewRows then cuts each line into rows of one width.
 */
#include "diagnostics/app/ConsoleViewLines.h"

#include <algorithm>

std::vector<std::string> ConsoleViewLines(const std::string& text) {
  // Starts with one empty line, so empty text gives one line and a trailing line feed gives a last
  // empty line.
  std::vector<std::string> lines(1);
  for (const char c : text) {
    std::string& line = lines.back();
    if (c == '\n') {
      lines.emplace_back();
    } else if (c == '\r') {
      continue;
    } else if (c == '\t') {
      // A line of 7 characters gets 3 blanks and reaches column 10; a line of 5 gets 5.
      line.append(DIAG_VIEW_TAB - line.size() % DIAG_VIEW_TAB, ' ');
    } else {
      line += c;
    }
  }
  return lines;
}

std::vector<std::string> ConsoleViewRows(const std::string& text, std::size_t width) {
  width = std::max<std::size_t>(width, 1);
  std::vector<std::string> rows;
  for (const std::string& line : ConsoleViewLines(text)) {
    std::size_t at = 0;
    // With width 4, a line of 10 characters becomes rows of 4, 4 and 2; an empty line still gives
    // one empty row.
    do {
      rows.push_back(line.substr(at, width));
      at += width;
    } while (at < line.size());
  }
  return rows;
}
