/*
 * Resolves the port of input device 0 and output device 1, preferring a non-empty argument over
 * the stored setting, and records each in the device map.
 */
#include "platform/midi/MidiSettings.h"

#include "platform/midi/MidiDeviceMap.h"
#include "platform/midi/MidiPortAddress.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/Settings.h"

namespace {

// The port a setting names (empty: none); one that names no port form is told.
std::string SettingPort(const ORVEX_TEXT_SETTING& setting, const char* device) {
  std::string port;
  // A missing or empty setting returns empty, which SetMidiDevice turns into removing the mapping.
  if (!OsSettingsGetString(ORVEX_SETTINGS_KEY, setting.name, &port) || port.empty()) return port;
  MIDI_PORT_ADDRESS address;
  std::string error;
  // A malformed text is reported but still returned and mapped. Opening it later fails with
  // NOT_FOUND rather than falling back to another port.
  if (!ParseMidiPortAddress(port, &address, &error)) {
    OsReportSettingNotUnderstood(ORVEX_SETTINGS_KEY, setting.name, "names no MIDI port (" + error + ")",
                                 std::string("MIDI ") + device + " stays closed");
  }
  return port;
}

}  // namespace

void MapMidiDevicesFromSettings(const std::string& input, const std::string& output) {
  SetMidiDevice(MIDI_DIRECTION::INPUT, 0, input.empty() ? SettingPort(SETTING_MIDI_IN, "input device 0") : input);
  SetMidiDevice(MIDI_DIRECTION::OUTPUT, 1, output.empty() ? SettingPort(SETTING_MIDI_OUT, "output device 1") : output);
}
