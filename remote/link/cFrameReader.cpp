#include "remote/link/cFrameReader.h"

#include <cstring>

cFrameReader::cFrameReader(const LINK_READER_OPTIONS& options) : mOptions(options) {
  if (mOptions.gatherLimit > LINK_READER_GATHER_MAX) mOptions.gatherLimit = LINK_READER_GATHER_MAX;
  if (mOptions.gatherLimit < 2) mOptions.gatherLimit = 2;
  Reset();
}

void cFrameReader::Reset() {
  std::memset(mGathered, 0, sizeof mGathered);
  std::memset(&mRecord, 0, sizeof mRecord);
  mCount = 0;
  mInFrame = false;
  mEscapePending = false;
  mLastFrameBad = false;
}

bool cFrameReader::Feed(u8 byte) {
  mLastFrameBad = false;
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
    if (mCount < 2) {
      const bool closes = mCount == 0 ? mOptions.emptyFrameCloses : mOptions.oneByteFrameCloses;
      if (closes) {
        mInFrame = false;
        mCount = 0;
      }
      return false;  // too short to hold a checksum: never a record
    }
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
  if (mCount == mOptions.gatherLimit) {
    mCount = 0;
    // Either the frame is dropped whole (bytes up to the next start are ignored) or what
    // was gathered is discarded and the frame goes on.
    if (mOptions.dropLongFrame) mInFrame = false;
    return false;
  }
  mGathered[mCount++] = byte;
  return false;
}

bool cFrameReader::mEndFrame() {
  const u32 length = mCount - 2;
  const u16 sent = ReadLinkU16(&mGathered[length]);
  mCount = 0;
  if (LinkChecksum(mGathered, length) != sent) {
    mLastFrameBad = true;
    return false;
  }
  std::memset(&mRecord, 0, sizeof mRecord);
  const u32 kept = length < LINK_RECEIVED_RECORD_SIZE ? length : LINK_RECEIVED_RECORD_SIZE;
  std::memcpy(mRecord.data, mGathered, kept);
  mRecord.length = kept;
  return true;
}
