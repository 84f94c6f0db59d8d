/*
 * Builds the shell's backslash paths, tells real folders from links and other volumes, decides
 * whether one folder lies inside another by comparing resolved host paths, and words system
 * errors. cShellWalk keeps a stack of the device and node of each folder a walk is in, so Enter
 * and Leave must be called in pairs around each descent. ShellReadError and ShellWriteError read
 * the last error, so they must run right after the failing call.
 */
#include "platform/cmdshell/ShellPaths.h"

#include "platform/os/ErrorText.h"
#include "platform/os/FilePlace.h"
#include "platform/os/Handles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

std::string ShellJoin(const std::string& folder, const std::string& name) {
  // An empty folder gives "\name"; "D:\" with "a" gives "D:\a", and "D:\Src" with "a" gives
  // "D:\Src\a".
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
  return folder + "\\" + name;
}

bool IsRealFolder(const OsFolderEntry& entry) { return !entry.link && entry.kind == OsEntryKind::Folder; }

bool IsOtherVolume(const OsFolderEntry& entry, u64 device) { return IsRealFolder(entry) && entry.device != device; }

namespace {

// A folder's host path with every link resolved; empty when it cannot be found.
std::string ResolvedFolder(const std::string& path) {
  OS_FILE_PLACE place;
  if (!OsFindFilePlace(path, &place) || !place.exists) return "";
  if (place.name.empty()) return place.folder;
  // A file in the host root is "/name", not "//name".
  return place.folder == "/" ? "/" + place.name : place.folder + "/" + place.name;
}

}  // namespace

bool ShellFolderWithin(const std::string& inner, const std::string& outer) {
  // A folder not there yet lies where the nearest folder above it that is there lies.
  std::string in = ResolvedFolder(inner);
  // Climbs one component at a time until something resolves: "D:\New\Deep" tries "D:\New", then
  // "D:" is tried as "D:\" so the drive root can resolve. A trailing separator or no separator
  // ends the climb with nothing found.
  for (std::string above = inner; in.empty();) {
    const size_t cut = above.find_last_of("\\/");
    if (cut == std::string::npos || cut + 1 >= above.size()) break;
    above.erase(cut);
    in = ResolvedFolder(above.size() == 2 && above[1] == ':' ? above + "\\" : above);
  }
  const std::string out = ResolvedFolder(outer);
  if (in.empty() || out.empty()) return false;
  // The "/" appended to out keeps "/a/bc" from counting as inside "/a/b"; the host root contains
  // every path.
  return in == out || out == "/" || in.rfind(out + "/", 0) == 0;
}

cShellWalk::cShellWalk(const OsFolderEntry& top) : mFolders{{top.device, top.node}} {}

bool cShellWalk::Enter(const OsFolderEntry& folder) {
  const std::pair<u64, u64> identity{folder.device, folder.node};
  // A linear search over the folders from the top down to the current one.
  if (std::find(mFolders.begin(), mFolders.end(), identity) != mFolders.end()) return false;
  mFolders.push_back(identity);
  return true;
}

// Undoes the last successful Enter; calling it without one empties the stack wrongly.
void cShellWalk::Leave() { mFolders.pop_back(); }

std::string ShellErrorText(u32 error) {
  switch (error) {
    case ENOENT: return "The system cannot find the file specified.";
    case ENOTDIR: return "The system cannot find the path specified.";
    case EACCES:
    case EPERM: return "Access is denied.";
    case EROFS: return "The media is write protected.";
    case ENODEV:
    case ENOMEDIUM: return "The device is not ready.";
    case EINVAL: return "The filename, directory name, or volume label syntax is incorrect.";
    case EBUSY: return "The process cannot access the file because it is being used by another process.";
    case ENOSPC:
    case EDQUOT: return "There is not enough space on the disk.";
    case EEXIST: return "Cannot create a file when that file already exists.";
    case ENOTEMPTY: return "The directory is not empty.";
    case ENAMETOOLONG: return "The filename or extension is too long.";
    case ELOOP: return "The name of the file cannot be resolved by the system.";
    case EIO: return "The request could not be performed because of an I/O device error.";
    case EFBIG: return "The file size exceeds the limit allowed and cannot be saved.";
    default: break;
  }
  // Falls back to the system's text with a full stop, its first letter upper-cased.
  std::string text = OsErrorText(error) + ".";
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

std::string ShellReadError(const std::string& path) {
  // The last error is read here, so no call may come between the failure and this one.
  return "Cannot read " + path + ": " + ShellErrorText(OsGetLastError());
}

std::string ShellWriteError(const std::string& path) {
  return "Cannot write to " + path + ": " + ShellErrorText(OsGetLastError());
}
