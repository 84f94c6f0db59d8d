#pragma once
// A time-code source on a MIDI cable: MTC quarter frames sent into a loopback port at the
// rate a running source sends them (a cycle of eight pieces every two frames, carrying the
// time of its first frame). The pace is the source's own clock, as a tape machine's is; the
// receiver's axis tracks time code only at that pace.
#include "DRAV/Automation/TimecodeArithmetic.h"
#include "DRAV/interface/DravTypes.h"
#include "platform/midi/cMidiOutput.h"

#include <chrono>
#include <string>
#include <thread>

class cMtcLoopbackSender {
 public:
  static constexpr u8 kQuarterFrame = 0xF1;

  // rateCode: the MTC rate code (0 24, 1 25, 2 30 drop, 3 30 frames).
  cMtcLoopbackSender(u8 rateCode, TIMECODE_ARITHMETIC arithmetic, u32 framesPerSecond)
      : mRateCode(rateCode), mArithmetic(arithmetic),
        mFramePeriod(std::chrono::microseconds(1000000 / framesPerSecond)) {}

  bool Open(const std::string& port) { return mOutput.Open(port).result == MIDI_OPEN_RESULT::OPENED; }

  // The frames from `first` up to (not past) `last`, as a running source sends them.
  bool Run(s32 first, s32 last) {
    const auto start = std::chrono::steady_clock::now();
    for (s32 frame = first; frame + 1 <= last; frame += 2) {
      if (!mSendCycle(FramesToTimecode(frame, mArithmetic))) return false;
      std::this_thread::sleep_until(start + (frame - first + 2) * mFramePeriod);
    }
    return true;
  }

  // A full-frame message: where a source that was moved (and then stands) is now.
  bool FullFrame(s32 frame) {
    const TIMECODE_STATUS time = FramesToTimecode(frame, mArithmetic);
    const u8 message[10] = {0xF0, 0x7F, 0x7F, 0x01, 0x01,
                            static_cast<u8>((mRateCode << 5) | (time & 0x1F)),
                            static_cast<u8>((time >> 8) & 0xFF), static_cast<u8>((time >> 16) & 0xFF),
                            static_cast<u8>(time >> 24), 0xF7};
    return mOutput.Send(message, sizeof message);
  }

 private:
  bool mSendCycle(TIMECODE_STATUS time) {
    const u8 hours = time & 0xFF, minutes = (time >> 8) & 0xFF, seconds = (time >> 16) & 0xFF,
             frames = time >> 24;
    const u8 nibbles[8] = {static_cast<u8>(frames & 0x0F),  static_cast<u8>(frames >> 4),
                           static_cast<u8>(seconds & 0x0F), static_cast<u8>(seconds >> 4),
                           static_cast<u8>(minutes & 0x0F), static_cast<u8>(minutes >> 4),
                           static_cast<u8>(hours & 0x0F),
                           static_cast<u8>(((hours >> 4) & 0x01) | (mRateCode << 1))};
    for (u8 piece = 0; piece < 8; ++piece) {
      const u8 message[2] = {kQuarterFrame, static_cast<u8>(piece << 4 | nibbles[piece])};
      if (!mOutput.Send(message, sizeof message)) return false;
    }
    return true;
  }

  u8 mRateCode;
  TIMECODE_ARITHMETIC mArithmetic;
  std::chrono::microseconds mFramePeriod;
  cMidiOutput mOutput;
};
