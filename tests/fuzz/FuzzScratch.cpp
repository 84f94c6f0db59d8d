/*
 * Makes one private scratch folder for the process, under /dev/shm when that is a writable folder
 * and under the system temp folder otherwise, and removes it with all its contents when the
 * process exits.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/fuzz/FuzzCheck.h"

namespace {

std::string MakeFolder() {
  std::string base = std::filesystem::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0
                         ? "/dev/shm"
                         : std::filesystem::temp_directory_path().string();
  std::string pattern = base + "/orvex-fuzz-XXXXXX";
  // mkdtemp fills in the six X characters in place and creates the folder; if it fails, the
  // process aborts.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(FuzzScratchFolder(), ignored);
}

}  // namespace

const std::string& FuzzScratchFolder() {
  static const std::string folder = [] {
    std::string made = MakeFolder();
    return made;
  }();
  static const bool removal = std::atexit(RemoveFolder) == 0;
  (void)removal;
  return folder;
}
