// Any file as C:\Corvath.log, opened and given a few lines: a file whose header is whole
// and consistent is kept, else it is recreated with a fresh 1 MiB ring. Either way every
// line lands in the ring where the stored position says (wrapping at the ring's end), the
// bytes around the ring stay as they were, and the file never grows past header plus ring.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/CorvathLog.h"
#include "platform/os/DriveMap.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

constexpr u32 kHeader = sizeof(LOG_FILE_HEADER);

u32 U32(const std::vector<u8>& bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<u32>(bytes[at + 3]) << 24);
}

// Whether the log may keep this file as it stands.
bool Trusted(const std::vector<u8>& file) {
  if (file.size() < kHeader) return false;
  const u32 ring = U32(file, 12);
  return U32(file, 0) == LOG_FILE_MAGIC && U32(file, 4) == LOG_FILE_VERSION && ring != 0 &&
         ring <= file.size() - kHeader && U32(file, 8) <= ring;
}

std::vector<u8> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = FuzzScratchFolder() + "/log";
  static const bool made = [] {
    std::filesystem::create_directories(root + "/C");
    OsSetPlatformRoot(root);
    return true;
  }();
  (void)made;
  const std::string path = root + "/C/Corvath.log";

  // The first byte picks the length of the long line; the rest is the file.
  FuzzInput input(data, size);
  const std::string longLine(LOG_LINE_MAX + input.Byte(), 'x');
  const std::string fileText = input.Rest();
  std::vector<u8> expected(fileText.begin(), fileText.end());
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << fileText;
  }

  const bool kept = Trusted(expected);
  if (!kept) {
    expected.assign(kHeader + LOG_FILE_RING_SIZE, 0);
    const u32 fresh[4] = {LOG_FILE_MAGIC, LOG_FILE_VERSION, 0, LOG_FILE_RING_SIZE};
    for (u32 w = 0; w < 4; ++w) {
      for (u32 b = 0; b < 4; ++b) expected[4 * w + b] = static_cast<u8>(fresh[w] >> (8 * b));
    }
  }
  const u32 ring = U32(expected, 12);
  u32 position = U32(expected, 8);

  FUZZ_CHECK(OpenLogFile());
  for (const std::string& line : {std::string("first line\n"), longLine, std::string("last\n")}) {
    StoreLogText(line.c_str());
    for (char c : line) {
      if (position >= ring) position = 0;
      expected[kHeader + position++] = static_cast<u8>(c);
    }
  }
  CloseLogFile();
  for (u32 b = 0; b < 4; ++b) expected[8 + b] = static_cast<u8>(position >> (8 * b));

  const std::vector<u8> written = ReadAll(path);
  FUZZ_CHECK(written.size() == expected.size());
  FUZZ_CHECK(written.size() <= std::max<size_t>(fileText.size(), kHeader + LOG_FILE_RING_SIZE));
  FUZZ_CHECK(written == expected);
  return 0;
}
