// The diagnostics console. Usage: TestBench [--root DIR] [--headless] [script]
// The one positional argument is a script that runs after the banner.
#include "diagnostics/app/DiagPortMap.h"
#include "diagnostics/app/cCardAccessStandIn.h"
#include "diagnostics/app/cConsoleTerminalView.h"
#include "diagnostics/app/cTestBenchFrame.h"
#include "platform/os/DriveFacts.h"
#include "platform/os/DriveMap.h"
#include "platform/os/Files.h"
#include "platform/os/ProgramRoot.h"
#include "platform/ui/cUiStdioConsole.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: TestBench [--root DIR] [--headless] [script]\n"
    "  --root DIR   the folder with Settings.ini (default: ORVEX_ROOT, else the user's data folder)\n"
    "  --headless   keys from standard input, console text to standard output\n"
    "  (on the terminal, F10 ends the program)\n";

class cStdioView : public iOutputSink {
 public:
  explicit cStdioView(cUiStdioConsole& stdio) : mStdio(stdio) {}
  void Write(const std::string& text) override { mStdio.Write(text); }

 private:
  cUiStdioConsole& mStdio;
};

int RunOnTerminal(cUiLoop& loop, const std::string& script) {
  cCursesTerminal terminal;
  if (!terminal.Start()) {
    std::fputs("TestBench: no terminal; use --headless\n", stderr);
    return 1;
  }
  cConsoleTerminalView view(loop, terminal);
  cTestBenchFrame frame(loop, view, std::make_unique<cCardAccessStandIn>(), script);
  view.SetSettings(&frame.Console().Settings());
  loop.Run();
  terminal.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root;
  std::string error;
  if (!TakeRootArgument(&argc, argv, &root, &error)) {
    std::fprintf(stderr, "TestBench: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  bool headless = false;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
    } else if (script.empty() && argv[i][0] != '-') {
      script = argv[i];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  OsSetPlatformRoot(root);
  if (!OsCreateFolder(root)) {
    std::fprintf(stderr, "TestBench: cannot create the root folder %s\n", root.c_str());
    return 1;
  }
  OsApplyPlatformSettings();
  MapDiagPorts();

  cUiLoop loop;
  if (!headless) return RunOnTerminal(loop, script);
  cUiStdioConsole stdio(loop, DIAG_VIEW_TARGET, DIAG_VIEW_CHAR);
  cStdioView view(stdio);
  cTestBenchFrame frame(loop, view, std::make_unique<cCardAccessStandIn>(), script);
  bool started = true;
  frame.onStarted = [&] { started = stdio.Start(); };
  loop.Run();
  return started ? 0 : 1;
}
