// One table of byte strings through the reader with each program's options.
#include "remote/link/LinkFrame.h"
#include "remote/link/cFrameReader.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// Sizes the buffer to the largest frame, then trims it to the length EncodeLinkFrame reports.
Bytes Frame(const Bytes& payload) {
  Bytes frame(LINK_FRAME_MAX);
  frame.resize(EncodeLinkFrame(payload.data(), static_cast<u32>(payload.size()), frame.data()));
  return frame;
}

Bytes Payload(u32 length) {
  Bytes payload;
  // Values run from 1 to 100 and repeat, so no payload byte needs escaping.
  for (u32 i = 0; i < length; ++i) payload.push_back(static_cast<u8>(i % 100 + 1));
  return payload;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct Result {
  std::vector<Bytes> records;
  u32 badFrames = 0;
  bool operator==(const Result&) const = default;
};

// LastFrameWasBad is checked after every byte, not only when a record arrives, so a frame that
// ends without a record still counts.
Result FeedAll(const LINK_READER_OPTIONS& options, const Bytes& input) {
  cFrameReader reader(options);
  Result result;
  for (u8 byte : input) {
    if (reader.Feed(byte)) {
      const LINK_RECEIVED_RECORD& r = reader.Record();
      result.records.emplace_back(r.data, r.data + r.length);
    }
    if (reader.LastFrameWasBad()) ++result.badFrames;
  }
  return result;
}

struct OptionsCase {
  const char* name;
  Bytes input;
  Result remote, boot, diagnostics;
};

TEST(FrameReaderOptions, OneTableThroughTheRemoteBootAndDiagnosticsOptions) {
  const Bytes good{0x04, 0x02};
  const Bytes goodFrame = Frame(good);
  const Bytes specials{0xF0, 0xF7, 0xF9, 0xFB, 0xFF};
  Bytes badChecksum = Frame({0x01, 0x05, 0x00});
  // The checksum's low byte is third from the end (low, high, F7); here it is 06 and becomes 07,
  // so the sum no longer matches.
  badChecksum[badChecksum.size() - 3] ^= 1;
  // A 1024-byte frame holds Payload(1022) and its checksum; diagnostics keeps its first 32 bytes,
  // which equal Payload(32).
  const Bytes first32 = Payload(32);

  // Each row lists the records and bad-frame count for the remote, boot and diagnostics options in
  // turn; {} means neither. Frame sizes in the names count payload plus checksum, so Payload(31)
  // makes 33 bytes.
  const OptionsCase cases[] = {
      {"F0 F7 closes or leaves the frame open",
       Join({{0xF0, 0xF7}, Bytes(goodFrame.begin() + 1, goodFrame.end())}),
       {{good}}, {}, {{good}}},
      {"a second F0 restarts the frame", Join({{0xF0, 0x01, 0x02}, goodFrame}), {{good}}, {{good}}, {{good}}},
      {"each escaped byte", Frame(specials), {{specials}}, {{specials}}, {{specials}}},
      {"an escape pending at the next F0 is cleared", Join({{0xF0, 0x01, 0xFF}, Frame({0x03, 0x10})}),
       {{{0x03, 0x10}}}, {{{0x03, 0x10}}}, {{{0x03, 0x10}}}},
      {"a bad checksum gives no record", badChecksum, {{}, 1}, {{}, 1}, {{}, 1}},
      {"a one-byte frame", Join({{0xF0, 0x04, 0xF7}, Bytes(goodFrame.begin() + 2, goodFrame.end())}),
       {{{0x04, 0x02}}}, {}, {}},
      {"a 33-byte frame, then a good one", Join({Frame(Payload(31)), goodFrame}),
       {{good}}, {{good}}, {{Payload(31), good}}},
      {"a 1024-byte frame keeps the first 32 bytes", Join({Frame(Payload(1022)), goodFrame}),
       {{good}}, {{good}}, {{first32, good}}},
      // The remote's restarts leave two bytes at the end, which fail as a checksum.
      {"a 1025-byte frame, then a good one", Join({Frame(Payload(1023)), goodFrame}),
       {{good}, 1}, {{good}}, {{good}}},
  };
  for (const OptionsCase& c : cases) {
    EXPECT_EQ(FeedAll(LINK_READER_REMOTE, c.input), c.remote) << "remote: " << c.name;
    EXPECT_EQ(FeedAll(LINK_READER_BOOT, c.input), c.boot) << "boot: " << c.name;
    EXPECT_EQ(FeedAll(LINK_READER_DIAGNOSTICS, c.input), c.diagnostics) << "diagnostics: " << c.name;
  }
}

// Dropping a long frame whole ignores everything up to the next start, even bytes that
// would end a frame with a good checksum of what came after the limit.
TEST(FrameReaderOptions, BootDropsALongFrameWhole) {
  // Thirty-three zeros pass the limit; the tail 05 00 05 00 F7 would be a good frame on its own,
  // since 05 + 00 sums to 05 00.
  Bytes longFrame = Join({{0xF0}, Bytes(33, 0x00), {0x05, 0x00, 0x05, 0x00, 0xF7}});
  EXPECT_EQ(FeedAll(LINK_READER_BOOT, longFrame), Result{});
}

}  // namespace
