#include "installer/SiteSourceCheck.h"

#include "platform/os/ErrorText.h"
#include "platform/os/Files.h"

#include <cerrno>
#include <vector>

namespace {

std::string CantRead(const std::string& path) { return "Can't read " + path + ": " + OsErrorText(OsGetLastError()); }

bool Readable(const std::string& path) {
  void* file = OsOpenFile(path, OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting);
  if (file == nullptr) return false;
  OsCloseHandle(file);
  return true;
}

// Every folder of the tree can be listed and every file in it opened for reading, as the
// copy will need; *files counts the files. A link to a folder is listed, not entered (the
// copy, which follows it, guards against a loop). False with *problem at the first that
// cannot.
bool ReadableTree(const std::string& path, u32* files, std::string* problem) {
  std::vector<OsFolderEntry> entries;
  if (!OsListFolderEntries(path, "*", &entries)) {
    *problem = CantRead(path);
    return false;
  }
  for (const OsFolderEntry& entry : entries) {
    const std::string inner = path + "\\" + entry.name;
    std::vector<OsFolderEntry> linked;
    if (entry.kind != OsEntryKind::Folder) {
      if (!Readable(inner)) *problem = CantRead(inner);
      ++*files;
    } else if (entry.link ? !OsListFolderEntries(inner, "*", &linked) : !ReadableTree(inner, files, problem)) {
      if (problem->empty()) *problem = CantRead(inner);
    }
    if (!problem->empty()) return false;
  }
  return true;
}

}  // namespace

std::string SiteSourceProblem(const SITE_SOURCE& source) {
  const bool folder = source.need != SITE_SOURCE_NEED::FILE;
  OsFolderEntry entry;
  if (!OsGetFolderEntry(source.path, &entry)) {
    const u32 error = OsGetLastError();
    const bool missing = error == ENOENT || error == ENOTDIR || error == ENODEV || error == ENOMEDIUM;
    return missing ? "Can't find " + source.path : CantRead(source.path);
  }
  if (entry.kind != (folder ? OsEntryKind::Folder : OsEntryKind::File)) return "Can't find " + source.path;
  if (!folder) {
    u32 size = 0;
    if (!Readable(source.path) || !OsGetFileSizeByPath(source.path, &size)) return CantRead(source.path);
    return size == 0 ? source.path + " is empty" : "";
  }
  u32 files = 0;
  std::string problem;
  if (!ReadableTree(source.path, &files, &problem)) return problem;
  if (source.need == SITE_SOURCE_NEED::FOLDER_WITH_FILES && files == 0) return source.path + " is empty";
  return "";
}
