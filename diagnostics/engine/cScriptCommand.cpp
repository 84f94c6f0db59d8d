#include "diagnostics/engine/cScriptCommand.h"

#include "platform/os/Files.h"
#include "platform/os/Handles.h"

#include <cstring>

namespace {

constexpr std::size_t kScriptLineLimit = 255;
constexpr u32 kReadChunk = 512;

// No final report for a script whose name ends in "0" before its last ".".
bool WantsReport(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 || name[dot - 1] != '0';
}

}  // namespace

cScriptCommand::cScriptCommand(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root)
    : cGlobalCommand(console, commandLine, root, "SCRIPT", "Script file_name", "Script.htm", 1) {}

s32 cScriptCommand::m_LocalCommandHandler() {
  RecordTestEvent(DIAG_TEST_EVENT_NONE, 0);
  const std::string name = Token(1);
  const bool report = WantsReport(name);
  // Scripts are files of the drives; a host path is no script.
  void* file = name.size() > 1 && name[1] == ':'
                   ? OsOpenFile(name, OsFileAccess::Read, OsFileShare::None, OsFileDisposition::OpenExisting)
                   : nullptr;
  if (file == nullptr) {
    m_Output("Error: Couldn't open script file.\r");
    return 0;
  }
  cFailureStack& failures = m_Console.Failures();
  // A script run from a script keeps the failures of the one that runs it.
  const u32 base = m_Console.scriptDepth == 0 ? 0 : failures.Count();
  if (m_Console.scriptDepth == 0) failures.ClearFailures();
  ++m_Console.scriptDepth;
  RunLines(file);
  --m_Console.scriptDepth;
  if (report) Report(base);
  OsCloseHandle(file);
  return 0;
}

void cScriptCommand::RunLines(void* file) {
  std::string line;
  char chunk[kReadChunk];
  for (;;) {
    u32 done = 0;
    if (!OsReadFile(file, chunk, sizeof chunk, &done) || done == 0) return;
    for (u32 i = 0; i < done; ++i) {
      const char byte = chunk[i];
      if (byte == '\r') continue;
      if (byte != '\n') {
        if (line.size() < kScriptLineLimit) line += byte;
        continue;
      }
      const u32 depthBefore = m_Console.Failures().Depth();
      mRoot.RunLine(line);
      line.clear();
      // HaltScript: a line that added a failure ends the script; every failure stays.
      if (m_Console.Settings().haltScript == 1 && m_Console.Failures().Depth() > depthBefore) return;
      m_PumpMessages();
    }
  }
}

void cScriptCommand::Report(u32 base) {
  m_Output("\r\nFinal report:\r");
  bool any = false;
  for (u32 id = m_Console.Failures().PopFailure(base); id != 0; id = m_Console.Failures().PopFailure(base)) {
    const char* test = DiagFailureName(id);
    m_Output(std::string("*** Failure in test ") + (test != nullptr ? test : std::to_string(id)) + "\r");
    any = true;
  }
  if (!any) m_Output("All tests passed.\r");
}
