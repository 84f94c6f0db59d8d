#pragma once
// The process-wide map from MIDI device numbers to ports, as the original's numbered
// MIDI devices: the host fills it from its settings at start-up (the control core opens
// input device 0 and output device 1). An unmapped device is "none".
#include "platform/os/Types.h"

#include <string>

enum class MIDI_DIRECTION { INPUT, OUTPUT };

// address: a port text (platform/midi/MidiPortAddress.h); empty removes the mapping.
void SetMidiDevice(MIDI_DIRECTION direction, u32 device, const std::string& address);
std::string FindMidiDevice(MIDI_DIRECTION direction, u32 device);
