/*
 * Keeps one backend behind a mutex that Send also holds, so Close and Open wait for a send under
 * way.
 */
#include "platform/midi/cMidiOutput.h"

#include "platform/midi/MidiPortOpen.h"

MIDI_OPEN_STATUS cMidiOutput::Open(const std::string& address) {
  Close();
  MIDI_OPEN_STATUS status;
  auto backend = OpenMidiOutBackend(address, &status);
  std::lock_guard<std::mutex> guard(mLock);
  mBackend = std::move(backend);
  return status;
}

bool cMidiOutput::Send(const u8* bytes, size_t count) {
  std::lock_guard<std::mutex> guard(mLock);
  // An empty message or a closed port returns false without reaching the backend.
  return mBackend != nullptr && count != 0 && mBackend->Send(bytes, count);
}

void cMidiOutput::Close() {
  std::lock_guard<std::mutex> guard(mLock);
  mBackend.reset();
}

bool cMidiOutput::IsOpen() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mBackend != nullptr;
}
