// The ring log's writer on a small ring: the input gives a log file (header fields, ring
// bytes and bytes after the ring) and the length of a long line; the file is opened and
// given a few lines. A whole, consistent header is kept, and every line lands in the ring
// where the stored position says (wrapping at the ring's end), the bytes around the ring
// staying as they were. A header the writer must not trust (picked by a damage byte, or a
// file shorter than a header) makes a fresh 1 MiB ring that holds only the lines; that path
// is taken by a few inputs only, so that most of the run goes to the ring handling.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/CorvathLog.h"
#include "tests/fuzz/FuzzRoot.h"

namespace {

constexpr u32 kHeader = sizeof(LOG_FILE_HEADER);
constexpr u32 kLargestSmallRing = 4096;

void PutU32(std::vector<u8>& bytes, size_t at, u32 value) {
  for (u32 b = 0; b < 4; ++b) bytes[at + b] = static_cast<u8>(value >> (8 * b));
}

u32 U32(FuzzInput& input) {
  u32 value = 0;
  for (u32 b = 0; b < 4; ++b) value |= static_cast<u32>(input.Byte()) << (8 * b);
  return value;
}

// What the damage byte does to a header that would otherwise be trusted.
enum Damage : u8 { kIntact, kMagic, kVersion, kRingZero, kRingPastFile, kPositionPastRing, kShortFile };

// The file as it now stands, in a buffer kept between runs (a fresh ring is 1 MiB).
const std::vector<u8>& ReadAll(const std::string& path) {
  static std::vector<u8> bytes;
  bytes.resize(std::filesystem::file_size(path));
  std::FILE* file = std::fopen(path.c_str(), "rb");
  FUZZ_CHECK(file != nullptr);
  FUZZ_CHECK(std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size());
  std::fclose(file);
  return bytes;
}

void WriteAll(const std::string& path, const std::vector<u8>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(file != nullptr);
  FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = MakeFuzzPlatformRoot("log", {"C"});
  const std::string path = root + "/C/Corvath.log";

  // Long-line length, damage, ring size, position, bytes after the ring, reserved header
  // byte, then the ring's bytes.
  FuzzInput input(data, size);
  const std::string longLine(LOG_LINE_MAX + input.Byte(), 'x');
  const u8 damageByte = input.Byte();
  const Damage damage = damageByte < 16 ? static_cast<Damage>(damageByte % 7) : kIntact;
  // Missing bytes give a ring of 256; a one-byte ring (every byte a write) stays reachable.
  const u32 ring = 1 + (U32(input) + 255) % kLargestSmallRing;
  const u32 position = U32(input) % (ring + 1);
  const u32 after = input.Byte();
  const u8 reserved = input.Byte();
  const std::string ringText = input.Bytes(ring);

  std::vector<u8> file(kHeader + ring + after, 0);
  PutU32(file, 0, damage == kMagic ? LOG_FILE_MAGIC ^ 1 : LOG_FILE_MAGIC);
  PutU32(file, 4, damage == kVersion ? LOG_FILE_VERSION + 1 : LOG_FILE_VERSION);
  PutU32(file, 8, damage == kPositionPastRing ? ring + 1 : position);
  PutU32(file, 12, damage == kRingZero ? 0 : damage == kRingPastFile ? ring + after + 1 : ring);
  file[16 + reserved % 128] = reserved;
  std::copy(ringText.begin(), ringText.end(), file.begin() + kHeader);
  for (u32 b = 0; b < after; ++b) file[kHeader + ring + b] = static_cast<u8>(b);
  if (damage == kShortFile) file.resize(reserved % kHeader);
  WriteAll(path, file);

  // Kept: the file as it was with the lines in its ring. Damaged: a fresh zeroed 1 MiB ring
  // that holds the lines from its start (its zeros are checked apart, not copied).
  std::vector<u8> expected = file;
  u32 ringSize = ring;
  u32 at = position;
  if (damage != kIntact) {
    ringSize = LOG_FILE_RING_SIZE;
    at = 0;
    expected.assign(kHeader + 1024, 0);  // more than the three lines
    PutU32(expected, 0, LOG_FILE_MAGIC);
    PutU32(expected, 4, LOG_FILE_VERSION);
    PutU32(expected, 12, LOG_FILE_RING_SIZE);
  }

  FUZZ_CHECK(OpenLogFile());
  for (const std::string& line : {std::string("first line\n"), longLine, std::string("last\n")}) {
    StoreLogText(line.c_str());
    for (char c : line) {
      if (at >= ringSize) at = 0;
      expected[kHeader + at++] = static_cast<u8>(c);
    }
  }
  CloseLogFile();
  PutU32(expected, 8, at);

  const std::vector<u8>& written = ReadAll(path);
  if (damage == kIntact) {
    FUZZ_CHECK(written == expected);
  } else {
    FUZZ_CHECK(written.size() == kHeader + LOG_FILE_RING_SIZE);
    FUZZ_CHECK(std::equal(expected.begin(), expected.end(), written.begin()));
    static const std::vector<u8> zeros(LOG_FILE_RING_SIZE, 0);
    FUZZ_CHECK(std::memcmp(written.data() + expected.size(), zeros.data(), written.size() - expected.size()) == 0);
  }
  return 0;
}
