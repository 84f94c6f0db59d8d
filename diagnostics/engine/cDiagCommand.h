#pragma once
// The base of every diagnostics command object: a function (runs its handler with the
// tokens of the current line) or a table (a group of commands that becomes the current
// table). It carries the keyword typed, the usage text, the help file, and the helpers
// every test and tool uses: output to all consoles, progress dots, endless runs stopped by
// a key, the busy wait and help.
#include "diagnostics/engine/cCommandLine.h"
#include "diagnostics/engine/cDiagConsole.h"

#include <string>
#include <vector>

class cReverbCard;

enum DIAG_COMMAND_KIND : s32 { DIAG_FUNCTION = 0, DIAG_TABLE = 1 };

// Units of the busy wait: counter ticks per m_Delay step.
constexpr u64 DIAG_DELAY_TICKS = 20;
constexpr u32 DIAG_HELP_PAGE_LINES = 23;
constexpr s32 DIAG_PROGRESS_DOTS_PER_LINE = 41;

class cDiagCommand {
 public:
  cDiagCommand(cDiagConsole& console, cCommandLine* commandLine, const char* keyword, const char* usage,
               const char* helpPath, s32 kind, s32 count);
  virtual ~cDiagCommand() = default;
  cDiagCommand(const cDiagCommand&) = delete;
  cDiagCommand& operator=(const cDiagCommand&) = delete;

  // Runs the command with the tokens of the current line; the engine ignores the status.
  virtual s32 m_LocalCommandHandler() = 0;

  const std::string& Keyword() const { return m_Keyword; }
  const std::string& Usage() const { return m_Usage; }
  const std::string& HelpPath() const { return m_HelpPath; }
  s32 Kind() const { return m_Kind; }
  // A function's minimum argument count; a table's number of children.
  s32 Count() const { return m_Kind == DIAG_TABLE ? static_cast<s32>(m_Children.size()) : m_Count; }
  const std::vector<cDiagCommand*>& Children() const { return m_Children; }
  void AddChild(cDiagCommand* child) { m_Children.push_back(child); }
  cDiagCommand* FindChild(const char* token) const;

  void m_Output(const std::string& text);
  void m_QuietOutput(const std::string& text);
  void m_OutputNotFound(const char* name);
  void m_OutputErrval(ERRVAL value);
  void m_ProgressDot();
  void m_ResetProgress();
  void m_StartProgressTimer();
  void m_StopProgressTimer();
  void m_BeginEndlessRun();
  void m_WaitForKeyPage();
  s32 m_IsWaiting() const;
  void m_ClearWaiting();
  // Pumps messages until a key has cleared the wait flag (or the program ends).
  void m_WaitForKey();
  // Busy wait of n x 20 ticks of the performance counter.
  void m_Delay(u32 n);
  void m_PumpMessages();
  // The help file opened for reading, or null (" file not found\r" written when it has a
  // help path that cannot be opened).
  void* m_OpenHelpFile();
  // The short help; an empty text when the help file cannot be read.
  std::string m_GetShortHelp();
  // Shows the help page by page; false when its file cannot be read.
  bool m_ShowPagedHelp();
  void RecordTestEvent(s32 kind, u32 id) { m_Console.Failures().RecordTestEvent(kind, id); }

  cDiagCommand* m_PreviousTable = nullptr;
  cReverbCard* m_CardObject = nullptr;
  std::string* m_Capture = nullptr;

 protected:
  const char* Token(s32 i) const { return m_CommandLine->GetToken(i); }
  s32 TokenCount() const { return m_CommandLine->Count(); }
  // Reads at most limit bytes of the help file; false when it cannot be opened.
  bool ReadHelpFile(std::string* page, u32 limit);

  cDiagConsole& m_Console;
  cCommandLine* m_CommandLine;
  std::string m_Keyword;
  std::string m_Usage;
  std::string m_HelpPath;
  s32 m_Kind;
  s32 m_Count;
  std::vector<cDiagCommand*> m_Children;
};
