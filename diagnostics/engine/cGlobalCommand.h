#pragma once
// A command of the GLOBAL table: reaches the current table through the root.
#include "diagnostics/engine/cCommandRoot.h"

class cGlobalCommand : public cDiagCommand {
 public:
  cGlobalCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root, const char* keyword,
                 const char* usage, const char* helpPath, s32 count)
      : cDiagCommand(console, commandLine, keyword, usage, helpPath, DIAG_FUNCTION, count), mRoot(root) {}

 protected:
  // A child of the current table by its keyword.
  cDiagCommand* FindInCurrent(const char* keyword) const { return mRoot.CurrentTable()->FindChild(keyword); }

  cCommandRoot& mRoot;
};

// EXIT and REM: nothing to do (REM is a comment line of scripts).
class cSilentCommand : public cGlobalCommand {
 public:
  using cGlobalCommand::cGlobalCommand;
  s32 m_LocalCommandHandler() override { return 0; }
};
