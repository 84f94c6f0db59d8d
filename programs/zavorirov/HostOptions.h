#pragma once
// The host program's command line.
#include "platform/os/ProgramOptions.h"
#include "platform/os/ProgramRoot.h"
#include "platform/os/Types.h"

#include <string>
#include <vector>

struct HostOptions {
  u32 cardCount = 3;         // simulated DSP cards, 0 to 3
  bool cardCountGiven = false;  // --cards was given; otherwise the settings say
  std::string serial[2];     // device paths of COM1 and COM2; empty: from the settings
  std::string midiIn;        // MIDI input device 0 and output device 1 (port texts);
  std::string midiOut;       // empty: from the settings
  bool systemDrive = false;  // --system-drive: print the drive the root boots and end
};

// The options the host takes (ReadCommandLine); it takes no plain argument.
const std::vector<PROGRAM_OPTION>& HostCommandLineOptions();

// Takes the host's values from a line read with HostCommandLineOptions: true with *options
// filled, false with the reason in *error for a value it cannot use.
bool TakeHostOptions(const PROGRAM_COMMAND_LINE& line, HostOptions* options, std::string* error);

// What the host tells of itself.
PROGRAM_HELP HostHelp();
