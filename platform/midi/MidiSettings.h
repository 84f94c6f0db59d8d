#pragma once
// The MIDI settings of a program: SETTING_MIDI_IN and SETTING_MIDI_OUT under the machine's
// key (platform/os/MachineSettings.h) name the ports of input device 0 and output device 1.
#include <string>

// Maps input device 0 and output device 1 to the given ports, or where one is empty to the
// port its setting names (none when the setting is missing). A setting that names no port
// form is told once a run (no port of it opens: nothing is received or sent there).
void MapMidiDevicesFromSettings(const std::string& input, const std::string& output);
