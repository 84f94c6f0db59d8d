/*
 * Builds the GLOBAL table's twelve commands as members, so they live as long as the table, and
 * registers each one with AddChild.
 */
#include "diagnostics/engine/cGlobalCommands.h"

// mDir is declared before mHelp, so it is already built when mHelp receives it. EXIT and REM share
// cSilentCommand and differ only in keyword, usage and help page.
cGlobalCommands::cGlobalCommands(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root)
    : cCommandTable(console, commandLine, "GLOBAL", "GLOBAL", "Global.htm", "Got command"),
      mLogFile(console, commandLine, root),
      mDir(console, commandLine, root),
      mHelp(console, commandLine, root, mDir),
      mCd(console, commandLine, root),
      mMore(console, commandLine, root),
      mExit(console, commandLine, root, "EXIT", "Exit", "Exit.htm", 0),
      mScript(console, commandLine, root),
      mEcho(console, commandLine, root),
      mRem(console, commandLine, root, "REM", "Rem text", "Rem.htm", 0),
      mVersion(console, commandLine, root),
      mTimeDate(console, commandLine, root),
      mViewLog(console, commandLine, root) {
  // The casts give the braced list one element type. Children are added in this order, with HELP
  // ahead of DIR, unlike the member order.
  for (cDiagCommand* command : {static_cast<cDiagCommand*>(&mLogFile), static_cast<cDiagCommand*>(&mHelp),
                                static_cast<cDiagCommand*>(&mDir), static_cast<cDiagCommand*>(&mCd),
                                static_cast<cDiagCommand*>(&mMore), static_cast<cDiagCommand*>(&mExit),
                                static_cast<cDiagCommand*>(&mScript), static_cast<cDiagCommand*>(&mEcho),
                                static_cast<cDiagCommand*>(&mRem), static_cast<cDiagCommand*>(&mVersion),
                                static_cast<cDiagCommand*>(&mTimeDate), static_cast<cDiagCommand*>(&mViewLog)}) {
    AddChild(command);
  }
}
