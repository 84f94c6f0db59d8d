#include "platform/midi/cMidiAssembler.h"

namespace {
constexpr u8 kSystemExclusive = 0xF0;
constexpr u8 kEndOfExclusive = 0xF7;
constexpr u8 kFirstRealTime = 0xF8;

bool IsStatus(u8 byte) { return (byte & 0x80) != 0; }

// Bytes of a message by its status byte, the status included.
size_t MessageLength(u8 status) {
  if (status < 0xF0) return (status & 0xE0) == 0xC0 ? 2 : 3;  // Cx and Dx take one data byte
  switch (status) {
    case 0xF1:
    case 0xF3:
      return 2;
    case 0xF2:
      return 3;
    default:
      return 1;  // F4, F5, F6 and the real-time bytes
  }
}
}  // namespace

void cMidiAssembler::Feed(const u8* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) mFeed(bytes[i]);
}

void cMidiAssembler::mFeed(u8 byte) {
  if (byte >= kFirstRealTime) {
    mEmit(MIDI_EVENT::SHORT_MESSAGE, &byte, 1);
    return;
  }
  if (IsStatus(byte)) {
    mStatus(byte);
    return;
  }
  if (mInSystemExclusive) {
    mSystemExclusive.push_back(byte);
    return;
  }
  if (mHave == 0) {
    if (mRunning == 0) {
      mEmit(MIDI_EVENT::INPUT_ERROR, &byte, 1);
      return;
    }
    mMessage[0] = mRunning;
    mHave = 1;
    mNeed = MessageLength(mRunning);
  }
  mMessage[mHave++] = byte;
  if (mHave == mNeed) {
    mEmit(MIDI_EVENT::SHORT_MESSAGE, mMessage, mHave);
    mHave = 0;
  }
}

void cMidiAssembler::mStatus(u8 byte) {
  if (mInSystemExclusive) {
    if (byte == kEndOfExclusive) {
      mSystemExclusive.push_back(byte);
      mEndSystemExclusive(MIDI_EVENT::SYSTEM_EXCLUSIVE);
      return;
    }
    mEndSystemExclusive(MIDI_EVENT::LONG_DATA_ERROR);
  }
  if (mHave != 0) {
    // A message that lost its data to a new status byte.
    mEmit(MIDI_EVENT::INPUT_ERROR, mMessage, mHave);
    mHave = 0;
  }
  if (byte < 0xF0) {
    mRunning = byte;
    mMessage[0] = byte;
    mHave = 1;
    mNeed = MessageLength(byte);
    return;
  }
  mRunning = 0;  // system-common and system-exclusive messages cancel running status
  if (byte == kSystemExclusive) {
    mInSystemExclusive = true;
    mSystemExclusive.assign(1, byte);
    return;
  }
  if (byte == kEndOfExclusive) {
    mEmit(MIDI_EVENT::INPUT_ERROR, &byte, 1);  // no system-exclusive message to end
    return;
  }
  mMessage[0] = byte;
  mNeed = MessageLength(byte);
  mHave = 1;
  if (mNeed == 1) {
    mEmit(MIDI_EVENT::SHORT_MESSAGE, mMessage, 1);
    mHave = 0;
  }
}

void cMidiAssembler::mEndSystemExclusive(MIDI_EVENT event) {
  mInSystemExclusive = false;
  mEmit(event, mSystemExclusive.data(), mSystemExclusive.size());
  mSystemExclusive.clear();
}
