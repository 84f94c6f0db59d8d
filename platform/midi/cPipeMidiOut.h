#pragma once
// A MIDI output on a FIFO, never blocking its caller: the FIFO (made when the path is
// free) is opened non-blocking for writing whenever it has a reader; a message that finds
// no reader or a full pipe is dropped. A reader that went away gives EPIPE, never
// SIGPIPE: the write runs with SIGPIPE blocked and takes back the signal it raised.
#include "platform/midi/MidiOpenResult.h"
#include "platform/midi/iMidiBackends.h"

#include <memory>
#include <string>

class cPipeMidiOut final : public iMidiOutBackend {
 public:
  static std::unique_ptr<iMidiOutBackend> Open(const std::string& path, MIDI_OPEN_STATUS* status);
  ~cPipeMidiOut() override;
  bool Send(const u8* bytes, size_t count) override;

 private:
  explicit cPipeMidiOut(std::string path) : mPath(std::move(path)) {}
  bool mOpen();
  bool mWrite(const u8* bytes, size_t count);

  std::string mPath;
  int mFd = -1;
};
