#include "platform/midi/MidiSettings.h"

#include "platform/midi/MidiDeviceMap.h"
#include "platform/os/Settings.h"

void MapMidiDevicesFromSettings(const std::string& input, const std::string& output) {
  std::string in = input, out = output;
  if (in.empty()) OsSettingsGetString(MIDI_SETTINGS_KEY, MIDI_IN_SETTING, &in);
  if (out.empty()) OsSettingsGetString(MIDI_SETTINGS_KEY, MIDI_OUT_SETTING, &out);
  SetMidiDevice(MIDI_DIRECTION::INPUT, 0, in);
  SetMidiDevice(MIDI_DIRECTION::OUTPUT, 1, out);
}
