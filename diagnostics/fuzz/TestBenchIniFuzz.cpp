// Any text as TestBench.ini, then one setting of the console written into it: what the file
// gives for each of the console's keys is what a plain reading of its lines gives (the first
// "key=value" line of the key under a "[GlobalSettings]" line, names compared without case);
// after the write the written key reads back as written, a number also as a number, and
// every other key reads as before.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "diagnostics/app/TestBenchIni.h"
#include "tests/fuzz/FuzzRoot.h"

namespace {

const char* const kKeys[] = {"HelpFilePath",   "LogFile",      "ShowKeyData", "LogFileEnable", "TerminalEnable",
                             "TerminalPort",   "PelloranEnable", "PelloranPort", "BoardRev",     "HaltScript"};
constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The value of key in the text as a person reading the file would take it; false when the
// section has no such line.
bool PlainReading(const std::string& text, const std::string& key, std::string* value) {
  bool inSection = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      inSection = SameNoCase(line, "[GlobalSettings]");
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = MakeFuzzPlatformRoot("ini", {"F"});
  const std::string path = "F:\\TestBench.ini";

  // Key, whether a number is written, the value's length and bytes, then the file.
  FuzzInput input(data, size);
  const std::string key = kKeys[input.Byte() % kKeyCount];
  const bool number = input.Byte() % 2 == 1;
  std::string value = input.Bytes(input.Byte() % 64);
  const std::string text = input.Rest();
  {
    std::FILE* file = std::fopen((root + "/F/TestBench.ini").c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  // The console writes paths and names of one line.
  for (char& c : value) {
    if (c == '\n') c = '_';
  }

  cTestBenchIni ini(path);
  std::vector<std::string> before;
  for (const char* each : kKeys) {
    std::string expected;
    const bool present = PlainReading(text, each, &expected);
    const std::string read = ini.GetString(each, "\x01 absent");
    FUZZ_CHECK(read == (present ? expected : "\x01 absent"));
    before.push_back(read);
  }

  s32 written = 0;
  if (number) {
    for (size_t b = 0; b < 4 && b < value.size(); ++b) written |= static_cast<s32>(static_cast<u8>(value[b])) << (8 * b);
    FUZZ_CHECK(ini.SetNumber(key, written));
    FUZZ_CHECK(ini.GetNumber(key, written ^ 1) == written);
    value = EncodeIniNumber(written);
  } else {
    FUZZ_CHECK(ini.SetString(key, value));
  }
  for (size_t k = 0; k < kKeyCount; ++k) {
    FUZZ_CHECK(ini.GetString(kKeys[k], "\x01 absent") == (kKeys[k] == key ? value : before[k]));
  }
  return 0;
}
