/*
 * Connects a port backend to a cMidiInputBuffers. The backend's sink forwards each assembled
 * message only while mStarted is set. Close moves both pointers out under the lock and destroys
 * the backend before the buffers.
 */
#include "platform/midi/cMidiInput.h"

#include "platform/midi/MidiPortOpen.h"

MIDI_OPEN_STATUS cMidiInput::Open(const std::string& address, MidiInputHandler handler) {
  // Close also clears mStarted, so a reopened port delivers nothing until Start is called again.
  Close();
  auto buffers = std::make_unique<cMidiInputBuffers>(std::move(handler));
  cMidiInputBuffers* delivery = buffers.get();
  MIDI_OPEN_STATUS status;
  auto backend = OpenMidiInBackend(
      address,
      [this, delivery](MIDI_EVENT event, const u8* bytes, size_t count) {
        if (mStarted.load()) delivery->Deliver(event, bytes, count);
      },
      &status);
  // On failure nothing is stored, and the earlier port is already closed.
  if (backend == nullptr) return status;
  std::lock_guard<std::mutex> guard(mLock);
  mBuffers = std::move(buffers);
  mBackend = std::move(backend);
  return status;
}

void cMidiInput::AddBuffer(MIDI_INPUT_BUFFER* buffer) {
  std::lock_guard<std::mutex> guard(mLock);
  if (mBuffers != nullptr) mBuffers->Add(buffer);
}

void cMidiInput::Close() {
  std::unique_ptr<iMidiInBackend> backend;
  std::unique_ptr<cMidiInputBuffers> buffers;
  {
    std::lock_guard<std::mutex> guard(mLock);
    backend = std::move(mBackend);
    buffers = std::move(mBuffers);
  }
  mStarted = false;
  // The buffers, destroyed later at scope end, outlive this reset, so the sink's captured delivery
  // pointer stays valid while the backend's thread finishes.
  backend.reset();  // returns when the port's thread delivers nothing more
}

bool cMidiInput::IsOpen() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mBackend != nullptr;
}

u32 cMidiInput::Dropped() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mBuffers != nullptr ? mBuffers->Dropped() : 0;
}
