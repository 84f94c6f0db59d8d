#pragma once
// The two halves of a MIDI port backend (ALSA sequencer, pipe, loopback). An input hands
// every whole message to its sink on its own thread from the moment it opens; destroying
// it closes the port, and no sink call runs after the destructor has returned. An output
// sends whole messages; the caller serialises its calls.
#include "platform/midi/cMidiAssembler.h"
#include "platform/os/Types.h"

#include <cstddef>

using MidiMessageSink = cMidiAssembler::Handler;

class iMidiInBackend {
 public:
  virtual ~iMidiInBackend() = default;
};

class iMidiOutBackend {
 public:
  virtual ~iMidiOutBackend() = default;
  // False when the message did not go out (no reader, the port is gone, the pipe is full).
  virtual bool Send(const u8* bytes, size_t count) = 0;
};
