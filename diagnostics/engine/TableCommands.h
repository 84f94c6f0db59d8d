#pragma once
// Listing, help and moving between tables: DIR, HELP, MORE and CD.
#include "diagnostics/engine/cGlobalCommand.h"

class cDirCommand : public cGlobalCommand {
 public:
  cDirCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root);
  s32 m_LocalCommandHandler() override;
  // Lists the current table with each row's short help.
  void List();
};

class cHelpCommand : public cGlobalCommand {
 public:
  cHelpCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root, cDirCommand& dir);
  s32 m_LocalCommandHandler() override;

 private:
  cDirCommand& mDir;
};

class cMoreCommand : public cGlobalCommand {
 public:
  cMoreCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root);
  s32 m_LocalCommandHandler() override;
};

class cCdCommand : public cGlobalCommand {
 public:
  cCdCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root);
  s32 m_LocalCommandHandler() override;
};
