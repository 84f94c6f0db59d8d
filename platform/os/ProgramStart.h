#pragma once
// The start of every program of a root, in one order, so that a program that will not run
// says why before anything in its root changes:
//   1. the command line: help, and a line refused (ReadCommandLine, AnswerCommandLine);
//   2. the root (--root, ORVEX_ROOT, the user's data folder) as the platform root;
//   3. the settings file readable, and the root's [Platform] settings applied (they only
//      read: the system drive, media, labels);
//   4. the card count SimulatedCards, for a program that uses the simulated cards or starts
//      one that does (the boot console: its host would refuse the count);
//   5. the program's own preconditions: a terminal unless --headless, and its own step (the
//      installer's target, the host's --system-drive question);
// and only then what changes the root:
//   6. the root folder, the root's lock, the fixed drives' folders and the settings the
//      program writes when they are missing.
// Before all of it, the process's umask takes away group's and others' write: nothing the
// program, or a program it starts, writes may be changed by another login, whatever umask
// the login has.
// A refusal is "NAME: REASON" on standard error (its own step says its own), and the program
// ends with its failure status; a root that did not exist is still not there, one that did
// is as it was.
#include "platform/os/MachineSettings.h"
#include "platform/os/ProgramOptions.h"
#include "platform/os/Types.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The option of a program that has a terminal screen and runs without one on standard input
// and output instead.
inline constexpr PROGRAM_OPTION HEADLESS_OPTION{"--headless", false};
// What such a program says without a terminal and without --headless.
inline constexpr const char* NO_TERMINAL_REFUSAL = "no terminal; use --headless";

// What the start gives a program that runs on.
struct PROGRAM_RUN {
  PROGRAM_COMMAND_LINE line;
  std::string root;  // made, and set as the platform root
  u32 cards = SETTING_SIMULATED_CARDS.byDefault;  // SimulatedCards, or what the command line gave
  bool cardsGiven = false;  // the command line settled the card count: the settings are not asked
};

enum class PROGRAM_CARDS {
  NONE,     // the program has no simulated cards
  CHECKED,  // it starts a program that has them: a count that one would refuse is refused here
  USED,     // it runs the simulated cards: PROGRAM_RUN::cards
};

// A setting under the machine's key that the program writes with its default when missing.
struct PROGRAM_SETTING_DEFAULT {
  PROGRAM_SETTING_DEFAULT(const ORVEX_TEXT_SETTING& setting) : text(&setting) {}
  PROGRAM_SETTING_DEFAULT(const ORVEX_NUMBER_SETTING& setting) : number(&setting) {}
  const ORVEX_TEXT_SETTING* text = nullptr;
  const ORVEX_NUMBER_SETTING* number = nullptr;
};

// What a program needs before it runs.
struct PROGRAM_NEEDS {
  PROGRAM_HELP help;  // help.name also names the program in its refusals and its lock
  std::vector<PROGRAM_OPTION> options;
  size_t plainMax = 0;
  // Takes the program's own values from the line (into its variables, and run->cards with
  // run->cardsGiven); false with the reason refuses the line as an unknown option is.
  std::function<bool(const PROGRAM_COMMAND_LINE& line, PROGRAM_RUN* run, std::string* error)> takeValues;
  PROGRAM_CARDS cards = PROGRAM_CARDS::NONE;
  // For a program with HEADLESS_OPTION: whether there is a terminal to draw on, decided as
  // the terminal's own start decides it; without --headless and without one it refuses
  // NO_TERMINAL_REFUSAL.
  bool (*terminalAvailable)() = nullptr;
  // Without --headless its screen would cover standard error: the settings' problems are
  // held from the start for the screen to tell (OsHoldSettingsTelling); a refused start
  // tells them on standard error before its refusal.
  bool settingsOnScreen = false;
  // The program's own step before anything changes, with the settings read: nothing to go
  // on, else the status the program ends with, having said why (a refusal, or the answer to
  // a question it answers from what the root holds: its settings and C:\boot.ini).
  std::function<std::optional<int>(const PROGRAM_RUN& run)> beforeChanges;
  bool lock = false;          // it holds the root's lock while it runs (RootLock.h)
  bool driveFolders = false;  // it makes the fixed drives' folders (CreateFixedDriveFolders)
  // The settings the program writes with their defaults when missing (the host's, TestBench's,
  // the viewer's card count), written before it runs: one it cannot store is told ("NAME:
  // cannot write the settings file PATH: REASON", OsSettingsWriteProblem) and it ends, so
  // no program runs on a default it could not keep.
  std::vector<PROGRAM_SETTING_DEFAULT> defaults;
  int failureStatus = 1;      // the exit status of a refused start
};

// Runs the start above. True when the program runs on, with *run filled; false when it ends
// here, with the status it ends with in *exitStatus (0 after its help).
bool StartProgram(int argc, const char* const* argv, const PROGRAM_NEEDS& needs, PROGRAM_RUN* run, int* exitStatus);
