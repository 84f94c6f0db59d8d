#include "installer/SiteOverlapCheck.h"

#include "platform/os/FilePlace.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"

#include <cerrno>

namespace {

// Where a folder is on disk: its host path with every link on the way resolved (the part
// not there yet as named), and which folder it is when it is there.
struct FOLDER_PLACE {
  std::string host;
  bool exists = false;
  u64 device = 0, node = 0;
};

std::string Parent(const std::string& path) {
  const size_t cut = path.find_last_of('\\');
  return cut == std::string::npos || cut <= 2 ? path.substr(0, 2) + "\\" : path.substr(0, cut);
}

std::string LastPart(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

bool IsDriveRoot(const std::string& path) { return path.size() <= 3; }

// followLast: a link at the path's last part is taken for what it leads to, as a copy that
// reads it takes it; otherwise it is a name of its folder, as the removal that removes the
// link itself takes it.
bool FindFolderPlace(const std::string& path, bool followLast, FOLDER_PLACE* place) {
  OS_FILE_PLACE found;
  if (followLast || IsDriveRoot(path)) {
    if (OsFindFilePlace(path, &found)) {
      place->host = found.folder == "/" ? "/" + found.name : found.folder + "/" + found.name;
      place->exists = found.exists;
      place->device = found.device;
      place->node = found.inode;
      return true;
    }
    const u32 error = OsGetLastError();
    if ((error != ENOENT && error != ENOTDIR) || IsDriveRoot(path)) return false;
  }
  FOLDER_PLACE parent;
  if (!FindFolderPlace(Parent(path), true, &parent)) return false;
  *place = FOLDER_PLACE{parent.host + "/" + LastPart(path)};
  OsFolderEntry entry;
  if (parent.exists && OsGetFolderEntry(path, &entry) && !entry.link && entry.kind == OsEntryKind::Folder) {
    place->exists = true;
    place->device = entry.device;
    place->node = entry.node;
  }
  return true;
}

bool Same(const FOLDER_PLACE& a, const FOLDER_PLACE& b) {
  return (a.exists && b.exists && a.device == b.device && a.node == b.node) || a.host == b.host;
}

bool Inside(const FOLDER_PLACE& inner, const FOLDER_PLACE& outer) {
  return inner.host.size() > outer.host.size() && inner.host.compare(0, outer.host.size(), outer.host) == 0 &&
         inner.host[outer.host.size()] == '/';
}

// What the install must leave as it is: what it copies from, the running system's
// folders and its user data, and the boot drive (its boot configuration, the install's
// own batch files and results).
std::vector<std::string> KeptFolders(const INSTALL_PLACES& places) {
  std::vector<std::string> kept;
  for (const SITE_SOURCE& source : SiteBatchSources(places)) kept.push_back(source.path);
  const std::string system(1, places.system);
  for (const std::string& folder : {system + ":\\Orvex", system + ":\\WinNT", "F:\\Orvex\\Drive" + system, std::string("C:\\")}) {
    kept.push_back(folder);
  }
  return kept;
}

}  // namespace

std::vector<std::string> SiteOverlapProblems(const INSTALL_PLACES& places) {
  std::vector<std::string> problems;
  const std::vector<std::string> kept = KeptFolders(places);
  // The folders the batch files remove and fill again (a link at the last part is removed
  // itself), then the folder whose files the clean-up deletes ("del F:\Orvex\Diags\*.ini"
  // goes where a link there leads, and takes only the files in it: a kept folder below it
  // loses nothing, the folder itself must be none of them: by a link to C:\ it would take
  // C:\boot.ini).
  struct WRITTEN {
    std::string path;
    bool followLast;
  };
  std::vector<WRITTEN> written;
  for (const std::string& target : SiteBatchTargets(places)) written.push_back({target, false});
  written.push_back({SITE_CLEANED_FOLDER, true});
  for (const WRITTEN& target : written) {
    FOLDER_PLACE place;
    if (!FindFolderPlace(target.path, target.followLast, &place)) continue;  // the batch file's own commands say why
    for (const std::string& other : kept) {
      FOLDER_PLACE keep;
      if (!FindFolderPlace(other, true, &keep)) continue;
      std::string problem;
      if (Same(place, keep)) problem = target.path + " is the same folder as " + other;
      else if (Inside(place, keep)) problem = target.path + " is inside " + other;
      else if (!target.followLast && Inside(keep, place)) problem = other + " is inside " + target.path;
      if (problem.empty()) continue;
      problems.push_back(problem);
      break;
    }
  }
  return problems;
}
