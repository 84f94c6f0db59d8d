/*
 * Builds the command tree and runs each line through it. The constructor makes the global table,
 * then fills ROOT with the 11 numbered scripts and then the five group tables from kGroupTables.
 * RunLine parses into the shared command line; m_Dispatch tries the current table, then the global
 * table, then UP, and only after all three reports the keyword as not found. mCurrent and
 * m_PreviousTable hold the navigation state that EnterTable, GoBack and CD change.
 */
#include "diagnostics/engine/cCommandRoot.h"

#include "diagnostics/engine/DiagFormat.h"
#include "diagnostics/engine/cGlobalCommands.h"
#include "diagnostics/engine/cNumberedScript.h"

#include <cstring>

namespace {

constexpr u32 kNumberedScripts = 11;

struct GROUP_TABLE_ROW {
  const char* keyword;
  const char* usage;
  const char* helpPath;
  const char* handlerText;
};

const GROUP_TABLE_ROW kGroupTables[5] = {
    {"MIDI", "MIDI", "MIDI\\MIDITool.htm", "cMIDICommandGroup::m_LocalCommandHandler"},
    {"SERIAL", "Serial", "Serial\\Serial.htm", "cReverbBoardTests::m_LocalCommandHandler"},
    {"IOTOOLS", "IOTools", "IOBackPlane\\IOTools.htm", "cReverbBoardTests::m_LocalCommandHandler"},
    {"REVERBCARDTESTS", "ReverbBd", "ReverbCard\\ReverbCardTests.htm", "cReverbBoardTests::m_LocalCommandHandler"},
    {"REVERBCARDTOOLS", "ReverbCardTools", "ReverbCard\\ReverbCardTools.htm",
     "cReverbBoardTests::m_LocalCommandHandler"},
};

}  // namespace

cCommandRoot::cCommandRoot(cDiagConsole& console, cCommandLine* commandLine)
    : cDiagCommand(console, commandLine, "ROOT", "ROOT", "Root.htm", DIAG_TABLE, 0), mCurrent(this) {
  mGlobal = std::make_unique<cGlobalCommands>(console, commandLine, *this);
  for (u32 number = 0; number < kNumberedScripts; ++number) {
    mNumbered.push_back(std::make_unique<cNumberedScript>(console, commandLine, *this, number));
    AddChild(mNumbered.back().get());
  }
  for (u32 i = 0; i < 5; ++i) {
    const GROUP_TABLE_ROW& row = kGroupTables[i];
    mGroups[i] = std::make_unique<cCommandTable>(console, commandLine, row.keyword, row.usage, row.helpPath,
                                                 row.handlerText);
    AddChild(mGroups[i].get());
  }
}

cCommandRoot::~cCommandRoot() = default;

void cCommandRoot::RunLine(const std::string& line) {
  // The command depth brackets both parse and run, so keys typed while a line runs wait until it
  // returns.
  m_Console.EnterCommand();
  m_CommandLine->Parse(line);
  m_CommandHandler();
  m_Console.LeaveCommand();
}

void cCommandRoot::m_CommandHandler() {
  if (m_CommandLine == nullptr) return;
  if (mCurrent->Kind() == DIAG_FUNCTION) {
    m_Output("cCommandRoot.m_CommandHandler got FUNCTION\r");
    return;
  }
  m_Dispatch();
}

bool cCommandRoot::m_Dispatch() {
  if (FindIn(mCurrent, false) || FindIn(mGlobal.get(), true) || m_GoUp()) return true;
  m_OutputNotFound(Token(0));
  return false;
}

bool cCommandRoot::FindIn(cDiagCommand* table, bool global) {
  const char* keyword = Token(0);
  // A missing keyword is reported and counts as taken, so dispatch stops there and m_GoUp never
  // compares a null token.
  if (keyword == nullptr) {
    m_Output(global ? "Error getting global COMMAND line item string\r" : "Error getting COMMAND line item string\r");
    return true;
  }
  cDiagCommand* found = table->FindChild(keyword);
  if (found == nullptr) return false;
  if (found->Kind() == DIAG_TABLE) {
    if (global) {
      m_Output("Found TABLE in global commands: Not allowed\r");
    } else {
      EnterTable(found);
    }
    return true;
  }
  // This is set before the help and argument checks, so "X ?" also makes X the last command.
  mLastCommand = found;
  const char* first = Token(1);
  if (TokenCount() > 1 && std::strcmp(first, "?") == 0) {
    m_Output(found->m_GetShortHelp() + "\r");
  } else if (TokenCount() > 1 && std::strcmp(first, "??") == 0) {
    if (!found->m_ShowPagedHelp()) m_Output("No extended help available.\r");
  } else if (TokenCount() >= found->Count() + 1) {
    found->m_LocalCommandHandler();
  } else {
    m_Output(DiagFormat("Not enough parameters. Usage: %s\r", found->Usage().c_str()));
  }
  return true;
}

bool cCommandRoot::m_GoUp() {
  if (std::strcmp(Token(0), "UP") != 0) return false;
  GoBack();
  return true;
}

void cCommandRoot::EnterTable(cDiagCommand* table) {
  // Only one previous table is kept: after ROOT, then MIDI, then a table inside MIDI, GoBack
  // returns to MIDI and a second GoBack stays there.
  m_PreviousTable = mCurrent;
  mCurrent = table;
}

void cCommandRoot::GoBack() {
  if (m_PreviousTable != nullptr) mCurrent = m_PreviousTable;
}

std::string cCommandRoot::m_CurrentPrompt() const { return mCurrent == this ? std::string() : mCurrent->Keyword(); }
