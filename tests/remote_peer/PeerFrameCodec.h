#pragma once
// The remote's side of the link frame, written apart from the mainframe's so that each
// checks the other: 0xF0, escaped payload, escaped 16-bit sum (low byte first), 0xF7.
#include "platform/os/Types.h"

#include <cstddef>
#include <vector>

std::vector<u8> EncodePeerFrame(const std::vector<u8>& payload);

// Gathers frames of up to 1024 payload bytes as the remote receives them. A bare XON or
// XOFF is never part of a frame: it is counted and dropped.
class cPeerFrameDecoder {
public:
  static constexpr std::size_t kMaxPayload = 1024;

  // True when the byte ended a good frame; its payload is then in Payload().
  bool Feed(u8 byte);
  const std::vector<u8>& Payload() const { return mPayload; }
  u32 BadFrames() const { return mBadFrames; }
  u32 BareFlowBytes() const { return mBareFlowBytes; }

private:
  std::vector<u8> mGathered;
  std::vector<u8> mPayload;
  bool mInFrame = false;
  bool mEscape = false;
  u32 mBadFrames = 0;
  u32 mBareFlowBytes = 0;
};
