#pragma once
// How opening a MIDI port went: a port that is not there (an absent sequencer, a port
// number or name that no port has) is told apart from one that is there but failed.
#include <string>

enum class MIDI_OPEN_RESULT { OPENED, NOT_FOUND, FAILED };

struct MIDI_OPEN_STATUS {
  MIDI_OPEN_RESULT result = MIDI_OPEN_RESULT::OPENED;
  std::string message;  // why, when not opened
};
