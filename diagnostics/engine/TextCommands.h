#pragma once
// ECHO, VERSION and TIMEDATE.
#include "diagnostics/engine/cGlobalCommand.h"

class cEchoCommand : public cGlobalCommand {
 public:
  cEchoCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root);
  s32 m_LocalCommandHandler() override;
};

class cVersionCommand : public cGlobalCommand {
 public:
  cVersionCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root);
  s32 m_LocalCommandHandler() override;
};

class cTimeDateCommand : public cGlobalCommand {
 public:
  cTimeDateCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root);
  s32 m_LocalCommandHandler() override;
};

// The local time as "%I:%M%p %A, %B %d %Y" (e.g. "03:07PM Friday, March 08 2024").
std::string DiagTimeDateText();
