#pragma once
// One MIDI input port, as a MIDI driver's input handle: opened on a port text (alsa,
// pipe, loop or none), it delivers events to its handler only between Start and Stop, in
// the buffers lent with AddBuffer. Close (and the destructor) returns only when no
// handler call runs any more. Open, AddBuffer, Start, Stop and Close may come from any
// thread; the handler runs on the port's thread.
#include "platform/midi/MidiInputEvents.h"
#include "platform/midi/MidiOpenResult.h"
#include "platform/midi/cMidiInputBuffers.h"
#include "platform/midi/iMidiBackends.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class cMidiInput {
 public:
  cMidiInput() = default;
  ~cMidiInput() { Close(); }
  cMidiInput(const cMidiInput&) = delete;
  cMidiInput& operator=(const cMidiInput&) = delete;

  // Closes what was open, then opens the port the text names ("none" opens nothing and
  // answers NOT_FOUND).
  MIDI_OPEN_STATUS Open(const std::string& address, MidiInputHandler handler);
  void AddBuffer(MIDI_INPUT_BUFFER* buffer);
  void Start() { mStarted = true; }
  void Stop() { mStarted = false; }
  void Close();
  bool IsOpen() const;
  // Long messages dropped for want of a free buffer since Open.
  u32 Dropped() const;

 private:
  void mTake(MIDI_EVENT event, const u8* bytes, size_t count);

  mutable std::mutex mLock;  // guards the two pointers, not the delivery
  std::unique_ptr<cMidiInputBuffers> mBuffers;
  std::unique_ptr<iMidiInBackend> mBackend;
  std::atomic<bool> mStarted{false};
};
