#pragma once
// Gathers received bytes into frames: unescapes, checks the checksum and hands out each
// good frame's record. The three programs that speak the link differ only in a few
// choices, which the reader takes as options:
// - whether a frame end right after the start (or after one byte) closes the frame or
//   leaves it open;
// - how many bytes (payload and checksum) a frame may gather, and what happens to a
//   longer one: either the gathered count restarts (the frame goes on and, in all but
//   chance cases, then fails its checksum) or the frame is dropped whole.
// A frame too short to hold a checksum never gives a record; a frame start always clears
// an escape left pending by a damaged frame. A record keeps the first 32 payload bytes.
#include "remote/link/LinkRecords.h"

struct LINK_READER_OPTIONS {
  bool emptyFrameCloses;    // F0 F7 ends the frame without a record (else it stays open)
  bool oneByteFrameCloses;  // F0 x F7 likewise
  u32 gatherLimit;          // bytes a frame gathers at most (up to LINK_READER_GATHER_MAX)
  bool dropLongFrame;       // past the limit: drop the frame whole (else restart the count)
};

constexpr u32 LINK_READER_GATHER_MAX = 1024;

// The remote bridge: a short frame stays open; the 33rd byte restarts the count.
constexpr LINK_READER_OPTIONS LINK_READER_REMOTE{false, false, LINK_RECEIVED_RECORD_SIZE, false};
// The boot console: a short frame closes; a frame longer than one receive slot is dropped.
constexpr LINK_READER_OPTIONS LINK_READER_BOOT{true, true, LINK_RECEIVED_RECORD_SIZE, true};
// The diagnostics console: an empty frame stays open, a one-byte frame closes; up to
// 1024 bytes are gathered and the count restarts past them.
constexpr LINK_READER_OPTIONS LINK_READER_DIAGNOSTICS{false, true, LINK_READER_GATHER_MAX, false};

class cFrameReader {
public:
  explicit cFrameReader(const LINK_READER_OPTIONS& options = LINK_READER_REMOTE);

  // Takes one byte from the line; true when it ended a good frame, whose record Record()
  // then holds until the next call.
  bool Feed(u8 byte);
  const LINK_RECEIVED_RECORD& Record() const { return mRecord; }
  // True when the byte fed last ended a frame whose checksum was wrong.
  bool LastFrameWasBad() const { return mLastFrameBad; }
  void Reset();

private:
  bool mEndFrame();

  LINK_READER_OPTIONS mOptions;
  u8 mGathered[LINK_READER_GATHER_MAX];
  u32 mCount;
  bool mInFrame;
  bool mEscapePending;
  bool mLastFrameBad;
  LINK_RECEIVED_RECORD mRecord;
};
