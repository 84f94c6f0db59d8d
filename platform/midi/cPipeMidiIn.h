#pragma once
// A MIDI input on a FIFO: a reader thread turns the bytes written into the FIFO into whole
// messages (cMidiAssembler). The FIFO is made when the path is free. It is opened
// non-blocking for reading and writing, so that a writer that goes away is no end of
// input: the next writer goes on where it left off.
#include "platform/midi/MidiOpenResult.h"
#include "platform/midi/cMidiAssembler.h"
#include "platform/midi/iMidiBackends.h"

#include <memory>
#include <string>
#include <thread>

class cPipeMidiIn final : public iMidiInBackend {
 public:
  static std::unique_ptr<iMidiInBackend> Open(const std::string& path, MidiMessageSink sink,
                                              MIDI_OPEN_STATUS* status);
  ~cPipeMidiIn() override;

 private:
  cPipeMidiIn(int fd, int wake, MidiMessageSink sink);
  void mRead();

  int mFd;
  int mWake;  // an eventfd that ends the reader
  cMidiAssembler mAssembler;
  std::thread mReader;
};
