/*
 * Checks the link frame codec, the default-option frame reader and the record-length rule against
 * byte tables. EncodeLinkFrame must give F0, the escaped payload, an escaped two-byte checksum
 * (low byte first) and F7. The reader must hand out only frames whose sum matches, with no bytes
 * left over from earlier records. IsRemoteRecordComplete must reject records too short for their
 * kind.
 */
#include "remote/link/LinkFrame.h"
#include "remote/link/cFrameReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<u8>;

// Sizes the buffer to the largest frame, then trims it to the returned length.
Bytes Encode(const Bytes& payload) {
  Bytes frame(LINK_FRAME_MAX);
  frame.resize(EncodeLinkFrame(payload.data(), static_cast<u32>(payload.size()), frame.data()));
  return frame;
}

struct CodecCase {
  const char* name;
  Bytes payload;
  Bytes frame;
};

TEST(LinkFrame, EncodesTheTableOfFrames) {
  // An escape is FF followed by the byte with its top bit cleared (F7 to 77, F0 to 70). The
  // checksum is the byte sum, low byte first: F0 + F9 + FB + FF = 0x3E3 gives E3 03.
  const CodecCase cases[] = {
      {"plain bytes", {0x01, 0x02, 0x03}, {0xF0, 0x01, 0x02, 0x03, 0x06, 0x00, 0xF7}},
      {"empty record", {}, {0xF0, 0x00, 0x00, 0xF7}},
      {"payload F7 escaped", {0xF7}, {0xF0, 0xFF, 0x77, 0xFF, 0x77, 0x00, 0xF7}},
      {"every special byte",
       {0xF0, 0xF9, 0xFB, 0xFF},
       {0xF0, 0xFF, 0x70, 0xFF, 0x79, 0xFF, 0x7B, 0xFF, 0x7F, 0xE3, 0x03, 0xF7}},
      {"checksum low byte F0", {0x78, 0x78}, {0xF0, 0x78, 0x78, 0xFF, 0x70, 0x00, 0xF7}},
  };
  for (const CodecCase& c : cases) EXPECT_EQ(Encode(c.payload), c.frame) << c.name;
}

// A 1024-byte record of nothing but special bytes fits the frame buffer exactly; a longer
// record is refused rather than written past it.
TEST(LinkFrame, WorstCaseRecordFitsAndLongerIsRefused) {
  // Two 0xF7 and 1022 0xFF sum to 0xFBF0: every payload and checksum byte is escaped.
  Bytes worst(LINK_RECORD_MAX, 0xFF);
  // With every byte escaped the frame is 2 × (1024 + 2) + 2 = 2054 bytes, which the test expects
  // to equal LINK_FRAME_MAX.
  worst[0] = worst[1] = 0xF7;
  // The 0xAA padding past LINK_FRAME_MAX shows any write beyond the limit at
  // frame[LINK_FRAME_MAX].
  Bytes frame(LINK_FRAME_MAX + 16, 0xAA);
  const u32 length = EncodeLinkFrame(worst.data(), LINK_RECORD_MAX, frame.data());
  EXPECT_EQ(length, LINK_FRAME_MAX);
  EXPECT_EQ(frame[LINK_FRAME_MAX], 0xAA);
  const Bytes tooLong(LINK_RECORD_MAX + 1, 0x01);
  // A returned length of zero means the record was refused.
  EXPECT_EQ(EncodeLinkFrame(tooLong.data(), LINK_RECORD_MAX + 1, frame.data()), 0u);
}

struct ReaderCase {
  const char* name;
  Bytes input;
  std::vector<Bytes> records;  // records delivered, in order
};

// Only delivered records are kept; a dropped frame leaves no entry.
std::vector<Bytes> FeedAll(const Bytes& input) {
  cFrameReader reader;
  std::vector<Bytes> records;
  for (u8 byte : input) {
    if (reader.Feed(byte)) {
      const LINK_RECEIVED_RECORD& r = reader.Record();
      records.emplace_back(r.data, r.data + r.length);
    }
  }
  return records;
}

TEST(FrameReader, HandlesTheTableOfByteStrings) {
  // Thirty-three data bytes before the checksum pass the record limit.
  Bytes overLong{0xF0};
  for (int i = 0; i < 33; ++i) overLong.push_back(static_cast<u8>(i + 1));
  overLong.insert(overLong.end(), {0x99, 0x00, 0xF7});
  Bytes restartThenGood = overLong;
  // The appended frame is good: 02 + 01 + 80 = 0x83, checksum 83 00.
  restartThenGood.insert(restartThenGood.end(), {0xF0, 0x02, 0x01, 0x80, 0x83, 0x00, 0xF7});

  // The checksums in the rows are worked sums: 02 + F7 = F9 is itself special and sent as FF 79,
  // and 04 + 09 = 0D.
  const ReaderCase cases[] = {
      {"good key record", {0xF0, 0x01, 0x05, 0x00, 0x06, 0x00, 0xF7}, {{0x01, 0x05, 0x00}}},
      {"bad checksum dropped", {0xF0, 0x01, 0x05, 0x00, 0x07, 0x00, 0xF7}, {}},
      {"escaped payload", {0xF0, 0x02, 0xFF, 0x77, 0xFF, 0x79, 0x00, 0xF7}, {{0x02, 0xF7}}},
      {"checksum only is an empty record", {0xF0, 0x00, 0x00, 0xF7}, {{}}},
      {"F0 F7 keeps the frame open; F0 restarts it",
       {0xF0, 0xF7, 0xF0, 0x04, 0x02, 0x06, 0x00, 0xF7},
       {{0x04, 0x02}}},
      {"one byte then F7 keeps the frame open",
       {0xF0, 0x04, 0xF7, 0x02, 0x06, 0x00, 0xF7},
       {{0x04, 0x02}}},
      {"bytes outside a frame ignored", {0x01, 0xF7, 0xFF, 0x33, 0xF0, 0x04, 0x09, 0x0D, 0x00, 0xF7},
       {{0x04, 0x09}}},
      // A damaged frame ending in an escape must not spoil the next good frame's first byte.
      {"pending escape cleared by frame start",
       {0xF0, 0x01, 0xFF, 0xF0, 0x03, 0x10, 0x20, 0x33, 0x00, 0xF7},
       {{0x03, 0x10, 0x20}}},
      {"over-long frame restarts and fails", overLong, {}},
      {"good frame after an over-long one", restartThenGood, {{0x02, 0x01, 0x80}}},
  };
  for (const ReaderCase& c : cases) EXPECT_EQ(FeedAll(c.input), c.records) << c.name;
}

// A short record after a long one carries its own length and zeros, never the older bytes.
TEST(FrameReader, ShortRecordCarriesNoStaleBytes) {
  cFrameReader reader;
  // The long frame fills six bytes (05 + 02 + 01 + 02 + 03 + 04 = 0x11). The short frame's single
  // byte 05 has checksum 05 00, so bytes 1 to 5 must have been zeroed.
  const Bytes longFrame{0xF0, 0x05, 0x02, 0x01, 0x02, 0x03, 0x04, 0x11, 0x00, 0xF7};
  const Bytes shortFrame{0xF0, 0x05, 0x05, 0x00, 0xF7};
  for (u8 byte : longFrame) reader.Feed(byte);
  bool delivered = false;
  // Only the last byte's result is kept, so delivered means the closing F7 produced the record.
  for (u8 byte : shortFrame) delivered = reader.Feed(byte);
  ASSERT_TRUE(delivered);
  const LINK_RECEIVED_RECORD& record = reader.Record();
  EXPECT_EQ(record.length, 1u);
  for (u32 i = 1; i < LINK_RECEIVED_RECORD_SIZE; ++i) EXPECT_EQ(record.data[i], 0) << i;
}

TEST(RemoteRecord, RecordsTooShortForTheirKindAreIncomplete) {
  struct Case {
    Bytes record;
    bool complete;
  };
  // Minimum lengths read from the rows: kinds 1, 2 and 6 need three bytes, kinds 4 and 5 need two,
  // and a two-byte kind 3 fails. System id 2 needs six bytes and id 5 needs four, while an unknown
  // kind and an empty record pass.
  const Case cases[] = {
      {{1, 0x20, 0}, true},        {{1, 0x20}, false},    {{2, 3, 200}, true},
      {{2, 3}, false},             {{3, 10}, false},      {{4, 78}, true},
      {{4}, false},                {{6, 0x41, 1}, true},  {{6, 0x41}, false},
      {{5, 7}, true},              {{5}, false},          {{5, 2, 2, 0, 'A', 1}, true},
      {{5, 2, 2, 0, 'A'}, false},  {{5, 5, 8, 0}, true},  {{5, 5, 8}, false},
      {{9}, true},                 {{}, true},
  };
  for (const Case& c : cases) {
    LINK_RECEIVED_RECORD record{};
    std::copy(c.record.begin(), c.record.end(), record.data);
    record.length = static_cast<u32>(c.record.size());
    EXPECT_EQ(IsRemoteRecordComplete(record), c.complete) << ::testing::PrintToString(c.record);
  }
}

}  // namespace
