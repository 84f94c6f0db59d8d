#pragma once
// The GLOBAL table: the twelve commands that can be typed in every table.
#include "diagnostics/engine/LogCommands.h"
#include "diagnostics/engine/TableCommands.h"
#include "diagnostics/engine/TextCommands.h"
#include "diagnostics/engine/cScriptCommand.h"

class cGlobalCommands : public cCommandTable {
 public:
  cGlobalCommands(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root);

 private:
  cLogFileCommand mLogFile;
  cDirCommand mDir;
  cHelpCommand mHelp;
  cCdCommand mCd;
  cMoreCommand mMore;
  cSilentCommand mExit;
  cScriptCommand mScript;
  cEchoCommand mEcho;
  cSilentCommand mRem;
  cVersionCommand mVersion;
  cTimeDateCommand mTimeDate;
  cViewLogCommand mViewLog;
};
