/*
 * Works out the root folder for every program and creates it and the fixed drive folders. The root
 * is ORVEX_ROOT, then $XDG_DATA_HOME, then $HOME, then a relative folder; a --root on the command
 * line overrides them all.
 */
#include "platform/os/ProgramRoot.h"

#include "platform/os/OwnerFolders.h"

#include "platform/os/DriveMap.h"

#include <cstdlib>
#include <filesystem>

std::string DefaultHostRoot() {
  if (const char* root = std::getenv(ORVEX_ROOT_VARIABLE); root != nullptr && root[0] != '\0')
    return root;
  // XDG_DATA_HOME and HOME are used only when they are absolute; for example, HOME=/home/u gives
  // /home/u/.local/share/orvex.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
    return std::string(data) + "/orvex";
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    return std::string(home) + "/.local/share/orvex";
  return "orvex-root";
}

std::string RootOptionHelp() {
  return "  --root DIR        folder of the drive folders and Settings.ini; default: the\n"
         "                    environment variable ORVEX_ROOT, else $XDG_DATA_HOME/orvex,\n"
         "                    else ~/.local/share/orvex\n"
         "                    (here: " +
         DefaultHostRoot() + ")\n";
}

std::string RootFromCommandLine(const PROGRAM_COMMAND_LINE& line) {
  // Value looks from the end, so the last --root given wins.
  return line.Value(ROOT_OPTION.name, DefaultHostRoot());
}

bool CreateRootFolder(const std::string& root, std::string* error) {
  std::error_code code;
  if (OsCreateOwnerFolders(root, &code)) return true;
  *error = "cannot create the root folder " + root + ": " + code.message();
  return false;
}

bool CreateFixedDriveFolders(std::string* error) {
  // The system drive may repeat C, D or E; a folder that already exists passes, so the repeat does
  // no harm.
  for (char drive : {'C', 'D', 'E', OsGetSystemDrive(), 'F'}) {
    std::error_code code;
    if (!OsCreateOwnerFolders(OsDriveFolder(drive), &code)) {
      *error = "cannot create the drive folders in " + OsGetPlatformRoot() + ": " + code.message();
      return false;
    }
  }
  return true;
}
