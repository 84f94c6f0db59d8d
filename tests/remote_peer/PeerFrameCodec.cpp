/*
 * Frames records for the link and takes them apart again. EncodePeerFrame puts a payload between
 * 0xF0 and 0xF7 with a 16-bit sum, escaping every reserved byte. cPeerFrameDecoder undoes this one
 * byte per Feed call and keeps its partial frame between calls.
 */
#include "tests/remote_peer/PeerFrameCodec.h"

#include <cstddef>

namespace {

bool NeedsEscape(u8 byte) {
  return byte == 0xF0 || byte == 0xF7 || byte == 0xF9 || byte == 0xFB || byte == 0xFF;
}

void Put(std::vector<u8>& frame, u8 byte) {
  if (NeedsEscape(byte)) {
    frame.push_back(0xFF);
    // An escaped byte is 0xFF followed by the byte with its top bit flipped, so 0xF0 goes out as
    // 0xFF 0x70.
    frame.push_back(static_cast<u8>(byte ^ 0x80));
  } else {
    frame.push_back(byte);
  }
}

}  // namespace

std::vector<u8> EncodePeerFrame(const std::vector<u8>& payload) {
  std::vector<u8> frame{0xF0};
  u16 sum = 0;
  for (u8 byte : payload) {
    Put(frame, byte);
    sum = static_cast<u16>(sum + byte);
  }
  Put(frame, static_cast<u8>(sum & 0xFF));
  Put(frame, static_cast<u8>(sum >> 8));
  frame.push_back(0xF7);
  return frame;
}

bool cPeerFrameDecoder::Feed(u8 byte) {
  // Flow bytes are removed before anything else, so one arriving in the middle of a frame leaves
  // the gathered bytes untouched.
  if (byte == 0xF9 || byte == 0xFB) {
    ++mBareFlowBytes;
    return false;
  }
  if (byte == 0xF0) {
    mGathered.clear();
    mInFrame = true;
    mEscape = false;
    return false;
  }
  if (!mInFrame) return false;
  if (byte == 0xF7) {
    mInFrame = false;
    if (mGathered.size() < 2) {
      ++mBadFrames;
      return false;
    }
    // The last two gathered bytes are the sum, low byte first: payload {1,2,3} arrives with 0x06
    // 0x00.
    const size_t length = mGathered.size() - 2;
    u16 sum = 0;
    for (size_t i = 0; i < length; ++i) sum = static_cast<u16>(sum + mGathered[i]);
    const u16 sent = static_cast<u16>(mGathered[length] | (mGathered[length + 1] << 8));
    if (sum != sent) {
      ++mBadFrames;
      return false;
    }
    mPayload.assign(mGathered.begin(), mGathered.begin() + static_cast<std::ptrdiff_t>(length));
    return true;
  }
  if (byte == 0xFF) {
    mEscape = true;
    return false;
  }
  if (mEscape) {
    byte ^= 0x80;
    mEscape = false;
  }
  if (mGathered.size() == kMaxPayload + 2) {
    ++mBadFrames;  // longer than any record: dropped whole
    mInFrame = false;
    return false;
  }
  mGathered.push_back(byte);
  return false;
}
