/*
 * Routes each message under one mutex. Short messages and input errors go straight to the handler.
 * System-exclusive data and long-data errors are copied into lent buffers taken from the front of
 * a free queue, and each filled buffer is handed to the handler. A buffer the handler does not
 * keep rejoins the queue.
 */
#include "platform/midi/cMidiInputBuffers.h"

#include "platform/os/Clock.h"

#include <algorithm>
#include <cstring>

void cMidiInputBuffers::Add(MIDI_INPUT_BUFFER* buffer) {
  // Null, storage-less or zero-sized buffers are ignored rather than queued.
  if (buffer == nullptr || buffer->data == nullptr || buffer->size == 0) return;
  std::lock_guard<std::mutex> guard(mLock);
  buffer->recorded = 0;
  mFree.push_back(buffer);
}

u32 cMidiInputBuffers::Dropped() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mDropped;
}

void cMidiInputBuffers::Clear() {
  std::lock_guard<std::mutex> guard(mLock);
  // Only the free queue is emptied; buffers the handler kept are not touched.
  mFree.clear();
}

void cMidiInputBuffers::Deliver(MIDI_EVENT event, const u8* bytes, size_t count) {
  std::lock_guard<std::mutex> guard(mLock);
  switch (event) {
    case MIDI_EVENT::SHORT_MESSAGE: {
      MIDI_INPUT_EVENT shortMessage{MIDI_INPUT_KIND::SHORT_MESSAGE, {}, 0, nullptr};
      // Clamped to the event's byte array, so a longer count cannot overflow it.
      shortMessage.count = static_cast<u32>(std::min<size_t>(count, sizeof shortMessage.bytes));
      std::memcpy(shortMessage.bytes, bytes, shortMessage.count);
      mHandler(shortMessage);
      return;
    }
    case MIDI_EVENT::INPUT_ERROR:
      mHandler(MIDI_INPUT_EVENT{MIDI_INPUT_KIND::INPUT_ERROR, {}, 0, nullptr});
      return;
    case MIDI_EVENT::SYSTEM_EXCLUSIVE:
      mLong(MIDI_INPUT_KIND::LONG_DATA, bytes, count);
      return;
    case MIDI_EVENT::LONG_DATA_ERROR:
      mLong(MIDI_INPUT_KIND::LONG_DATA_ERROR, bytes, count);
      return;
  }
}

// Fills free buffers in turn; every full buffer but the last goes back as long data, the
// last one as the message's own kind.
void cMidiInputBuffers::mLong(MIDI_INPUT_KIND kind, const u8* bytes, size_t count) {
  size_t done = 0;
  // The loop runs at least once, so a zero-byte message still takes one buffer, with recorded 0.
  // Example: 300 bytes into 128-byte buffers gives 128 and 128 as long data, then 44 with the
  // message's kind.
  do {
    if (mFree.empty()) {
      ++mDropped;
      // The rest of the message is lost and counted once; parts already handed back stay with the
      // handler.
      return;
    }
    MIDI_INPUT_BUFFER* buffer = mFree.front();
    mFree.pop_front();
    const size_t part = std::min<size_t>(count - done, buffer->size);
    std::memcpy(buffer->data, bytes + done, part);
    buffer->recorded = static_cast<u32>(part);
    done += part;
    mHandBack(done == count ? kind : MIDI_INPUT_KIND::LONG_DATA, buffer);
  } while (done < count);
}

void cMidiInputBuffers::mHandBack(MIDI_INPUT_KIND kind, MIDI_INPUT_BUFFER* buffer) {
  buffer->timestamp = OsTickCount();
  // False means the handler did not keep the buffer, so it goes back to the end of the queue.
  if (!mHandler(MIDI_INPUT_EVENT{kind, {}, 0, buffer})) {
    buffer->recorded = 0;
    mFree.push_back(buffer);
  }
}
