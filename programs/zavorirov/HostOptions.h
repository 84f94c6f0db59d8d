#pragma once
// The host program's command line.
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
  bool help = false;
  bool systemDrive = false;  // --system-drive: print the drive the root boots and end
};

// Parses the arguments; false with a message in *error for a bad command line.
bool ParseHostOptions(int argc, char** argv, HostOptions* options, std::string* error);

// The usage text.
const char* HostUsage();
