// The diagnostics console. Usage: TestBench [--root DIR] [--headless] [--com1 DEVICE]
// [--com2 DEVICE] [SCRIPT]. The one plain argument is a script that runs after the banner.
#include "diagnostics/app/DiagMenu.h"
#include "diagnostics/app/DiagSettingsFile.h"
#include "diagnostics/app/cReverbCardAccess.h"
#include "diagnostics/app/cConsoleTerminalView.h"
#include "diagnostics/app/cTestBenchFrame.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/ProgramRoot.h"
#include "platform/os/ProgramStart.h"
#include "platform/os/Settings.h"
#include "platform/midi/MidiSettings.h"
#include "platform/serial/SerialPortSettings.h"
#include "platform/ui/cCursesTerminal.h"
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
              "                    hands over, else COM1 in Settings.ini; without one the\n"
              "                    remote console looks for no remote there)\n"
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
    std::fprintf(stderr, "TestBench: %s\n", NO_TERMINAL_REFUSAL);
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

// What the console needs before it starts: its command line, the card count, a terminal
// unless --headless, the root held by it alone, the drive folders its settings file and log
// need, and its defaults (the writeable drive, which names that folder, among them) on a
// root where the host never ran: a settings file that cannot take them ends it.
PROGRAM_NEEDS TestBenchNeeds() {
  PROGRAM_NEEDS needs;
  needs.help = TestBenchHelp();
  needs.options = {ROOT_OPTION, HEADLESS_OPTION, {"--com1", true}, {"--com2", true}};
  needs.plainMax = 1;
  needs.cards = PROGRAM_CARDS::USED;
  needs.terminalAvailable = &cCursesTerminal::Available;
  needs.settingsOnScreen = true;
  needs.lock = true;
  needs.driveFolders = true;
  needs.defaults = {SETTING_WRITEABLE_DRIVE, SETTING_SIMULATED_CARDS};
  for (const PROGRAM_SETTING_DEFAULT& setting : DiagRegistryDefaults()) needs.defaults.push_back(setting);
  return needs;
}

}  // namespace

int main(int argc, char** argv) {
  PROGRAM_RUN run;
  if (int status = 0; !StartProgram(argc, argv, TestBenchNeeds(), &run, &status)) return status;
  const bool headless = run.line.Has(HEADLESS_OPTION.name);
  const std::string script = run.line.plain.empty() ? "" : run.line.plain[0];
  const u32 cards = run.cards;
  std::string devices[2] = {run.line.Value("--com1", ""), run.line.Value("--com2", "")};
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
