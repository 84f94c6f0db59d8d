// Any file as C:\Corvath.log, read oldest first: a header the writer would trust gives the
// ring from the write position to its end, then from its start to the position, without
// zero bytes and without anything after the ring; any other file gives false and no text.
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/RingLogReader.h"
#include "tests/fuzz/FuzzRoot.h"

namespace {

constexpr u32 kHeader = sizeof(LOG_FILE_HEADER);

u32 U32(const std::string& bytes, size_t at) {
  u32 value = 0;
  for (u32 b = 0; b < 4; ++b) value |= static_cast<u32>(static_cast<u8>(bytes[at + b])) << (8 * b);
  return value;
}

std::string WithoutZeros(const std::string& text) {
  std::string kept;
  for (char c : text) {
    if (c != '\0') kept.push_back(c);
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = MakeFuzzPlatformRoot("log", {"C"});
  const std::string file(reinterpret_cast<const char*>(data), size);
  std::ofstream(root + "/C/Corvath.log", std::ios::binary | std::ios::trunc) << file;

  const u32 ring = file.size() >= kHeader ? U32(file, 12) : 0;
  const u32 position = file.size() >= kHeader ? U32(file, 8) : 0;
  const bool trusted = file.size() >= kHeader && U32(file, 0) == LOG_FILE_MAGIC &&
                       U32(file, 4) == LOG_FILE_VERSION && ring != 0 && ring <= file.size() - kHeader &&
                       position <= ring;

  std::string text = "left over";
  const bool read = ReadRingLogOldestFirst(LOG_FILE_PATH, &text);
  FUZZ_CHECK(read == trusted);
  if (!trusted) {
    FUZZ_CHECK(text.empty());
    return 0;
  }
  const std::string stored = file.substr(kHeader, ring);
  FUZZ_CHECK(text == WithoutZeros(stored.substr(position) + stored.substr(0, position)));
  return 0;
}
