#pragma once
// Opens the backend a port text names: the ALSA sequencer, a FIFO or a loopback.
#include "platform/midi/MidiOpenResult.h"
#include "platform/midi/iMidiBackends.h"

#include <memory>
#include <string>

std::unique_ptr<iMidiInBackend> OpenMidiInBackend(const std::string& address, MidiMessageSink sink,
                                                  MIDI_OPEN_STATUS* status);
std::unique_ptr<iMidiOutBackend> OpenMidiOutBackend(const std::string& address, MIDI_OPEN_STATUS* status);
