#pragma once
// The five batch files the installer writes to C:\ and runs through the command
// interpreter, as texts (every line ends in CR LF).
#include "platform/os/Types.h"

#include <string>
#include <vector>

struct INSTALL_PLACES {
  char system;       // S: the running system's drive letter
  char target;       // T: the drive being installed
  char source;       // K: the install disc's drive
  bool development;  // C:\Devel.txt exists
};

constexpr u32 SITE_BATCH_FILE_COUNT = 5;

// The path of batch file number 1 to 5 ("C:\Temp1.bat").
std::string SiteBatchFilePath(u32 number);
// The text of batch file number 1 to 5 for these places.
std::string SiteBatchFileText(u32 number, const INSTALL_PLACES& places);

// What the batch files copy in place of a target (most of which they remove first): the
// install checks that each is there before any batch file runs, so a missing one never
// costs what it would have replaced.
struct SITE_SOURCE {
  std::string path;  // "G:\Orvex", "F:\Orvex\DriveD\UserPresets", ...
  bool folder;       // a folder; else a file
  bool mayBeEmpty;   // the user's data may be none; a release folder must hold something
};
std::vector<SITE_SOURCE> SiteBatchSources(const INSTALL_PLACES& places);
