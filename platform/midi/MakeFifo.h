#pragma once
// Makes a FIFO at path when nothing is there; true when a FIFO is there afterwards.
#include "platform/midi/MidiOpenResult.h"

#include <string>

bool MakeMidiFifo(const std::string& path, MIDI_OPEN_STATUS* status);
