#pragma once
// The MIDI devices the console's port kit offers, in the layer's order: first the
// numbered devices of the platform's MIDI device map (input device 0 and output device 1
// are the ports the settings MidiIn and MidiOut name; a number below the highest mapped
// one that names no port is listed as "none"), then the ALSA sequencer's ports.
#include "platform/midi/MidiDeviceMap.h"

#include <string>
#include <vector>

struct MAX_MIDI_DEVICE {
  std::string port;         // the port text to open
  std::string description;  // what MIDIINFO shows
};

std::vector<MAX_MIDI_DEVICE> ListMaxMidiDevices(MIDI_DIRECTION direction);
