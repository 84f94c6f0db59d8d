#include "foundation/RingLogReader.h"

#include "platform/os/tests/TempRoot.h"

#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct StoredLog {
  u32 magic = LOG_FILE_MAGIC;
  u32 version = LOG_FILE_VERSION;
  u32 position = 0;
  u32 ringSize = 0;
  std::string ring;   // the ring's bytes as stored
  u32 extraBytes = 0;  // file bytes beyond the ring
};

void Write(const std::string& root, const StoredLog& log) {
  std::vector<char> bytes(144, 0);
  const u32 fields[] = {log.magic, log.version, log.position, log.ringSize};
  for (int f = 0; f < 4; ++f) {
    for (int i = 0; i < 4; ++i) bytes[4 * f + i] = static_cast<char>(fields[f] >> (8 * i));
  }
  bytes.insert(bytes.end(), log.ring.begin(), log.ring.end());
  bytes.insert(bytes.end(), log.extraBytes, '\0');
  std::ofstream(root + "/C/Corvath.log", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(RingLogReader, WrappedRingComesOutOldestFirstWithoutZeros) {
  TempRoot root;
  // Newest text "ij\n" at the ring's start, oldest "abc" from the write position on.
  using namespace std::string_literals;
  Write(root.Path(), {.position = 3, .ringSize = 14, .ring = "ij\nabc\0\0def\ngh"s});
  std::string text;
  ASSERT_TRUE(ReadRingLogOldestFirst(LOG_FILE_PATH, &text));
  EXPECT_EQ(text, "abcdef\nghij\n");
}

TEST(RingLogReader, HeadersTheWriterRefusesGiveNothing) {
  TempRoot root;
  const std::string ring(16, 'x');
  const StoredLog refused[] = {
      {.magic = 0x09108301, .ringSize = 16, .ring = ring},
      {.version = 2, .ringSize = 16, .ring = ring},
      {.ringSize = 0, .ring = ring},
      {.ringSize = 17, .ring = ring},                   // ring larger than the file
      {.position = 17, .ringSize = 16, .ring = ring},   // position past the ring
  };
  for (const StoredLog& log : refused) {
    Write(root.Path(), log);
    std::string text = "stale";
    EXPECT_FALSE(ReadRingLogOldestFirst(LOG_FILE_PATH, &text)) << log.magic << " " << log.ringSize;
    EXPECT_TRUE(text.empty());
  }
  std::ofstream(root.Path() + "/C/Corvath.log", std::ios::binary) << "short";
  std::string text;
  EXPECT_FALSE(ReadRingLogOldestFirst(LOG_FILE_PATH, &text));
  std::filesystem::remove(root.Path() + "/C/Corvath.log");
  EXPECT_FALSE(ReadRingLogOldestFirst(LOG_FILE_PATH, &text));
  // A smaller ring inside a larger file is accepted, as the writer accepts it.
  Write(root.Path(), {.position = 16, .ringSize = 16, .ring = ring, .extraBytes = 8});
  ASSERT_TRUE(ReadRingLogOldestFirst(LOG_FILE_PATH, &text));
  EXPECT_EQ(text, ring);
}

}  // namespace
