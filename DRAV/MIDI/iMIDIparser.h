#pragma once
// What the automation engine needs of the MIDI parser: starting it with the engine as
// its time-code and MIDI-mode sink, stopping it, and the two messages the engine mirrors
// to MIDI.
#include "platform/os/Types.h"

class cDRAV;
class iMIDIautomationInput;

class iMIDIparser {
 public:
  virtual ERRVAL Start(iMIDIautomationInput* engine, cDRAV* core) = 0;
  virtual void Stop() = 0;
  virtual void SendControlChange(u32 channel, u32 controller, u32 value) = 0;
  // program 1 to 9 goes out as MIDI program 0 to 8, program 0 as MIDI program 9.
  virtual void SendProgramChange(u32 channel, u32 program) = 0;

 protected:
  ~iMIDIparser() = default;
};
