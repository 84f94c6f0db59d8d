// The viewer host: opens the microcode viewer on this process's own simulated DSP cards
// (the mainframe host's cards live in its process). It stands in for the outside program that
// opens the viewer with the card interface it holds.
#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "microviewer/MicroListerStartup.h"
#include "platform/fennapi/FennAPIFactory.h"
#include "programs/microlister/ViewerHeadless.h"
#include "platform/os/DriveMap.h"
#include "platform/os/DriveFacts.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/ProgramOptions.h"
#include "platform/os/ProgramRoot.h"
#include "platform/os/Settings.h"
#include "platform/ui/UiThreadContext.h"
#include "platform/ui/cCursesDeskView.h"

namespace {
PROGRAM_HELP ViewerHostHelp() {
  return {"MicroListerHost",
          "MicroListerHost, the microcode viewer on this process's own simulated DSP cards.\n",
          "Usage: MicroListerHost [--root DIR] [--headless]\n",
          "It opens the sheet \"DorazAdov Disassembler\" on as many cards as SimulatedCards\n"
          "in Settings.ini says (written as 3). On the terminal Tab moves between\n"
          "controls, Space clicks, Left and Right pick in lists, Escape closes the sheet.\n",
          RootOptionHelp() +
              "  --headless        commands on standard input, the sheet's rows on standard\n"
              "                    output (default: the terminal)\n" +
              HELP_OPTION_HELP};
}

int PrintCardText(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  return length;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "MicroListerHost: %s\n", message.c_str());
  return 1;
}

// The sheet in a terminal window on this thread's loop, until it is closed.
int RunOnTerminal(iFennocStandard* card) {
  cCursesTerminal terminal;
  if (!terminal.Start()) return Fail("no terminal; use --headless");
  cUiLoop loop;
  cFormDesk desk(loop);
  cCursesDeskView view(loop, desk, terminal);
  SetUiThreadContext(&loop, &desk);
  MICROLISTER_Startup(card);
  SetUiThreadContext(nullptr, nullptr);
  loop.Run();
  terminal.Stop();
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  PROGRAM_COMMAND_LINE commandLine;
  std::string error;
  const PROGRAM_LINE answer = ReadCommandLine(argc, argv, {ROOT_OPTION, {"--headless", false}}, 0, &commandLine, &error);
  if (answer != PROGRAM_LINE::RUN) return AnswerCommandLine(answer, ViewerHostHelp(), error);
  const std::string root = RootFromCommandLine(commandLine);
  const bool headless = commandLine.Has("--headless");
  OsSetPlatformRoot(root);
  // A settings file that cannot be read, or a card count it cannot use, stops the viewer
  // before anything in the root changes.
  if (!OsSettingsReadable(&error)) return Fail(error);
  u32 cards = 0;
  if (!OsReadSimulatedCards(&cards, &error)) return Fail(error);
  if (!CreateRootFolder(root, &error)) return Fail(error);
  OsApplyPlatformSettings();
  if (!OsWriteSettingDefault(SETTING_SIMULATED_CARDS)) return Fail(OsSettingsWriteProblem());
  // The slot table never frees the interface: the card lives until the program ends.
  std::unique_ptr<cFennAPI> card = CreateFennAPI(&PrintCardText, cards);
  if (card->Init() != 0) return Fail("the DSP-card library did not initialise");
  if (!headless) return RunOnTerminal(card.get());
  MICROLISTER_Startup(card.get());
  RunViewerHeadless(*OpenMicroListerSheets().back(), std::cin, std::cout);
  return 0;
}
