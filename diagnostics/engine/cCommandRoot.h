#pragma once
// The root of the command tree: the ROOT table (the numbered scripts and the five group
// tables), the GLOBAL table of commands typed anywhere, the current table and the one
// command line every command reads its tokens from.
#include "diagnostics/engine/cCommandTable.h"

#include <memory>

class cGlobalCommands;

class cCommandRoot : public cDiagCommand {
 public:
  cCommandRoot(cDiagConsole& console, cCommandLine* commandLine);
  ~cCommandRoot() override;

  s32 m_LocalCommandHandler() override { return 0; }

  // Runs the tokens of the current command line.
  void m_CommandHandler();
  // Parses a line into the command line and runs it (typed lines, script lines).
  void RunLine(const std::string& line);
  // The current table's keyword, or empty at ROOT.
  std::string m_CurrentPrompt() const;

  cDiagCommand* CurrentTable() const { return mCurrent; }
  cCommandLine* CommandLine() const { return m_CommandLine; }
  cDiagCommand* LastCommand() const { return mLastCommand; }
  cGlobalCommands& GlobalTable() { return *mGlobal; }
  // Makes a table current, keeping the old one as the previous table.
  void EnterTable(cDiagCommand* table);
  // Back to the previous table (stays where it is when there is none).
  void GoBack();
  // The group tables, for the issues that fill them.
  cCommandTable& MidiTable() { return *mGroups[0]; }
  cCommandTable& SerialTable() { return *mGroups[1]; }
  cCommandTable& IoToolsTable() { return *mGroups[2]; }
  cCommandTable& ReverbCardTestsTable() { return *mGroups[3]; }
  cCommandTable& ReverbCardToolsTable() { return *mGroups[4]; }

 private:
  bool m_Dispatch();
  // True when the table took the line.
  bool FindIn(cDiagCommand* table, bool global);
  bool m_GoUp();

  std::unique_ptr<cGlobalCommands> mGlobal;
  std::vector<std::unique_ptr<cDiagCommand>> mNumbered;
  std::unique_ptr<cCommandTable> mGroups[5];
  cDiagCommand* mCurrent;
  cDiagCommand* mLastCommand = nullptr;
};
