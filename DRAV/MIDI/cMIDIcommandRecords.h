#pragma once
// The core commands that MIDI input queues. Each record is a heap copy with its own
// completion event, kept until the core has completed it: a command whose wait ran out
// stays valid for the core, and its late completion can only ever signal its own record,
// never the next command. Completed records are freed at the next command and the rest
// when the owner goes (after the core has ended the threads that complete them).
// Used by one thread at a time.
#include "DRAV/interface/cCommand.h"
#include "platform/os/Types.h"

#include <cstddef>
#include <functional>
#include <list>
#include <memory>

// Queues a record with its completion event and originator tag; false when refused.
using MIDI_COMMAND_QUEUE = std::function<bool(cCommand* record, void* event, u32 tag)>;

class cMIDIcommandRecords {
 public:
  explicit cMIDIcommandRecords(MIDI_COMMAND_QUEUE queue);
  ~cMIDIcommandRecords();
  cMIDIcommandRecords(const cMIDIcommandRecords&) = delete;
  cMIDIcommandRecords& operator=(const cMIDIcommandRecords&) = delete;

  // Copies size bytes of the record, queues the copy (originator tag 1) and waits up to
  // the record's time-out for its completion.
  void Queue(const cCommand& record, size_t size);
  // Records still waiting for their completion.
  size_t Pending() const { return mPending.size(); }

 private:
  struct RECORD;
  void mFreeCompleted();

  MIDI_COMMAND_QUEUE mQueue;
  std::list<std::unique_ptr<RECORD>> mPending;
};
