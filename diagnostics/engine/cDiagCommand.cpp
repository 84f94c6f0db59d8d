/*
 * Implements the shared command helpers on top of cDiagConsole. Output goes to every console and,
 * when m_Capture is set, into that string too. The progress counter and the wait flag live in the
 * console, so they carry over from one command to the next. Help comes from a file under the
 * settings' help folder: ReadHelpFile loads at most a fixed number of bytes, m_GetShortHelp passes
 * them to ShortHelpFromPage, and m_ShowPagedHelp pages them, pausing every 23 lines until
 * m_WaitForKey sees the flag cleared.
 */
#include "diagnostics/engine/cDiagCommand.h"

#include "diagnostics/engine/DiagFormat.h"
#include "diagnostics/engine/HelpText.h"
#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"

#include <cstring>

cDiagCommand::cDiagCommand(cDiagConsole& console, cCommandLine* commandLine, const char* keyword, const char* usage,
                           const char* helpPath, s32 kind, s32 count)
    : m_Console(console),
      m_CommandLine(commandLine),
      m_Keyword(keyword),
      m_Usage(usage),
      m_HelpPath(helpPath != nullptr ? helpPath : ""),
      m_Kind(kind),
      m_Count(count) {}

cDiagCommand* cDiagCommand::FindChild(const char* token) const {
  if (token == nullptr) return nullptr;
  for (cDiagCommand* child : m_Children) {
    if (child == nullptr) return nullptr;
    // Keywords are matched exactly and typed tokens are upper case, so only upper-case keywords
    // can match typed input.
    if (child->m_Keyword == token) return child;
  }
  return nullptr;
}

void cDiagCommand::m_Output(const std::string& text) {
  std::string copy = text;
  // Any carriage return in the text, not only a final one, adds one line feed at the end: "done\r"
  // goes out as "done\r\n".
  if (copy.find('\r') != std::string::npos) copy += '\n';
  m_Console.Write(copy);
  if (m_Capture != nullptr) *m_Capture += copy;
}

void cDiagCommand::m_QuietOutput(const std::string& text) {
  if (!m_Console.IsWaiting()) m_Output(text);
}

void cDiagCommand::m_OutputNotFound(const char* name) { m_Output(DiagFormat("Command not found: %s\r", name)); }

void cDiagCommand::m_OutputErrval(ERRVAL value) { m_Output(ErrvalDisplayText(value) + "\r"); }

void cDiagCommand::m_ProgressDot() {
  // After 41 dots the next call first ends the line, so the counter restarts at 1 with that dot.
  if (m_Console.progress >= DIAG_PROGRESS_DOTS_PER_LINE) {
    m_Output("\r");
    m_Console.progress = 0;
  }
  m_Output(".");
  ++m_Console.progress;
}

void cDiagCommand::m_ResetProgress() { m_Console.progress = 0; }
void cDiagCommand::m_StartProgressTimer() { m_Console.StartProgressTimer(); }
void cDiagCommand::m_StopProgressTimer() { m_Console.StopProgressTimer(); }

void cDiagCommand::m_BeginEndlessRun() {
  m_Output("Infinite loop. Press any key to stop test.\r");
  m_PumpMessages();
  m_Console.SetWaiting();
  m_ResetProgress();
}

void cDiagCommand::m_WaitForKeyPage() {
  m_Output("--Press any key to continue--");
  m_PumpMessages();
  m_Console.SetWaiting();
  m_ResetProgress();
}

s32 cDiagCommand::m_IsWaiting() const { return m_Console.IsWaiting() ? 1 : 0; }
void cDiagCommand::m_ClearWaiting() { m_Console.ClearWaiting(); }

void cDiagCommand::m_WaitForKey() {
  while (m_Console.IsWaiting()) {
    // When the loop reports that the program is ending, the flag is cleared so this loop exits
    // instead of spinning.
    if (!m_Console.WaitForMessage()) {
      m_Console.ClearWaiting();  // the program ends: stop waiting
    }
  }
}

void cDiagCommand::m_Delay(u32 n) {
  const u64 start = OsQueryPerformanceCounter();
  const u64 target = start + static_cast<u64>(n) * DIAG_DELAY_TICKS;
  // If target wrapped past the top of the 64-bit counter, it first waits for the counter to wrap
  // below start and then waits for the target.
  if (target < start) {
    while (OsQueryPerformanceCounter() >= start) {
    }
  }
  while (OsQueryPerformanceCounter() < target) {
  }
}

void cDiagCommand::m_PumpMessages() { m_Console.PumpMessages(); }

void* cDiagCommand::m_OpenHelpFile() {
  if (m_HelpPath.empty()) return nullptr;
  const std::string path = m_Console.Settings().helpFilePath + "\\" + m_HelpPath;
  void* file = OsOpenFile(path, OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting);
  if (file == nullptr) m_Output(path + " file not found\r");
  return file;
}

bool cDiagCommand::ReadHelpFile(std::string* page, u32 limit) {
  void* file = m_OpenHelpFile();
  if (file == nullptr) return false;
  // The page is sized to the limit for the read and then cut to the bytes read; a failed read
  // leaves an empty page but still returns true.
  page->assign(limit, '\0');
  u32 done = 0;
  if (!OsReadFile(file, page->data(), limit, &done)) done = 0;
  page->resize(done);
  OsCloseHandle(file);
  return true;
}

std::string cDiagCommand::m_GetShortHelp() {
  std::string page;
  if (!ReadHelpFile(&page, DIAG_HELP_READ_LIMIT)) return "";
  return ShortHelpFromPage(page);
}

bool cDiagCommand::m_ShowPagedHelp() {
  std::string page;
  if (!ReadHelpFile(&page, DIAG_HELP_READ_LIMIT)) return false;
  // A read of more than limit minus 2 bytes may have cut the file short; the text is shown anyway.
  if (page.size() > DIAG_HELP_READ_LIMIT - 2) m_Output("Not enough buffer space to fit entire help file.\r");
  const std::string text = ReduceHelpPage(page);
  u32 lines = 0;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
    // Empty lines are skipped, and each line is clipped to DIAG_HELP_LINE_LIMIT characters.
    if (end == start) continue;
    m_Output(text.substr(start, std::min<std::size_t>(end - start, DIAG_HELP_LINE_LIMIT)));
    if (++lines == DIAG_HELP_PAGE_LINES) {
      m_WaitForKeyPage();
      m_WaitForKey();
      m_Output("\r");
      lines = 0;
    }
  }
  return true;
}
