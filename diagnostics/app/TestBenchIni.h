#pragma once
// TestBench.ini: the console's settings file, "key=value" lines under "[GlobalSettings]".
// Texts are stored as they are; a number is stored as its 4 little-endian bytes in
// upper-case hex pairs followed by their byte sum modulo 256 ("0100000001" for 1,
// "FFFFFFFFFC" for -1). A value of the wrong length, digits or sum reads as the default.
#include "platform/os/Types.h"

#include <string>
#include <utility>
#include <vector>

std::string EncodeIniNumber(s32 value);
bool DecodeIniNumber(const std::string& text, s32* value);

class cTestBenchIni {
 public:
  using VALUES = std::vector<std::pair<std::string, std::string>>;

  explicit cTestBenchIni(std::string path) : mPath(std::move(path)) {}

  // A file that is there but cannot be read gives the fallbacks.
  std::string GetString(const std::string& key, const std::string& fallback) const;
  s32 GetNumber(const std::string& key, s32 fallback) const;
  // Rewrites each key's line in place (or adds it to the section), all in one write of the
  // whole file; every other line stays. False with the last error set when the file is there
  // but cannot be read (it is then left as it was, never replaced by what could be read) or
  // cannot be written, and EFBIG when it would grow past the 1 MiB that is read (left as it was).
  bool SetValues(const VALUES& values);
  bool SetString(const std::string& key, const std::string& value) { return SetValues({{key, value}}); }
  bool SetNumber(const std::string& key, s32 value) { return SetString(key, EncodeIniNumber(value)); }
  // False with the last error set when the file is there but cannot be read (a missing file
  // reads as empty).
  bool Readable() const;

 private:
  bool Find(const std::string& key, std::string* value) const;
  bool ReadLines(std::vector<std::string>* lines) const;

  std::string mPath;
};
