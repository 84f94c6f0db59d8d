#pragma once
// Gathers received bytes into frames: unescapes, checks the checksum and hands out each
// good frame's record. At most 32 bytes (payload and checksum) are gathered; a longer
// frame loses its beginning and in all but chance cases then fails its checksum.
#include "remote/link/LinkRecords.h"

class cFrameReader {
public:
  cFrameReader() { Reset(); }

  // Takes one byte from the line; true when it ended a good frame, whose record Record()
  // then holds until the next call.
  bool Feed(u8 byte);
  const LINK_RECEIVED_RECORD& Record() const { return mRecord; }
  void Reset();

private:
  bool mEndFrame();

  u8 mGathered[LINK_RECEIVED_RECORD_SIZE];
  u32 mCount;
  bool mInFrame;
  bool mEscapePending;
  LINK_RECEIVED_RECORD mRecord;
};
