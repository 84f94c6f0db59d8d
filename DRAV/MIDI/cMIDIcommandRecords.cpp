/*
 * Queue first frees every pending record whose event is already signalled. It then builds a
 * zeroed, max-aligned copy with a fresh event, hands the copy, the event and tag 1 to the queue
 * callback, and waits up to the command's own time-out. Only a record still unsignalled after that
 * wait joins mPending; one completed in time is freed when Queue returns.
 */
#include "DRAV/MIDI/cMIDIcommandRecords.h"

#include "foundation/CorvathLog.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"

#include <cstring>

namespace {
constexpr u32 kMidiOriginatorTag = 1;
}  // namespace

struct cMIDIcommandRecords::RECORD {
  // The size is rounded up to whole max_align_t units and the buffer is zero-filled, so Command()
  // may cast it. For example, 20 bytes with 16-byte units take 32 bytes, and the last 12 stay
  // zero.
  explicit RECORD(size_t size)
      : bytes(new std::max_align_t[(size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)]()),
        event(CreateCorvathEvent()) {}
  ~RECORD() {
    if (event != nullptr) DeleteCorvathEvent(event);
  }
  cCommand* Command() { return reinterpret_cast<cCommand*>(bytes.get()); }

  std::unique_ptr<std::max_align_t[]> bytes;
  void* event;
};

cMIDIcommandRecords::cMIDIcommandRecords(MIDI_COMMAND_QUEUE queue) : mQueue(std::move(queue)) {}

cMIDIcommandRecords::~cMIDIcommandRecords() = default;

void cMIDIcommandRecords::Queue(const cCommand& record, size_t size) {
  mFreeCompleted();
  auto copy = std::make_unique<RECORD>(size);
  // Without an event the copy is dropped before it is queued.
  if (copy->event == nullptr) {
    ErrorMessage(ERRVAL_SYNC_OBJECT, "cMIDIparser::mSendDRAVcommand");
    return;
  }
  std::memcpy(copy->bytes.get(), &record, size);
  cCommand* command = copy->Command();
  // An empty callback or a refused record is reported and freed, since the core never held it.
  if (!mQueue || !mQueue(command, copy->event, kMidiOriginatorTag)) {
    ErrorMessage(ERRVAL_COMMAND_QUEUE_FULL, "cMIDIparser::mSendDRAVcommand");
    return;
  }
  // The result is not reported back over MIDI.
  if (!WaitForCorvathEvent(copy->event, command->timeout)) mPending.push_back(std::move(copy));
}

void cMIDIcommandRecords::mFreeCompleted() {
  mPending.remove_if([](const std::unique_ptr<RECORD>& record) {
    // A zero wait tests the event without blocking; a signalled record was completed by the core
    // and is freed.
    return WaitForCorvathEvent(record->event, 0);
  });
}
