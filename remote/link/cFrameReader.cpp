#include "remote/link/cFrameReader.h"

#include <cstring>

void cFrameReader::Reset() {
  std::memset(mGathered, 0, sizeof mGathered);
  std::memset(&mRecord, 0, sizeof mRecord);
  mCount = 0;
  mInFrame = false;
  mEscapePending = false;
}

bool cFrameReader::Feed(u8 byte) {
  if (byte == LINK_FRAME_START) {
    // A frame start also drops an escape left pending by a damaged frame, which would
    // otherwise spoil the first byte of this good one.
    mCount = 0;
    mInFrame = true;
    mEscapePending = false;
    return false;
  }
  if (!mInFrame) {
    mCount = 0;
    return false;
  }
  if (byte == LINK_FRAME_END) {
    if (mCount < 2) return false;  // the frame stays open
    mInFrame = false;
    return mEndFrame();
  }
  if (byte == LINK_ESCAPE) {
    mEscapePending = true;
    return false;
  }
  if (mEscapePending) {
    byte ^= LINK_ESCAPE_XOR;
    mEscapePending = false;
  }
  if (mCount == LINK_RECEIVED_RECORD_SIZE) {
    mCount = 0;  // too long: what was gathered is discarded and the frame goes on
    return false;
  }
  mGathered[mCount++] = byte;
  return false;
}

bool cFrameReader::mEndFrame() {
  const u32 length = mCount - 2;
  const u16 sent = ReadLinkU16(&mGathered[length]);
  mCount = 0;
  if (LinkChecksum(mGathered, length) != sent) return false;
  std::memset(&mRecord, 0, sizeof mRecord);
  std::memcpy(mRecord.data, mGathered, length);
  mRecord.length = length;
  return true;
}
