// The diagnostics console. Usage: TestBench [--root DIR] [--headless] [--com1 DEVICE]
// [--com2 DEVICE] [script]. The one positional argument is a script that runs after the
// banner.
#include "diagnostics/app/DiagMenu.h"
#include "diagnostics/app/cReverbCardAccess.h"
#include "diagnostics/app/cConsoleTerminalView.h"
#include "diagnostics/app/cTestBenchFrame.h"
#include "platform/os/DriveFacts.h"
#include "platform/os/DriveMap.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/ProgramRoot.h"
#include "platform/os/RootLock.h"
#include "platform/os/Settings.h"
#include "platform/midi/MidiSettings.h"
#include "platform/serial/SerialPortSettings.h"
#include "platform/ui/cUiStdioConsole.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: TestBench [--root DIR] [--headless] [--com1 DEVICE] [--com2 DEVICE] [script]\n"
    "  --root DIR      the folder with Settings.ini (default: ORVEX_ROOT, else the user's data folder)\n"
    "  --headless      keys from standard input, console text to standard output (the status\n"
    "                  bar's texts as lines \"Status: TEXT\"); a line that\n"
    "                  begins with Escape drives the menu and forms (\"menu Help/Global Settings\",\n"
    "                  \"type ID TEXT\", \"click ID\", \"choose ID N\", \"show\")\n"
    "  --com1, --com2  serial devices of COM1 and COM2 (default: the settings COM1 and COM2)\n"
    "  (on the terminal, F10 opens the menu)\n";

class cStdioView : public iOutputSink {
 public:
  explicit cStdioView(cUiStdioConsole& stdio) : mStdio(stdio) {}
  void Write(const std::string& text) override { mStdio.Write(text); }

 private:
  cUiStdioConsole& mStdio;
};

int RunOnTerminal(cUiLoop& loop, const std::string& script, u32 cards) {
  cCursesTerminal terminal;
  if (!terminal.Start()) {
    std::fputs("TestBench: no terminal; use --headless\n", stderr);
    return 1;
  }
  cConsoleTerminalView view(loop, terminal);
  cTestBenchFrame frame(loop, view, std::make_unique<cReverbCardAccess>(cards), script);
  view.SetSettings(&frame.Console().Settings());
  view.SetForms(&frame.Desk(), &frame.Menu(), DIAG_MENU_STATUS_BAR);
  frame.Desk().SetMessageSink([&view](const std::string& line) { view.ShowMessage(line); });
  frame.SetStatusSink([&view](const std::string& line) { view.ShowMessage(line); });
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
  std::string devices[2];
  for (int i = 1; i < argc; ++i) {
    const bool com1 = std::strcmp(argv[i], "--com1") == 0, com2 = std::strcmp(argv[i], "--com2") == 0;
    if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
    } else if ((com1 || com2) && i + 1 < argc) {
      devices[com1 ? 0 : 1] = argv[++i];
    } else if (script.empty() && argv[i][0] != '-') {
      script = argv[i];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  OsSetPlatformRoot(root);
  // A settings file that cannot be read stops the console before anything in the root changes.
  if (!OsSettingsReadable(&error)) {
    std::fprintf(stderr, "TestBench: %s\n", error.c_str());
    return 1;
  }
  // So does a card count it cannot use; one that is missing is written as its default.
  u32 cards = 0;
  if (!OsReadSimulatedCards(&cards, &error)) {
    std::fprintf(stderr, "TestBench: %s\n", error.c_str());
    return 1;
  }
  if (!CreateRootFolder(root, &error) || !ProgramRootLock().Take(root, "TestBench", &error)) {
    std::fprintf(stderr, "TestBench: %s\n", error.c_str());
    return 1;
  }
  OsApplyPlatformSettings();
  // A root where the host never ran lacks the fixed drives' folders: the settings file and
  // the log on the writeable drive need them.
  if (!CreateFixedDriveFolders(&error)) {
    std::fprintf(stderr, "TestBench: %s\n", error.c_str());
    return 1;
  }
  OsWriteSettingDefault(SETTING_SIMULATED_CARDS);
  MapSerialPortsFromSettings(devices);
  MapMidiDevicesFromSettings("", "");

  cUiLoop loop;
  if (!headless) return RunOnTerminal(loop, script, cards);
  cUiStdioConsole stdio(loop, DIAG_VIEW_TARGET, DIAG_VIEW_CHAR);
  cStdioView view(stdio);
  cTestBenchFrame frame(loop, view, std::make_unique<cReverbCardAccess>(cards), script);
  const auto writeLine = [&stdio](const std::string& line) { stdio.Write(!line.empty() && line.back() == '\n' ? line : line + "\n"); };
  frame.Desk().SetMessageSink(writeLine);
  frame.Desk().SetReplySink(writeLine);
  frame.SetStatusSink([&writeLine](const std::string& text) { writeLine("Status: " + text); });
  stdio.SetControlHandler([&frame](const std::string& line) { frame.Desk().Input(line); });
  bool started = true;
  frame.onStarted = [&] { started = stdio.Start(); };
  loop.Run();
  return started ? 0 : 1;
}
