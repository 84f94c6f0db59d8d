/*
 * Three commands that each write one line: ECHO its arguments, VERSION the version text and
 * TIMEDATE the local time, which DiagTimeDateText builds from the OS clock through strftime.
 */
#include "diagnostics/engine/TextCommands.h"

#include "diagnostics/engine/DiagVersion.h"
#include "platform/os/Clock.h"

#include <ctime>

cEchoCommand::cEchoCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root)
    : cGlobalCommand(console, commandLine, root, "ECHO", "Echo", "Echo.htm", 0) {}

s32 cEchoCommand::m_LocalCommandHandler() {
  std::string text;
  // Each argument gets a leading blank and is already upper case from the parser, so "echo hi
  // there" writes " HI THERE".
  for (s32 i = 1; i < TokenCount(); ++i) text += std::string(" ") + Token(i);
  m_Output(text + "\r");
  return 0;
}

cVersionCommand::cVersionCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root)
    : cGlobalCommand(console, commandLine, root, "VERSION", "Version", "Version.htm", 0) {}

s32 cVersionCommand::m_LocalCommandHandler() {
  m_Output(DiagVersionText() + "\r");
  return 0;
}

cTimeDateCommand::cTimeDateCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root)
    : cGlobalCommand(console, commandLine, root, "TIMEDATE", "TimeDate", "TimeDate.txt", 0) {}

s32 cTimeDateCommand::m_LocalCommandHandler() {
  m_Output(DiagTimeDateText() + "\r");
  return 0;
}

std::string DiagTimeDateText() {
  OsLocalTime now{};
  OsGetLocalTime(&now);
  std::tm parts{};
  // std::tm counts years from 1900 and months from 0, so 2024 and March become 124 and 2.
  parts.tm_year = now.year - 1900;
  parts.tm_mon = now.month - 1;
  parts.tm_mday = now.day;
  parts.tm_wday = now.dayOfWeek;
  parts.tm_hour = now.hour;
  parts.tm_min = now.minute;
  parts.tm_sec = now.second;
  char text[128];
  // When the text does not fit, strftime gives a zero length and an empty string is returned.
  const std::size_t length = std::strftime(text, sizeof text, "%I:%M%p %A, %B %d %Y", &parts);
  return std::string(text, length);
}
