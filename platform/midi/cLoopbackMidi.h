#pragma once
// In-process MIDI loopbacks, the cable of tests: what an output on "loop:NAME" sends goes,
// byte by byte through a cMidiAssembler, to the input open on the same name, on the
// sender's thread. One input a name; an output whose loop has no input sends into the
// void. Closing an input waits for a send that is handing it bytes.
#include "platform/midi/MidiOpenResult.h"
#include "platform/midi/iMidiBackends.h"

#include <memory>
#include <string>


std::unique_ptr<iMidiInBackend> OpenLoopbackMidiIn(const std::string& name, MidiMessageSink sink,
                                                   MIDI_OPEN_STATUS* status);
std::unique_ptr<iMidiOutBackend> OpenLoopbackMidiOut(const std::string& name);
