#pragma once
// What a command wrote, without the typed line's echo and the prompt that follows, with
// the view's CR LF back to the command's CR.
#include <string>

inline std::string CommandAnswer(const std::string& line, std::string text) {
  const std::string echo = line + "\n\r";
  if (text.compare(0, echo.size(), echo) == 0) text.erase(0, echo.size());
  const size_t prompt = text.find_last_of('\n');
  const size_t end = text.rfind('>');
  if (end != std::string::npos && end + 1 == text.size()) text.erase(prompt == std::string::npos ? 0 : prompt + 1);
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1)) text.erase(at + 1, 1);
  return text;
}
