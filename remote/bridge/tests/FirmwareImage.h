#pragma once
// The remote's firmware image where an installation keeps it below a platform root
// (D/Orvex/Vexil2/Vexil2.rom): a header of size bytes with the version (major, minor,
// letter) at bytes 8 to 10. lowerCase spells the file name in lower case.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/Types.h"

inline void WriteFirmwareImage(const std::string& root, u8 major, u8 minor, u8 letter,
                               std::size_t size = 64, bool lowerCase = false) {
  const std::string folder = root + "/D/Orvex/Vexil2";
  std::filesystem::create_directories(folder);
  std::vector<char> header(size, 0);
  const u8 version[] = {major, minor, letter};
  for (std::size_t i = 0; i < 3 && 8 + i < size; ++i) header[8 + i] = static_cast<char>(version[i]);
  std::ofstream(folder + (lowerCase ? "/vexil2.rom" : "/Vexil2.rom"), std::ios::binary)
      .write(header.data(), static_cast<std::streamsize>(size));
}
