#pragma once
// Turns a MIDI 1.0 byte stream (a pipe or loopback port) into whole messages, as a MIDI
// driver hands them over: short messages of one to three bytes, and system-exclusive
// messages from F0 to F7. Running status is kept across real-time bytes and cancelled by
// system-common and system-exclusive messages; real-time bytes (F8 to FF) come out at
// once wherever they stand, inside a system-exclusive message too; any other status byte
// ends a system-exclusive message (a long-data error carrying what had arrived); a data
// byte with no status is an input error.
#include "platform/os/Types.h"

#include <cstddef>
#include <functional>
#include <vector>

enum class MIDI_EVENT { SHORT_MESSAGE, SYSTEM_EXCLUSIVE, INPUT_ERROR, LONG_DATA_ERROR };

class cMidiAssembler {
 public:
  using Handler = std::function<void(MIDI_EVENT event, const u8* bytes, size_t count)>;
  explicit cMidiAssembler(Handler handler) : mHandler(std::move(handler)) {}

  // Any number of bytes, in pieces of any size.
  void Feed(const u8* bytes, size_t count);

 private:
  void mFeed(u8 byte);
  void mStatus(u8 byte);
  void mEndSystemExclusive(MIDI_EVENT event);
  void mEmit(MIDI_EVENT event, const u8* bytes, size_t count) { mHandler(event, bytes, count); }

  Handler mHandler;
  u8 mRunning = 0;       // running status (a channel message's status), 0 none
  u8 mMessage[3] = {};   // the short message being assembled
  size_t mHave = 0;      // bytes of it so far (0: none started)
  size_t mNeed = 0;      // bytes it takes
  bool mInSystemExclusive = false;
  std::vector<u8> mSystemExclusive;
};
