#pragma once
// SCRIPT: runs the lines of a file as typed lines, then reports the failed tests.
#include "diagnostics/engine/cGlobalCommand.h"

class cScriptCommand : public cGlobalCommand {
 public:
  cScriptCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root);
  s32 m_LocalCommandHandler() override;

 private:
  // Runs the file's lines; the failure-stack depth below which this script's failures lie.
  void RunLines(void* file);
  void Report(u32 base);
};
