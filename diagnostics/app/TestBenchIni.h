#pragma once
// TestBench.ini: the console's settings file, "key=value" lines under "[GlobalSettings]".
// Texts are stored as they are; a number is stored as its 4 little-endian bytes in
// upper-case hex pairs followed by their byte sum modulo 256 ("0100000001" for 1,
// "FFFFFFFFFC" for -1). A value of the wrong length, digits or sum reads as the default.
#include "platform/os/Types.h"

#include <string>
#include <vector>

std::string EncodeIniNumber(s32 value);
bool DecodeIniNumber(const std::string& text, s32* value);

class cTestBenchIni {
 public:
  explicit cTestBenchIni(std::string path) : mPath(std::move(path)) {}

  std::string GetString(const std::string& key, const std::string& fallback) const;
  s32 GetNumber(const std::string& key, s32 fallback) const;
  // Rewrite the key's line in place (or add it to the section); false when the file
  // cannot be written.
  bool SetString(const std::string& key, const std::string& value);
  bool SetNumber(const std::string& key, s32 value) { return SetString(key, EncodeIniNumber(value)); }

 private:
  bool Find(const std::string& key, std::string* value) const;
  std::vector<std::string> ReadLines() const;

  std::string mPath;
};
