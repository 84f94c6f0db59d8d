#pragma once
// MIDI time code from quarter-frame messages: the eight nibbles, in order, give a time code
// every two frames. Not started, it waits for piece 0; after piece 7 in order it is
// synchronised: piece 0 delivers the assembled time, piece 4 the mid-point tick, piece 7
// assembles the next time; a piece out of order loses synchronisation.
#include "DRAV/MIDI/iMIDIautomationInput.h"
#include "platform/os/Types.h"

class cMTCquarterFrames {
 public:
  explicit cMTCquarterFrames(iMIDIautomationInput* engine) : mEngine(engine) {}
  // One quarter-frame data byte (piece in bits 4-6, nibble in bits 0-3).
  void Take(u8 data);
  // Back to waiting for piece 0 (a full frame arrived).
  void Reset() { mState = STATE_WAITING; }

 private:
  enum STATE : u8 { STATE_WAITING, STATE_STARTED, STATE_SYNCHRONISED };
  void mAssemble();

  iMIDIautomationInput* mEngine;
  STATE mState = STATE_WAITING;
  u8 mExpected = 0;
  u8 mNibbles[8] = {};
  u8 mRateCode = 0;
  TIMECODE_STATUS mTime = 0;
};
