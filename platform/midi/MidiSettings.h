#pragma once
// The MIDI settings of a program (values under the Orvex key of Settings.ini): "MidiIn"
// and "MidiOut" name the ports of input device 0 and output device 1.
#include <string>

inline constexpr const char* MIDI_SETTINGS_KEY = "HKLM\\Software\\Tervoxa\\Orvex";
inline constexpr const char* MIDI_IN_SETTING = "MidiIn";
inline constexpr const char* MIDI_OUT_SETTING = "MidiOut";

// Maps input device 0 and output device 1 to the given ports, or where one is empty to the
// port its setting names (none when the setting is missing).
void MapMidiDevicesFromSettings(const std::string& input, const std::string& output);
