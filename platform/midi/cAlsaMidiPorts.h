#pragma once
// MIDI ports of the ALSA sequencer through RtMidi, which hands whole messages. Its
// default filter of system-exclusive, timing and active-sensing messages is switched off
// (else no MIDI time code arrives). RtMidi's exceptions and error callback become open
// results and dropped sends; none leaves this file. No sequencer: no ports.
#include "platform/midi/MidiDeviceMap.h"
#include "platform/midi/MidiOpenResult.h"
#include "platform/midi/MidiPortAddress.h"
#include "platform/midi/iMidiBackends.h"

#include <memory>
#include <string>
#include <vector>

// The sequencer's port names of one direction (empty without a sequencer).
std::vector<std::string> ListAlsaMidiPorts(MIDI_DIRECTION direction);

// address: ALSA_NUMBER or ALSA_NAME (the first port whose name holds the text).
std::unique_ptr<iMidiInBackend> OpenAlsaMidiIn(const MIDI_PORT_ADDRESS& address, MidiMessageSink sink,
                                               MIDI_OPEN_STATUS* status);
std::unique_ptr<iMidiOutBackend> OpenAlsaMidiOut(const MIDI_PORT_ADDRESS& address, MIDI_OPEN_STATUS* status);
