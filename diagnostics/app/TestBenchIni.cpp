#include "diagnostics/app/TestBenchIni.h"

#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/StoredFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

namespace {

constexpr const char* kSection = "[GlobalSettings]";
// A site's file may hold sections of its own beside the console's; one longer than this is
// no settings file, and is neither read nor replaced.
constexpr u32 kIniSizeLimit = 1024 * 1024;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsSection(const std::string& line) { return !line.empty() && line[0] == '['; }

// Names compared without case over their whole length: a zero byte in a hand-edited line is
// one more character, so "LogFile<NUL>x" is not the key LogFile.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The key of a "key=value" line, or empty.
std::string KeyOf(const std::string& line) {
  const std::size_t equals = line.find('=');
  return equals == std::string::npos ? std::string() : line.substr(0, equals);
}

}  // namespace

std::string EncodeIniNumber(s32 value) {
  const u32 bits = static_cast<u32>(value);
  std::string text;
  u32 sum = 0;
  char pair[3];
  for (int i = 0; i < 4; ++i) {
    const u32 byte = (bits >> (8 * i)) & 0xFF;
    sum += byte;
    std::snprintf(pair, sizeof pair, "%02X", byte);
    text += pair;
  }
  std::snprintf(pair, sizeof pair, "%02X", sum & 0xFF);
  return text + pair;
}

bool DecodeIniNumber(const std::string& text, s32* value) {
  if (text.size() != 10) return false;
  u32 bytes[5];
  for (int i = 0; i < 5; ++i) {
    const int high = HexDigit(text[2 * i]);
    const int low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<u32>(high * 16 + low);
  }
  if (((bytes[0] + bytes[1] + bytes[2] + bytes[3]) & 0xFF) != bytes[4]) return false;
  *value = static_cast<s32>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24);
  return true;
}

bool cTestBenchIni::ReadLines(std::vector<std::string>* lines) const {
  lines->clear();
  std::string text;
  if (!OsReadWholeFile(mPath, kIniSizeLimit, &text)) return OsGetLastError() == ENOENT;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(line);
    start = end + 1;
  }
  return true;
}

bool cTestBenchIni::Readable() const {
  std::vector<std::string> lines;
  return ReadLines(&lines);
}

bool cTestBenchIni::Find(const std::string& key, std::string* value) const {
  bool inSection = false;
  std::vector<std::string> lines;
  ReadLines(&lines);
  for (const std::string& line : lines) {
    if (IsSection(line)) {
      inSection = SameName(line, kSection);
    } else if (inSection && !key.empty() && SameName(KeyOf(line), key)) {
      *value = line.substr(key.size() + 1);
      return true;
    }
  }
  return false;
}

std::string cTestBenchIni::GetString(const std::string& key, const std::string& fallback) const {
  std::string value;
  return Find(key, &value) ? value : fallback;
}

s32 cTestBenchIni::GetNumber(const std::string& key, s32 fallback) const {
  std::string text;
  s32 value = 0;
  return Find(key, &text) && DecodeIniNumber(text, &value) ? value : fallback;
}

namespace {

// Puts "key=value" on the key's line in the section, or after the section's last line that
// holds something (adding the section at the end when there is none).
void PutValue(std::vector<std::string>* lines, const std::string& key, const std::string& value) {
  const std::string entry = key + "=" + value;
  bool inSection = false;
  bool sectionSeen = false;
  std::size_t insertAt = lines->size();
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    if (IsSection(line)) {
      if (inSection) insertAt = i;
      inSection = SameName(line, kSection);
      sectionSeen = sectionSeen || inSection;
      if (inSection) insertAt = i + 1;
    } else if (inSection) {
      if (SameName(KeyOf(line), key)) {
        (*lines)[i] = entry;
        return;
      }
      if (!line.empty()) insertAt = i + 1;
    }
  }
  if (!sectionSeen) {
    lines->push_back(kSection);
    insertAt = lines->size();
  }
  lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
}

}  // namespace

bool cTestBenchIni::SetValues(const VALUES& values) {
  std::vector<std::string> lines;
  // What could not be read is not known: writing what was read would lose it.
  if (!ReadLines(&lines)) return false;
  for (const auto& [key, value] : values) PutValue(&lines, key, value);
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  // A file longer than is read would be refused at every later start: it is not written.
  if (text.size() > kIniSizeLimit) {
    OsSetLastError(EFBIG);
    return false;
  }
  // Replaced whole: a process that dies mid-write leaves the file as it was.
  return OsWriteStoredFile(mPath, text);
}
