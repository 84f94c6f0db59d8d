/*
 * Lists a table's rows, shows help and moves between tables, all through the shared cCommandRoot.
 * DIR and HELP read its current table, MORE finds a row there and pages its help file, and CD
 * enters a table or goes back to the previous one. HELP with no argument calls the DIR object it
 * was given, so both list the same rows.
 */
#include "diagnostics/engine/TableCommands.h"

#include "diagnostics/engine/DiagFormat.h"

#include <algorithm>
#include <cstring>

namespace {

// DIR in ROOT lists only the numbered scripts, not the group tables.
constexpr std::size_t kRootRowsListed = 11;

}  // namespace

cDirCommand::cDirCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root)
    : cGlobalCommand(console, commandLine, root, "DIR", "DIR", "Dir.htm", 0) {}

s32 cDirCommand::m_LocalCommandHandler() {
  if (TokenCount() == 1) List();
  return 0;
}

void cDirCommand::List() {
  const cDiagCommand* table = mRoot.CurrentTable();
  std::vector<cDiagCommand*> rows = table->Children();
  // ROOT adds its 11 numbered scripts before its group tables, so keeping the first 11 rows drops
  // the tables; any other table is listed whole.
  if (table == &mRoot) rows.resize(std::min(rows.size(), kRootRowsListed));
  std::size_t width = 0;
  // Keywords are padded to the longest one so the dashes line up: with MIDI and SERIAL, MIDI gets
  // two extra blanks.
  for (const cDiagCommand* row : rows) width = std::max(width, row->Keyword().size());
  for (cDiagCommand* row : rows) {
    const std::string help = row->m_GetShortHelp();
    const std::string padding(width - row->Keyword().size(), ' ');
    m_Output(DiagFormat("%s %s- %s\r", row->Keyword().c_str(), padding.c_str(), help.c_str()));
  }
}

cHelpCommand::cHelpCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root, cDirCommand& dir)
    : cGlobalCommand(console, commandLine, root, "HELP", "HELP", "Help.htm", 0), mDir(dir) {}

s32 cHelpCommand::m_LocalCommandHandler() {
  if (TokenCount() == 1) {
    mDir.List();
  } else if (TokenCount() == 2) {
    cDiagCommand* found = FindInCurrent(Token(1));
    if (found == nullptr) {
      m_OutputNotFound(Token(1));
    } else {
      m_Output(found->m_GetShortHelp() + "\r");
    }
  } else {
    m_Output("cHelp:m_LocalCommandHandler with args\r");
  }
  return 0;
}

cMoreCommand::cMoreCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root)
    : cGlobalCommand(console, commandLine, root, "MORE", "More Help [command]", "More.htm", 2) {}

s32 cMoreCommand::m_LocalCommandHandler() {
  // Any first argument but HELP does nothing; the root requires two arguments before this runs, so
  // Token(2) is present.
  if (std::strcmp(Token(1), "HELP") != 0) return 0;
  cDiagCommand* found = FindInCurrent(Token(2));
  if (found == nullptr) {
    m_OutputNotFound(Token(2));
  } else {
    found->m_ShowPagedHelp();
  }
  return 0;
}

cCdCommand::cCdCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root)
    : cGlobalCommand(console, commandLine, root, "CD", "CD [directory name or .. to go up a level]", "CD.htm", 1) {}

s32 cCdCommand::m_LocalCommandHandler() {
  if (std::strcmp(Token(1), "..") == 0) {
    // At ROOT ".." is ignored; elsewhere it returns to the one table kept as previous.
    if (mRoot.CurrentTable() != &mRoot) mRoot.GoBack();
    return 0;
  }
  cDiagCommand* found = FindInCurrent(Token(1));
  // A name that is not found, or is a function, is ignored without output.
  if (found != nullptr && found->Kind() == DIAG_TABLE) mRoot.EnterTable(found);
  return 0;
}
