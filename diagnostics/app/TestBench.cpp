// The diagnostics console. Usage: TestBench [--root DIR] [--headless] [--com1 DEVICE]
// [--com2 DEVICE] [SCRIPT]. The one plain argument is a script that runs after the banner.
#include "diagnostics/app/DiagMenu.h"
#include "diagnostics/app/cReverbCardAccess.h"
#include "diagnostics/app/cConsoleTerminalView.h"
#include "diagnostics/app/cTestBenchFrame.h"
#include "platform/os/DriveFacts.h"
#include "platform/os/DriveMap.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/ProgramOptions.h"
#include "platform/os/ProgramRoot.h"
#include "platform/os/RootLock.h"
#include "platform/os/Settings.h"
#include "platform/midi/MidiSettings.h"
#include "platform/serial/SerialPortSettings.h"
#include "platform/ui/cUiStdioConsole.h"

#include <cstdio>
#include <string>

namespace {

PROGRAM_HELP TestBenchHelp() {
  return {"TestBench",
          "TestBench, the Orvex diagnostics console: tests and tools for the hardware.\n",
          "Usage: TestBench [--root DIR] [--headless] [--com1 DEVICE] [--com2 DEVICE]\n"
          "                 [SCRIPT]\n",
          "SCRIPT is a script file that runs after the banner, as if \"script SCRIPT\" had\n"
          "been typed. On the terminal F10 opens the menu and File Exit ends it.\n",
          RootOptionHelp() +
              "  --headless        keys from standard input, the console text to standard\n"
              "                    output (the status bar's texts as lines \"Status: TEXT\");\n"
              "                    a line that begins with Escape drives the menu and forms\n"
              "                    (\"menu Help/Global Settings\", \"type ID TEXT\", \"click ID\",\n"
              "                    \"choose ID N\", \"show\") (default: the terminal)\n"
              "  --com1 DEVICE     serial device of COM1 (default: the one the boot console\n"
              "                    hands over, else COM1 in Settings.ini)\n"
              "  --com2 DEVICE     the same for COM2\n" +
              HELP_OPTION_HELP};
}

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
    OsSetSettingsTeller(nullptr);  // what was held for the screen goes to standard error
    std::fputs("TestBench: no terminal; use --headless\n", stderr);
    return 1;
  }
  cConsoleTerminalView view(loop, terminal);
  cTestBenchFrame frame(loop, view, std::make_unique<cReverbCardAccess>(cards), script);
  view.SetSettings(&frame.Console().Settings());
  view.SetForms(&frame.Desk(), &frame.Menu(), DIAG_MENU_STATUS_BAR);
  frame.Desk().SetMessageSink([&view](const std::string& line) { view.ShowMessage(line); });
  frame.SetStatusSink([&view](const std::string& line) { view.ShowMessage(line); });
  // The screen covers standard error: the settings' problems are told in the console.
  OsSetSettingsTeller([&frame](const std::string& text) { frame.TellSetting(text); });
  loop.Run();
  terminal.Stop();
  OsSetSettingsTeller(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  PROGRAM_COMMAND_LINE commandLine;
  std::string error;
  const PROGRAM_LINE answer =
      ReadCommandLine(argc, argv, {ROOT_OPTION, {"--headless", false}, {"--com1", true}, {"--com2", true}}, 1, &commandLine,
                      &error);
  if (answer != PROGRAM_LINE::RUN) return AnswerCommandLine(answer, TestBenchHelp(), error);
  const std::string root = RootFromCommandLine(commandLine);
  const bool headless = commandLine.Has("--headless");
  // On the terminal the screen would cover standard error: the settings' problems wait for it.
  if (!headless) OsHoldSettingsTelling();
  const std::string script = commandLine.plain.empty() ? "" : commandLine.plain[0];
  std::string devices[2] = {commandLine.Value("--com1", ""), commandLine.Value("--com2", "")};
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
