#pragma once
// Creates a folder and the folders above it (a Windows path with a drive).
#include "platform/os/Files.h"

#include <cstddef>
#include <string>

// False when the folder is not there afterwards.
inline bool CreateFolderChain(const std::string& path) {
  for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
    OsCreateFolder(path.substr(0, at));
  return OsCreateFolder(path);
}
