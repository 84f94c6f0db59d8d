#pragma once
// What the MIDI parser hands the automation engine: MIDI time code (full frames, the
// quarter-frame time and its mid-point tick, loss of quarter-frame sync) and, for the
// engine's MIDI mode, program changes with the channel's bank and controller changes.
// Called on the MIDI threads.
#include "DRAV/interface/DravTypes.h"
#include "platform/os/Types.h"

class iMIDIautomationInput {
 public:
  virtual void FullFrame(u8 rateCode, TIMECODE_STATUS time) = 0;
  virtual void QuarterFrameTime(u8 rateCode, TIMECODE_STATUS time) = 0;
  virtual void QuarterFrameTick() = 0;
  virtual void SyncLost() = 0;
  virtual void ProgramChange(u32 channel, u32 bank, u32 program) = 0;
  virtual void ControlChange(u32 channel, u32 controller, u32 value) = 0;

 protected:
  ~iMIDIautomationInput() = default;
};
