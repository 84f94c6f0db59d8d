#pragma once
// LOGFILE (show, switch or rename the log) and VIEWLOG (list the log page by page).
#include "diagnostics/engine/cGlobalCommand.h"

class cLogFileCommand : public cGlobalCommand {
 public:
  cLogFileCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root);
  s32 m_LocalCommandHandler() override;
};

class cViewLogCommand : public cGlobalCommand {
 public:
  cViewLogCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root);
  ~cViewLogCommand() override;
  s32 m_LocalCommandHandler() override;

 private:
  void ListLines();
  void* mFile = nullptr;  // the log opened for reading while VIEWLOG runs
};

// Switches the log on (open) or off (close) and stores LogFileEnable. Gives why the switch is
// not kept in the settings file for the next start, or "" when it is.
std::string SwitchDiagLog(cDiagConsole& console, bool on);
