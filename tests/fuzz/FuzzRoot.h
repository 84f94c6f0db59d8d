#pragma once
// A platform root of the fuzz target's own inside its scratch folder, with the drive folders
// it needs; made once, at the first input.
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/os/DriveMap.h"
#include "tests/fuzz/FuzzCheck.h"

inline std::string MakeFuzzPlatformRoot(const std::string& name, std::initializer_list<const char*> folders) {
  const std::string root = FuzzScratchFolder() + "/" + name;
  for (const char* folder : folders) std::filesystem::create_directories(root + "/" + folder);
  OsSetPlatformRoot(root);
  return root;
}
