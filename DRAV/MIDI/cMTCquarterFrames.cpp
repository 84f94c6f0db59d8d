/*
 * Follows quarter-frame order with mExpected and stores each piece's nibble as it arrives. Take
 * moves the state and calls the engine, and mAssemble turns the eight stored nibbles into the rate
 * code and time at piece 7.
 */
#include "DRAV/MIDI/cMTCquarterFrames.h"

void cMTCquarterFrames::Take(u8 data) {
  // Bit 7 of the data byte is ignored.
  const u8 piece = (data >> 4) & 0x07;
  mNibbles[piece] = data & 0x0F;
  if (mState == STATE_WAITING) {
    if (piece == 0) {
      mState = STATE_STARTED;
      mExpected = 1;
    }
    return;
  }
  if (piece != mExpected) {
    const bool synchronised = mState == STATE_SYNCHRONISED;
    mState = STATE_WAITING;
    if (synchronised) mEngine->SyncLost();
    // A piece 0 out of order starts the wait over at once.
    if (piece == 0) {
      mState = STATE_STARTED;
      mExpected = 1;
    }
    return;
  }
  mExpected = (piece + 1) & 0x07;
  if (mState == STATE_SYNCHRONISED) {
    if (piece == 0) mEngine->QuarterFrameTime(mRateCode, mTime);
    if (piece == 4) mEngine->QuarterFrameTick();
  }
  if (piece == 7) {
    mAssemble();
    mState = STATE_SYNCHRONISED;
  }
}

void cMTCquarterFrames::mAssemble() {
  const u8 frames = static_cast<u8>(mNibbles[0] + 16 * mNibbles[1]);
  const u8 seconds = static_cast<u8>(mNibbles[2] + 16 * mNibbles[3]);
  const u8 minutes = static_cast<u8>(mNibbles[4] + 16 * mNibbles[5]);
  // Nibble 7 carries hour bit 4 in bit 0 and the rate code in bits 1-2; with nibbles 6 and 7 equal
  // to 1 and 2, hours is 1 and the rate code is 1.
  const u8 hours = static_cast<u8>(mNibbles[6] + 16 * (mNibbles[7] & 0x01));
  mRateCode = (mNibbles[7] >> 1) & 0x03;
  mTime = MakeTimecode(hours, minutes, seconds, frames);
}
