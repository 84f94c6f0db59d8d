/*
 * Extracts help text from HTML pages with plain character scans.
 */
#include "diagnostics/engine/HelpText.h"

namespace {

constexpr std::size_t kTagNameLimit = 255;

}  // namespace

std::string ShortHelpFromPage(const std::string& page) {
  std::size_t position = 0;
  for (;;) {
    const std::size_t open = page.find('<', position);
    if (open == std::string::npos) return "No help available";
    const std::size_t close = page.find('>', open + 1);
    if (close == std::string::npos) return "No help available";
    // Matches only a tag whose whole text is "BR", so "<br>" is skipped; a '<' without a later '>'
    // ends the search.
    if (page.compare(open + 1, close - open - 1, "BR") == 0) {
      std::size_t end = page.find('\n', close + 1);
      if (end == std::string::npos) end = page.size();
      std::string help = page.substr(close + 1, end - close - 1);
      if (!help.empty() && help.back() == '\r') help.pop_back();
      if (help.size() > DIAG_SHORT_HELP_LIMIT) help.resize(DIAG_SHORT_HELP_LIMIT);
      return help;
    }
    position = close + 1;
  }
}

std::string ReduceHelpPage(const std::string& page) {
  std::string text;
  std::string name;
  bool inTag = false;
  bool inEntity = false;
  bool output = false;
  for (const char c : page) {
    if (inTag) {
      // A name ends at '>' or a blank; "FONT" ended by a blank turns output on for good, and
      // "/BODY" ended by '>' stops the scan.
      if (c == '>' || c == ' ') {
        inTag = false;
        if (name == "FONT" && c == ' ') output = true;
        if (name == "/BODY" && c == '>') break;
      } else if (name.size() < kTagNameLimit) {
        name += c;
      }
      continue;
    }
    if (c == '<') {
      inTag = true;
      name.clear();
    } else if (inEntity) {
      if (c == ';') inEntity = false;
    } else if (c == '&') {
      inEntity = true;
    } else if (output && text.size() < DIAG_HELP_TEXT_LIMIT) {
      text += c;
    }
  }
  return text;
}
