#pragma once
// MIDI input and output of the control core. This version opens no MIDI port yet:
// it exists so that the system object can own it and hand it to the automation
// engine at start-up.
class cMIDIparser {
 public:
  cMIDIparser() = default;
  cMIDIparser(const cMIDIparser&) = delete;
  cMIDIparser& operator=(const cMIDIparser&) = delete;
};
