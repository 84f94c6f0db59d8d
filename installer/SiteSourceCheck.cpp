#include "installer/SiteSourceCheck.h"

#include "platform/cmdshell/ShellSourceWalk.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Files.h"
#include "platform/os/Modules.h"

#include <cerrno>
#include <string>
#include <vector>

namespace {

std::string WithReason(const std::string& text, const std::string& path, u32 error) {
  return text + " " + path + ": " + OsErrorText(error);
}

std::string CantRead(const std::string& path) { return WithReason("Can't read", path, OsGetLastError()); }

bool Readable(const std::string& path) {
  void* file = OsOpenFile(path, OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting);
  if (file == nullptr) return false;
  OsCloseHandle(file);
  return true;
}

// The check's side of the copy's own walk: each file opened for reading, as the copy opens
// it, and counted; the first that cannot be read ends the walk.
class cReadVisitor : public iShellSourceVisitor {
 public:
  bool Folder(const std::string&) override { return true; }
  bool File(const std::string& from, const std::string&) override {
    if (!Readable(from)) {
      problem = CantRead(from);
      return false;
    }
    ++files;
    return true;
  }
  u32 files = 0;
  std::string problem;
};

// What the copy's walk stops at, told as the install tells its checks.
std::string WalkProblem(const SHELL_WALK_STOP& stop) {
  switch (stop.fault) {
    case SHELL_WALK_FAULT::READ: return WithReason("Can't read", stop.path, stop.error);
    case SHELL_WALK_FAULT::CYCLE:
    case SHELL_WALK_FAULT::NAME_TOO_LONG: return WithReason("Can't copy", stop.path, stop.error);
    case SHELL_WALK_FAULT::NONE: break;
  }
  return "";
}

bool IsFolderNeed(SITE_SOURCE_NEED need) {
  return need == SITE_SOURCE_NEED::USER_DATA || need == SITE_SOURCE_NEED::FOLDER_WITH_FILES ||
         need == SITE_SOURCE_NEED::MODULE_FOLDER;
}

// A file's problem: one that cannot be read, one of no bytes, a program whose copy its
// owner could not run (the boot console would fail to start it), a firmware image too
// short for the header its readers take whole.
std::string FileProblem(const SITE_SOURCE& source) {
  u32 size = 0;
  if (!Readable(source.path) || !OsGetFileSizeByPath(source.path, &size)) return CantRead(source.path);
  if (size == 0) return source.path + " is empty";
  if (source.need == SITE_SOURCE_NEED::PROGRAM) {
    bool canBeRun = false;
    if (!OsCopyCanBeRun(source.path, &canBeRun)) return CantRead(source.path);
    if (!canBeRun) return source.path + " cannot be run: no execute permission for its owner";
  }
  if (source.need == SITE_SOURCE_NEED::FIRMWARE_IMAGE && size < SITE_FIRMWARE_HEADER_SIZE) {
    return source.path + " is shorter than a firmware image header (" + std::to_string(SITE_FIRMWARE_HEADER_SIZE) +
           " bytes)";
  }
  return "";
}

// The algorithm folder's problem: no module in it, as the core lists them (a module's name
// matches the pattern in any case; a file of no bytes loads nothing).
std::string ModuleFolderProblem(const SITE_SOURCE& source) {
  std::vector<OsFolderEntry> entries;
  if (!OsListFolderEntries(source.path, OS_MODULE_PATTERN, &entries)) return CantRead(source.path);
  for (const OsFolderEntry& entry : entries) {
    u32 size = 0;
    const std::string path = source.path + "\\" + entry.name;
    if (entry.kind == OsEntryKind::File && OsGetFileSizeByPath(path, &size) && size > 0) return "";
  }
  return source.path + " holds no algorithm module";
}

}  // namespace

bool SiteUserDataMissing(const SITE_SOURCE& source) {
  OsFolderEntry entry;
  return source.need == SITE_SOURCE_NEED::USER_DATA && !OsGetFolderEntry(source.path, &entry) &&
         OsGetLastError() == ENOENT;
}

std::string SiteSourceProblem(const SITE_SOURCE& source) {
  if (SiteUserDataMissing(source)) return "";
  const bool folder = IsFolderNeed(source.need);
  OsFolderEntry entry;
  if (!OsGetFolderEntry(source.path, &entry)) {
    const u32 error = OsGetLastError();
    const bool missing = error == ENOENT || error == ENOTDIR || error == ENODEV || error == ENOMEDIUM;
    return missing ? "Can't find " + source.path : CantRead(source.path);
  }
  if (entry.kind != (folder ? OsEntryKind::Folder : OsEntryKind::File)) return "Can't find " + source.path;
  if (!folder) return FileProblem(source);
  if (source.need == SITE_SOURCE_NEED::MODULE_FOLDER) return ModuleFolderProblem(source);
  // The batch file's own xcopy: "xcopy /E/Q SOURCE\*.* TARGET".
  cReadVisitor visitor;
  SHELL_WALK_STOP stop;
  if (!ShellWalkSource(source.path, "*.*", source.target, true, &visitor, &stop)) {
    return visitor.problem.empty() ? WalkProblem(stop) : visitor.problem;
  }
  if (source.need == SITE_SOURCE_NEED::FOLDER_WITH_FILES && visitor.files == 0) return source.path + " is empty";
  return "";
}
