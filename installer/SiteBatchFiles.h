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

// What the batch files copy in place of a target (most of which they remove first), and
// what the new system needs of the release to start at all: the install checks that each
// is there, whole and readable, before any batch file runs, so a missing, hollow or
// unreadable one never costs what it would have replaced.
enum class SITE_SOURCE_NEED : u32 {
  USER_DATA,          // the running system's user data: a folder, empty or missing (none was
                      // made yet, or the boot console's erase removed it): nothing to carry over
  FOLDER_WITH_FILES,  // a folder with at least one file in it or below
  FILE,               // a file that is not empty
  PROGRAM,            // a file that is not empty and that its copy's owner may run: a
                      // program the new system starts (the copy keeps its execute bits)
  FIRMWARE_IMAGE,     // a file that holds at least a firmware image's header
  MODULE_FOLDER,      // a folder with at least one module (*.so) in it that is not empty
};
// The header at the start of the remote's firmware image: the boot console and the host
// both read it whole before they start anything.
constexpr u32 SITE_FIRMWARE_HEADER_SIZE = 64;
struct SITE_SOURCE {
  std::string path;  // "G:\Orvex", "F:\Orvex\DriveD\UserPresets", ...
  SITE_SOURCE_NEED need;
  std::string target;  // the folder a batch file's xcopy copies it into; empty for a file
};

// The folders the batch files remove and fill again ("T:\Orvex", ...).
std::vector<std::string> SiteBatchTargets(const INSTALL_PLACES& places);
// The folder whose settings files (*.ini) the clean-up deletes.
constexpr const char* SITE_CLEANED_FOLDER = "F:\\Orvex\\Diags";
std::vector<SITE_SOURCE> SiteBatchSources(const INSTALL_PLACES& places);

// The release's boot configuration ("K:\DriveT\boot.ini") and where the install puts it.
std::string SiteReleaseBootIni(const INSTALL_PLACES& places);
constexpr const char* SITE_BOOT_INI = "C:\\boot.ini";
