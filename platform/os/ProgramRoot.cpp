#include "platform/os/ProgramRoot.h"

#include "platform/os/DriveMap.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

std::string DefaultHostRoot() {
  if (const char* root = std::getenv(ORVEX_ROOT_VARIABLE); root != nullptr && root[0] != '\0')
    return root;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
    return std::string(data) + "/orvex";
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    return std::string(home) + "/.local/share/orvex";
  return "orvex-root";
}

bool TakeRootArgument(int* argc, char** argv, std::string* root, std::string* error) {
  *root = DefaultHostRoot();
  for (int i = 1; i < *argc; ++i) {
    if (std::strcmp(argv[i], "--root") != 0) continue;
    if (i + 1 >= *argc || argv[i + 1][0] == '\0') {
      *error = "--root takes a folder";
      return false;
    }
    *root = argv[i + 1];
    for (int j = i; j + 2 < *argc; ++j) argv[j] = argv[j + 2];
    *argc -= 2;
    argv[*argc] = nullptr;
    return true;
  }
  return true;
}

bool CreateRootFolder(const std::string& root, std::string* error) {
  std::error_code code;
  std::filesystem::create_directories(root, code);
  if (!code) return true;
  *error = "cannot create the root folder " + root + ": " + code.message();
  return false;
}

bool CreateFixedDriveFolders(std::string* error) {
  for (char drive : {'C', 'D', 'E', OsGetSystemDrive(), 'F'}) {
    std::error_code code;
    std::filesystem::create_directories(OsDriveFolder(drive), code);
    if (code) {
      *error = "cannot create the drive folders in " + OsGetPlatformRoot() + ": " + code.message();
      return false;
    }
  }
  return true;
}
