/*
 * Builds the device list for one direction. It first walks map numbers 0 to kMappedDevices - 1 and
 * lists every number up to the highest one that names a port, using the map text as both port and
 * description. It then appends one "alsa:#N" entry for each sequencer port, with the port's name
 * as the description. For example, if only devices 0 and 3 are mapped, mapped ends at 4, and
 * devices 1 and 2 appear with whatever FindMidiDevice returns for them.
 */
#include "diagnostics/midi/MaxMidiKitDevices.h"

#include "platform/midi/cAlsaMidiPorts.h"

namespace {
// Device numbers the map is searched for.
constexpr u32 kMappedDevices = 16;
}  // namespace

std::vector<MAX_MIDI_DEVICE> ListMaxMidiDevices(MIDI_DIRECTION direction) {
  std::vector<MAX_MIDI_DEVICE> devices;
  u32 mapped = 0;  // one past the highest mapped device number
  for (u32 device = 0; device < kMappedDevices; ++device) {
    if (FindMidiDevice(direction, device) != "none") mapped = device + 1;
  }
  for (u32 device = 0; device < mapped; ++device) {
    const std::string port = FindMidiDevice(direction, device);
    devices.push_back({port, port});
  }
  const std::vector<std::string> names = ListAlsaMidiPorts(direction);
  for (size_t i = 0; i < names.size(); ++i) devices.push_back({"alsa:#" + std::to_string(i), names[i]});
  return devices;
}
