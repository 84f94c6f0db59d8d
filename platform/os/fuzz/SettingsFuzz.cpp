// Any file as Settings.ini: every value it holds reads the same after the file has been
// written back (by storing another value) and read again; a value reads as a string or as
// a number, never both; a string holds no line break; the value stored reads back. The
// file written holds no control byte (a tab aside), and a file that held one is first kept
// whole as Settings.ini.damaged. The drive facts and the machine's values read from any file
// stay within their limits.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <strings.h>

#include "platform/os/DriveFacts.h"
#include "platform/os/DriveMap.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/Settings.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

const char kProbeKey[] = "Fuzz\\Probe";

struct READING {
  bool isString;
  std::string text;
  bool isNumber;
  u32 number;
  bool operator==(const READING&) const = default;
};

READING Read(const std::string& key, const std::string& name) {
  READING r{};
  r.isString = OsSettingsGetString(key, name, &r.text);
  r.isNumber = OsSettingsGetNumber(key, name, &r.number);
  return r;
}

// The key paths and value names the file mentions, found with a reading of its own.
std::vector<std::pair<std::string, std::string>> Mentioned(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> found;
  std::string key;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line) && found.size() < 64) {
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      key = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t equals = line.find('=');
    if (equals != std::string::npos) found.emplace_back(key, line.substr(0, equals));
  }
  return found;
}

// Line breaks end lines and a carriage return before one belongs to the line end, so
// neither counts.
bool HasControlByte(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    const bool lineEnd = byte == '\n' || (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ||
                         (byte == '\r' && i + 1 == text.size());
    if (((byte < 0x20 && byte != '\t') || byte == 0x7F) && !lineEnd) return true;
  }
  return false;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = FuzzScratchFolder() + "/settings";
  static const bool made = [] {
    std::filesystem::create_directories(root);
    OsSetPlatformRoot(root);
    return true;
  }();
  (void)made;

  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string file = root + "/Settings.ini";
  std::filesystem::remove(file + ".damaged");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }
  const auto mentioned = Mentioned(text);
  std::vector<READING> before;
  for (const auto& [key, name] : mentioned) {
    const READING r = Read(key, name);
    FUZZ_CHECK(!(r.isString && r.isNumber));
    if (r.isString) FUZZ_CHECK(r.text.find_first_of("\r\n") == std::string::npos);
    before.push_back(r);
  }

  // What the programs take from the file, told or not, stays within its limits.
  OsApplyPlatformSettings();
  FUZZ_CHECK(std::isalpha(static_cast<unsigned char>(OsGetSystemDrive())) &&
             std::isalpha(static_cast<unsigned char>(OsGetCdromDrive())));
  u32 cards = 0;
  std::string problem;
  FUZZ_CHECK(OsReadSimulatedCards(&cards, &problem) ? cards <= SETTING_SIMULATED_CARDS.highest : !problem.empty());
  const u32 maker = OsReadNumberSetting(SETTING_MIDI_MANUFACTURER_ID);
  FUZZ_CHECK(maker >= SETTING_MIDI_MANUFACTURER_ID.lowest && maker <= SETTING_MIDI_MANUFACTURER_ID.highest);
  std::string drive;
  if (OsReadWriteableDrive(&drive)) FUZZ_CHECK(drive.size() <= ORVEX_DRIVE_TEXT_MAX);

  // Storing another value writes the whole file back (a value that differs from the one
  // the file may hold already, so that it is written).
  std::string probe;
  const std::string stored = OsSettingsGetString(kProbeKey, "Written", &probe) && probe == "value" ? "other" : "value";
  FUZZ_CHECK(OsSettingsSetString(kProbeKey, "Written", stored));
  FUZZ_CHECK(OsSettingsGetString(kProbeKey, "Written", &probe) && probe == stored);
  for (size_t i = 0; i < mentioned.size(); ++i) {
    const auto& [key, name] = mentioned[i];
    if (strcasecmp(key.c_str(), kProbeKey) == 0) continue;
    FUZZ_CHECK(Read(key, name) == before[i]);
  }
  const std::string written = ReadWhole(file);
  FUZZ_CHECK(!HasControlByte(written));
  if (HasControlByte(text)) FUZZ_CHECK(ReadWhole(file + ".damaged") == text);
  return 0;
}
