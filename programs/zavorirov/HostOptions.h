#pragma once
// The host program's command line.
#include "platform/os/ProgramOptions.h"
#include "platform/os/ProgramRoot.h"
#include "platform/os/Types.h"

#include <string>

struct HostOptions {
  std::string root;          // the folder that holds every drive folder and Settings.ini
  u32 cardCount = 3;         // simulated DSP cards, 0 to 3
  bool cardCountGiven = false;  // --cards was given; otherwise the settings say
  std::string serial[2];     // device paths of COM1 and COM2; empty: from the settings
  std::string midiIn;        // MIDI input device 0 and output device 1 (port texts);
  std::string midiOut;       // empty: from the settings
  bool systemDrive = false;  // --system-drive: print the drive the root boots and end
};

// Reads the arguments: RUN with *options filled, HELP, or REFUSED with the reason in *error.
PROGRAM_LINE ParseHostOptions(int argc, char** argv, HostOptions* options, std::string* error);

// What the host tells of itself.
PROGRAM_HELP HostHelp();
