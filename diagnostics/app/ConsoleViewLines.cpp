#include "diagnostics/app/ConsoleViewLines.h"

std::vector<std::string> ConsoleViewLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (const char c : text) {
    std::string& line = lines.back();
    if (c == '\n') {
      lines.emplace_back();
    } else if (c == '\r') {
      continue;
    } else if (line.size() >= DIAG_VIEW_LINE_LIMIT) {
      continue;
    } else if (c == '\t') {
      line.append(DIAG_VIEW_TAB - line.size() % DIAG_VIEW_TAB, ' ');
      if (line.size() > DIAG_VIEW_LINE_LIMIT) line.resize(DIAG_VIEW_LINE_LIMIT);
    } else {
      line += c;
    }
  }
  return lines;
}
