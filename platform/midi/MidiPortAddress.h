#pragma once
// The text that names a MIDI port in the settings and on the host's command line:
// "alsa:#N" (the N-th port of the ALSA sequencer), "alsa:NAME" (the sequencer port whose
// name holds NAME), "pipe:PATH" (a FIFO), "loop:NAME" (an in-process loopback, for tests)
// or "none".
#include "platform/os/Types.h"

#include <string>
#include <string_view>

enum class MIDI_PORT_KIND { NONE, ALSA_NUMBER, ALSA_NAME, PIPE, LOOPBACK };

struct MIDI_PORT_ADDRESS {
  MIDI_PORT_KIND kind = MIDI_PORT_KIND::NONE;
  u32 number = 0;    // ALSA_NUMBER
  std::string text;  // ALSA_NAME: the name; PIPE: the path; LOOPBACK: the loop's name
};

// False (with *error saying why) for a text that names no port form.
bool ParseMidiPortAddress(std::string_view text, MIDI_PORT_ADDRESS* address, std::string* error);
