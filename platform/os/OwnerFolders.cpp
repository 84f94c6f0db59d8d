/*
 * Creates a folder and any missing folders above it. It walks up from the normalised absolute path
 * to the first existing folder, then makes the missing ones from the top down with mode 0755.
 * Failures come back through *error rather than as exceptions.
 */
#include "platform/os/OwnerFolders.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

bool OsCreateOwnerFolders(const std::string& hostPath, std::error_code* error) {
  error->clear();
  // The missing folders, the deepest first.
  std::vector<std::filesystem::path> missing;
  for (std::filesystem::path folder = std::filesystem::absolute(hostPath, *error).lexically_normal();
       !*error && !folder.empty(); folder = folder.parent_path()) {
    // An error from this test is cleared on the next line, so a folder that cannot be examined is
    // counted as missing and mkdir decides.
    if (std::filesystem::is_directory(folder, *error) || folder == folder.root_path()) break;
    error->clear();
    missing.push_back(folder);
  }
  if (*error) return false;
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
    // EEXIST passes, so a folder made in the meantime is not a failure.
    if (mkdir(folder->c_str(), 0755) != 0 && errno != EEXIST) {
      *error = std::error_code(errno, std::generic_category());
      return false;
    }
  }
  // This catches a path that exists but is not a folder: mkdir gave EEXIST for it, so it is
  // reported here as not_a_directory.
  if (std::filesystem::is_directory(hostPath, *error)) return true;
  if (!*error) *error = std::make_error_code(std::errc::not_a_directory);
  return false;
}
