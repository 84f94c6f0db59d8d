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
#include "platform/os/MachineSettings.h"
#include "platform/os/ProgramRoot.h"
#include "platform/os/ProgramStart.h"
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
  if (!terminal.Start()) return Fail(NO_TERMINAL_REFUSAL);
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

// What the viewer needs before it opens: its command line, the card count, a terminal
// unless --headless, and the root with the card count written on a new one. It holds no
// lock: it stands beside whatever runs on the root.
PROGRAM_NEEDS ViewerHostNeeds() {
  PROGRAM_NEEDS needs;
  needs.help = ViewerHostHelp();
  needs.options = {ROOT_OPTION, HEADLESS_OPTION};
  needs.cards = PROGRAM_CARDS::USED;
  needs.terminalAvailable = &cCursesTerminal::Available;
  needs.defaults = {SETTING_SIMULATED_CARDS};
  return needs;
}
}  // namespace

int main(int argc, char** argv) {
  PROGRAM_RUN run;
  if (int status = 0; !StartProgram(argc, argv, ViewerHostNeeds(), &run, &status)) return status;
  // The slot table never frees the interface: the card lives until the program ends.
  std::unique_ptr<cFennAPI> card = CreateFennAPI(&PrintCardText, run.cards);
  if (card->Init() != 0) return Fail("the DSP-card library did not initialise");
  if (!run.line.Has(HEADLESS_OPTION.name)) return RunOnTerminal(card.get());
  MICROLISTER_Startup(card.get());
  RunViewerHeadless(*OpenMicroListerSheets().back(), std::cin, std::cout);
  return 0;
}
