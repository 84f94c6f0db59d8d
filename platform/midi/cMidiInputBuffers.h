#pragma once
// Hands whole MIDI messages to an input's handler as a MIDI driver does: a short message
// as it is; a system-exclusive message in the buffers the user lent, continuing in the
// next buffer when one is full; a message that finds no free buffer is dropped (the rest
// of it too) and counted. Thread-safe: messages arrive on the port's thread while the
// user lends buffers back on its own.
#include "platform/midi/MidiInputEvents.h"
#include "platform/midi/cMidiAssembler.h"

#include <cstddef>
#include <deque>
#include <mutex>

class cMidiInputBuffers {
 public:
  explicit cMidiInputBuffers(MidiInputHandler handler) : mHandler(std::move(handler)) {}

  // Lends one buffer (recorded is reset).
  void Add(MIDI_INPUT_BUFFER* buffer);
  // One whole message or error from the port.
  void Deliver(MIDI_EVENT event, const u8* bytes, size_t count);
  // Messages dropped for want of a free buffer.
  u32 Dropped() const;
  // Forgets every lent buffer (the port closed).
  void Clear();

 private:
  void mLong(MIDI_INPUT_KIND kind, const u8* bytes, size_t count);
  void mHandBack(MIDI_INPUT_KIND kind, MIDI_INPUT_BUFFER* buffer);

  MidiInputHandler mHandler;
  mutable std::mutex mLock;
  std::deque<MIDI_INPUT_BUFFER*> mFree;
  u32 mDropped = 0;
};
