// Any text as TestBench.ini, then one setting of the console written into it: what the file
// gives for each of the console's keys is what a plain reading of its lines gives (the first
// "key=value" line of the key under a "[GlobalSettings]" line, names compared without case);
// after the write the written key reads back as written, a number also as a number, and
// every other key reads as before. A file longer than the 1 MiB that is read gives no value
// and refuses every store; a store that would make the file longer than that is refused
// (EFBIG). Those two refusals, and only those, are sound: each leaves the file as it was.
// One input in 32 puts a filler line before its text that brings the file near the limit, so
// that both sides of it are reached; such a file, read whole at each look-up, is checked for
// the written key alone.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "diagnostics/app/TestBenchIni.h"
#include "platform/os/Handles.h"
#include "tests/fuzz/FuzzRoot.h"

namespace {

const char* const kKeys[] = {"HelpFilePath",   "LogFile",      "ShowKeyData", "LogFileEnable", "TerminalEnable",
                             "TerminalPort",   "PelloranEnable", "PelloranPort", "BoardRev",     "HaltScript"};
constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];
constexpr size_t kLimit = 1024 * 1024;
constexpr const char* kSection = "[GlobalSettings]";

bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The text's lines as a person reading the file takes them: split at line feeds, a carriage
// return before one taken off.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The value of key in the lines as a person reading the file would take it; false when the
// section has no such line. *sectionSeen: whether the file has the section at all.
bool PlainReading(const std::vector<std::string>& lines, const std::string& key, std::string* value,
                  bool* sectionSeen = nullptr) {
  bool inSection = false;
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == '[') {
      inSection = SameNoCase(line, kSection);
      if (inSection && sectionSeen != nullptr) *sectionSeen = true;
      continue;
    }
    const size_t equals = line.find('=');
    if (inSection && equals != std::string::npos && SameNoCase(line.substr(0, equals), key)) {
      *value = line.substr(equals + 1);
      return true;
    }
  }
  return false;
}

// The length of the file once key=value is written into it: every line kept and ended with
// a carriage return and a line feed, the key's line replaced, else one added (with the
// section when there is none).
size_t LengthAfterStore(const std::vector<std::string>& lines, const std::string& key, const std::string& value) {
  size_t length = 0;
  for (const std::string& line : lines) length += line.size() + 2;
  std::string old;
  bool sectionSeen = false;
  if (PlainReading(lines, key, &old, &sectionSeen)) return length - old.size() + value.size();
  return length + key.size() + 1 + value.size() + 2 + (sectionSeen ? 0 : std::string(kSection).size() + 2);
}

std::string ReadBack(const std::string& path) {
  std::string text;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  FUZZ_CHECK(file != nullptr);
  char buffer[65536];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
  std::fclose(file);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = MakeFuzzPlatformRoot("ini", {"F"});
  const std::string path = "F:\\TestBench.ini";

  // Key; whether a number is written (bit 0), whether the file is brought near the limit
  // (bits 1 to 5 are 00001) and where (bits 6 and 7: 64 or 32 bytes short of it, at it, 32
  // bytes past it); the value's length and bytes; then the file.
  FuzzInput input(data, size);
  const size_t keyIndex = input.Byte() % kKeyCount;
  const std::string key = kKeys[keyIndex];
  const u8 form = input.Byte();
  const bool number = (form & 1) != 0;
  const bool nearTheLimit = (form >> 1 & 31) == 1;
  std::string value = input.Bytes(input.Byte() % 64);
  std::string text = input.Rest();
  if (nearTheLimit) {
    // A comment line before the text makes the file that long.
    const size_t length = kLimit - 64 + 32u * (form >> 6);
    if (text.size() + 2 < length) text = std::string(length - text.size() - 1, ';') + "\n" + text;
  }
  const auto checked = [&](size_t k) { return !nearTheLimit || k == keyIndex; };
  const std::string file = root + "/F/TestBench.ini";
  {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    FUZZ_CHECK(out != nullptr);
    FUZZ_CHECK(std::fwrite(text.data(), 1, text.size(), out) == text.size());
    std::fclose(out);
  }
  // The console writes paths and names of one line.
  for (char& c : value) {
    if (c == '\n') c = '_';
  }

  const bool readable = text.size() <= kLimit;
  const std::vector<std::string> lines = Lines(text);
  cTestBenchIni ini(path);
  std::vector<std::string> before(kKeyCount);
  for (size_t k = 0; k < kKeyCount; ++k) {
    if (!checked(k)) continue;
    std::string expected;
    const bool present = readable && PlainReading(lines, kKeys[k], &expected);
    before[k] = ini.GetString(kKeys[k], "\x01 absent");
    FUZZ_CHECK(before[k] == (present ? expected : "\x01 absent"));
  }

  s32 written = 0;
  for (size_t b = 0; number && b < 4 && b < value.size(); ++b) {
    written |= static_cast<s32>(static_cast<u8>(value[b])) << (8 * b);
  }
  if (number) value = EncodeIniNumber(written);
  const bool stored = number ? ini.SetNumber(key, written) : ini.SetString(key, value);
  const bool fits = readable && LengthAfterStore(lines, key, value) <= kLimit;
  FUZZ_CHECK(stored == fits);
  if (!stored) {
    FUZZ_CHECK(OsGetLastError() == static_cast<u32>(EFBIG));
    FUZZ_CHECK(ReadBack(file) == text);
  }
  if (stored && number) FUZZ_CHECK(ini.GetNumber(key, written ^ 1) == written);
  for (size_t k = 0; k < kKeyCount; ++k) {
    if (checked(k)) FUZZ_CHECK(ini.GetString(kKeys[k], "\x01 absent") == (stored && k == keyIndex ? value : before[k]));
  }
  if (stored) FUZZ_CHECK(ReadBack(file).size() == LengthAfterStore(lines, key, value));
  return 0;
}
