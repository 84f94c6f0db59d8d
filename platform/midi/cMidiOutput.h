#pragma once
// One MIDI output port, as a MIDI driver's output handle: sends are serialised (several
// threads send), a send on a closed port sends nothing, and Close waits for a send that
// is under way.
#include "platform/midi/MidiOpenResult.h"
#include "platform/midi/iMidiBackends.h"

#include <memory>
#include <mutex>
#include <string>

class cMidiOutput {
 public:
  cMidiOutput() = default;
  cMidiOutput(const cMidiOutput&) = delete;
  cMidiOutput& operator=(const cMidiOutput&) = delete;

  // Closes what was open, then opens the port the text names ("none": NOT_FOUND).
  MIDI_OPEN_STATUS Open(const std::string& address);
  // One whole message; false when nothing went out.
  bool Send(const u8* bytes, size_t count);
  void Close();
  bool IsOpen() const;

 private:
  mutable std::mutex mLock;
  std::unique_ptr<iMidiOutBackend> mBackend;
};
