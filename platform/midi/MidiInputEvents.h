#pragma once
// What a MIDI input port delivers, as a MIDI driver does: short messages, system-exclusive
// data in buffers the user lends, input errors (data with no status) and long-data errors
// (a system-exclusive message cut by a status byte, with what had arrived).
#include "platform/os/Types.h"

#include <functional>

// A buffer lent to an input port for system-exclusive data.
struct MIDI_INPUT_BUFFER {
  u8* data = nullptr;
  u32 size = 0;      // bytes the buffer holds
  u32 recorded = 0;  // bytes the port wrote into it
  u32 timestamp = 0; // platform tick when the port handed it back
};

enum class MIDI_INPUT_KIND { SHORT_MESSAGE, LONG_DATA, INPUT_ERROR, LONG_DATA_ERROR };

struct MIDI_INPUT_EVENT {
  MIDI_INPUT_KIND kind;
  u8 bytes[3];                  // SHORT_MESSAGE: the message
  u32 count;                    // SHORT_MESSAGE: its bytes (1 to 3)
  MIDI_INPUT_BUFFER* buffer;    // LONG_DATA and LONG_DATA_ERROR: the filled buffer
};

// Runs on the port's own thread (or the sender's, for a loopback). For a buffer event it
// answers whether it kept the buffer; a buffer not kept goes straight back to the port.
using MidiInputHandler = std::function<bool(const MIDI_INPUT_EVENT& event)>;
