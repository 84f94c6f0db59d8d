#include "diagnostics/engine/LogCommands.h"

#include "diagnostics/engine/DiagFormat.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"

#include <cstring>

namespace {

constexpr std::size_t kLogLineLimit = 255;

// The console is told when the switch holds for this run only.
std::string NotKept(const std::string& problem) {
  return "The switch is not kept for the next start: " + problem + "\r";
}

// Said when the log was to be switched on and did not open.
std::string NotOpened(const cDiagLogFile& log) {
  return DiagFormat("The log file %s could not be opened: %s\r", log.Path().c_str(), log.OpenProblem().c_str());
}

}  // namespace

std::string SwitchDiagLog(cDiagConsole& console, bool on) {
  if (on) {
    console.Log().Open();
  } else {
    console.Log().Close();
  }
  std::string problem;
  return console.StoreLogFileEnable(&problem) ? "" : problem;
}

cLogFileCommand::cLogFileCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root)
    : cGlobalCommand(console, commandLine, root, "LOGFILE", "LogFile [filename]", "Logfile.htm", 0) {}

s32 cLogFileCommand::m_LocalCommandHandler() {
  cDiagLogFile& log = m_Console.Log();
  if (TokenCount() < 2) {
    const char* state = m_Console.Settings().logFileEnable != 0 ? "enabled" : "disabled";
    m_Output(DiagFormat("Log file (%s) is %s\r", log.Name().c_str(), state));
    return 0;
  }
  const char* word = Token(1);
  if (std::strcmp(word, "ON") == 0) {
    const std::string problem = SwitchDiagLog(m_Console, true);
    m_Output(log.IsOpen() ? "Log File Enabled\r" : NotOpened(log));
    if (!problem.empty()) m_Output(NotKept(problem));
  } else if (std::strcmp(word, "OFF") == 0) {
    const std::string problem = SwitchDiagLog(m_Console, false);
    m_Output("Log File disabled\r");
    if (!problem.empty()) m_Output(NotKept(problem));
  } else if (!log.NameIsInDiagsFolder(word)) {
    // The consoles are not authenticated: only a file of the console's own folder is taken.
    m_Output(DiagFormat("The new log file %s could not be opened.\r", word));
  } else if (const std::string own = log.OwnFileNamed(word); !own.empty()) {
    // Console text appended to a program's own file would damage it.
    m_Output(DiagFormat("The log file cannot be %s: %s.\r", word, own.c_str()));
  } else {
    const bool wasOpen = log.IsOpen();
    if (wasOpen) log.Close();
    log.SetName(word);
    if (wasOpen) log.Open();
    if (log.IsOpen()) {
      m_Output(DiagFormat("The log file has been changed to: %s\r", log.Name().c_str()));
    } else {
      m_Output(DiagFormat("The new log file %s could not be opened.\r", log.Name().c_str()));
    }
  }
  return 0;
}

cViewLogCommand::cViewLogCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root)
    : cGlobalCommand(console, commandLine, root, "VIEWLOG", "ViewLog", "ViewLog.txt", 0) {}

cViewLogCommand::~cViewLogCommand() {
  if (mFile != nullptr) OsCloseHandle(mFile);
}

s32 cViewLogCommand::m_LocalCommandHandler() {
  const bool wasOn = m_Console.Settings().logFileEnable != 0;
  std::string problem = SwitchDiagLog(m_Console, false);
  const std::string path = m_Console.Log().Path();
  // Only the console's own log file is shown: never a file another owns, through a link.
  std::string refusal;
  mFile = m_Console.Log().OpenForReading(&refusal);
  if (mFile == nullptr) {
    m_Output(DiagFormat("Couldn't open %s as a log file", path.c_str()));
    if (!refusal.empty()) m_Output(": " + refusal + "\r");
  } else {
    ListLines();
    OsCloseHandle(mFile);
    mFile = nullptr;
  }
  // The last store decides what the next start has.
  if (wasOn) {
    problem = SwitchDiagLog(m_Console, true);
    if (!m_Console.Log().IsOpen()) m_Output(NotOpened(m_Console.Log()));
  }
  if (!problem.empty()) m_Output(NotKept(problem));
  return 0;
}

void cViewLogCommand::ListLines() {
  std::string line;
  u32 shown = 0;
  auto show = [&] {
    m_Output(line);
    line.clear();
    if (++shown == DIAG_HELP_PAGE_LINES) {
      m_WaitForKeyPage();
      m_WaitForKey();
      m_Output("\r");
      shown = 0;
    }
  };
  for (;;) {
    char byte = 0;
    u32 done = 0;
    if (!OsReadFile(mFile, &byte, 1, &done)) {
      m_Output("Error reading from log file\r");
      m_Output(OsErrorText(OsGetLastError()) + "\r");
      return;
    }
    if (done == 0) break;
    if (byte == '\n') {
      if (!line.empty()) show();
    } else if (line.size() < kLogLineLimit) {
      line += byte;
    }
  }
  if (!line.empty()) m_Output(line);  // the text after the last line feed
}
