/*
 * Keeps a mutex-guarded map from a direction and device number to a port text. An empty text
 * erases the entry, and looking up an absent one gives "none".
 */
#include "platform/midi/MidiDeviceMap.h"

#include <map>
#include <mutex>
#include <utility>

namespace {
// Function-local statics are built on first use and that start-up is thread-safe, so the lock and
// map are ready before any caller touches them.
std::mutex& MapLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::pair<MIDI_DIRECTION, u32>, std::string>& DeviceMap() {
  static std::map<std::pair<MIDI_DIRECTION, u32>, std::string> map;
  return map;
}
}  // namespace

void SetMidiDevice(MIDI_DIRECTION direction, u32 device, const std::string& address) {
  std::lock_guard<std::mutex> guard(MapLock());
  if (address.empty()) {
    DeviceMap().erase({direction, device});
  } else {
    DeviceMap()[{direction, device}] = address;
  }
}

std::string FindMidiDevice(MIDI_DIRECTION direction, u32 device) {
  std::lock_guard<std::mutex> guard(MapLock());
  const auto found = DeviceMap().find({direction, device});
  return found == DeviceMap().end() ? std::string("none") : found->second;
}
