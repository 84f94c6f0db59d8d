/*
 * Works out where a Windows path really leads, so that two spellings can be compared as one file.
 * OsFindFilePlace maps the path, then in each pass resolves the folder with realpath and looks at
 * the last name with lstat; a link's target becomes the next path, for up to kLinkHops passes.
 * OsIsSameFile compares two places by device and inode or by folder and name, and
 * OsLeadsToStoredFile builds on both, also scanning the stored file's folder for companion names.
 */
#include "platform/os/FilePlace.h"

#include "platform/os/DriveMap.h"
#include "platform/os/Handles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the system itself follows in one path.
constexpr int kLinkHops = 40;

bool Fail(int error) {
  OsSetLastError(static_cast<u32>(error));
  return false;
}

bool IsFolderPart(const std::string& name) { return name.empty() || name == "." || name == ".."; }

// Adds '/' only when needed, so folder "/" and name "x" give "/x", not "//x".
std::string Joined(const std::string& folder, const std::string& name) {
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A missing place never matches, whatever its zeroed device and inode hold.
bool SameIdentity(const struct stat& info, const OS_FILE_PLACE& place) {
  return place.exists && static_cast<u64>(info.st_dev) == place.device && static_cast<u64>(info.st_ino) == place.inode;
}

// True when a name beside the stored file that begins with its name and a dot is the file
// the place holds (a second name of a temporary or a damaged copy).
bool IsSecondNameOfCompanion(const OS_FILE_PLACE& place, const OS_FILE_PLACE& stored, const std::string& prefix) {
  DIR* listing = opendir(stored.folder.c_str());
  if (listing == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(listing)) {
    struct stat info;
    // lstat compares each candidate as itself, so a link named like a companion is not followed.
    if (strncasecmp(entry->d_name, prefix.c_str(), prefix.size()) == 0 &&
        lstat(Joined(stored.folder, entry->d_name).c_str(), &info) == 0 && SameIdentity(info, place)) {
      found = true;
      break;
    }
  }
  closedir(listing);
  return found;
}

}  // namespace

bool OsFindFilePlace(const std::string& path, OS_FILE_PLACE* place) {
  std::string host;
  if (!OsMapPath(path, &host)) return false;
  char real[PATH_MAX];
  for (int hop = 0; hop < kLinkHops; ++hop) {
    const size_t slash = host.find_last_of('/');
    if (slash == std::string::npos) return Fail(EINVAL);
    const std::string name = host.substr(slash + 1);
    if (IsFolderPart(name)) {
      // A folder named by "." or ".." (a link's target may say so): by its own name.
      if (realpath(host.c_str(), real) == nullptr) return Fail(errno);
      host = real;
      // The root has no folder and name of its own.
      if (host == "/") return Fail(EISDIR);
      continue;
    }
    if (realpath(slash == 0 ? "/" : host.substr(0, slash).c_str(), real) == nullptr) return Fail(errno);
    const std::string folder = real;
    const std::string full = Joined(folder, name);
    struct stat info;
    if (lstat(full.c_str(), &info) != 0) {
      // Only a missing last name is tolerated: the place is returned with exists false, as an open
      // that creates would make it.
      if (errno != ENOENT) return Fail(errno);
      *place = OS_FILE_PLACE{folder, name, false, 0, 0};
      return true;
    }
    if (!S_ISLNK(info.st_mode)) {
      *place = OS_FILE_PLACE{folder, name, true, static_cast<u64>(info.st_dev), static_cast<u64>(info.st_ino)};
      return true;
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlink(full.c_str(), target.data(), target.size());
    // readlink adds no terminator, so the result is cut to the returned length; an empty target
    // fails with EINVAL.
    if (length <= 0) return Fail(length < 0 ? errno : EINVAL);
    target.resize(static_cast<size_t>(length));
    // A relative target is read from the link's own folder, e.g. link /r/C/a pointing at "b/c"
    // continues with /r/C/b/c.
    host = target[0] == '/' ? target : Joined(folder, target);
  }
  return Fail(ELOOP);
}

bool OsIsSameFile(const OS_FILE_PLACE& a, const OS_FILE_PLACE& b) {
  if (a.exists && b.exists && a.device == b.device && a.inode == b.inode) return true;
  // Names compare ignoring case but folders exactly, since both are realpath results.
  return a.folder == b.folder && strcasecmp(a.name.c_str(), b.name.c_str()) == 0;
}

bool OsLeadsToStoredFile(const std::string& path, const std::string& stored) {
  OS_FILE_PLACE place;
  OS_FILE_PLACE file;
  if (!OsFindFilePlace(path, &place) || !OsFindFilePlace(stored, &file)) return false;
  if (OsIsSameFile(place, file)) return true;
  // E.g. stored "save.dat" gives prefix "save.dat.", which also matches "SAVE.DAT.new" beside it.
  const std::string prefix = file.name + ".";
  if (place.folder == file.folder && strncasecmp(place.name.c_str(), prefix.c_str(), prefix.size()) == 0) return true;
  // Only an existing place has an identity to look for among the companions.
  return place.exists && IsSecondNameOfCompanion(place, file, prefix);
}
