#pragma once
// The automation engine's record of one parameter: one slot of a partition's automation
// record. The parameter writes its value changes here and takes the values that MIDI
// control and time-code playback deliver.
#include "platform/os/Types.h"

struct PARAMETER_AUTOMATION_SLOT {
  u8 changed;           // set by the parameter when its value changes
  u8 newValueWaiting;   // set by automation together with deliveredValue
  u8 globalMark;        // the parameter follows the partition's global value
  s16 deliveredValue;   // MIDI value 0..127 under MIDI control, a value under playback
  s16 recordValue;      // the value to record
  s16 currentValue;     // the parameter's current value
  u8 midiImage;         // the current value scaled to 0..127
  u32 playbackState;    // 1 while automation plays this parameter back
  u8 slotNumber;
};
