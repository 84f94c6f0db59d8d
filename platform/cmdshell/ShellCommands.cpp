#include "platform/cmdshell/ShellCommands.h"

#include "platform/cmdshell/ShellFileCopy.h"
#include "platform/cmdshell/ShellPaths.h"
#include "platform/cmdshell/ShellSourceWalk.h"
#include "platform/os/FilePlace.h"
#include "platform/os/Files.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <strings.h>

namespace {

constexpr const char* kNewLine = "\r\n";

void Error(const SHELL_OUTPUT& output, const std::string& text) { output.err(text + kNewLine); }
void Out(const SHELL_OUTPUT& output, const std::string& text) { output.out(text + kNewLine); }

// Only drive paths: "X:", "X:\..." or "X:/...". A host path would leave the drive map.
bool IsDrivePath(const std::string& path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
         (path.size() == 2 || path[2] == '\\' || path[2] == '/');
}

bool CheckPath(const std::string& path, const SHELL_OUTPUT& output) {
  if (IsDrivePath(path) && path.find("..") == std::string::npos) return true;
  Error(output, ShellErrorText(EINVAL));
  return false;
}

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// "X:\a\*.ini" -> folder "X:\a", pattern "*.ini"; a folder alone -> pattern "*"; a file
// -> its folder and its name. A named link is taken for the folder it leads to only by a
// command that only reads (followLink), never by one that changes what it finds.
void SplitPattern(const std::string& path, bool followLink, std::string* folder, std::string* pattern) {
  if (path.size() == 2) {
    *folder = path + "\\";
    *pattern = "*";
    return;
  }
  const size_t cut = path.find_last_of("\\/");
  const std::string last = path.substr(cut + 1);
  OsFolderEntry named;
  if (!HasWildcard(last) && (last.empty() || (OsGetFolderEntry(path, &named) && named.kind == OsEntryKind::Folder && (followLink || !named.link)))) {
    *folder = path;
    *pattern = "*";
    return;
  }
  *folder = cut <= 2 ? path.substr(0, 3) : path.substr(0, cut);
  *pattern = last;
}

bool CreateFolders(const std::string& path) {
  for (size_t at = 3; at <= path.size(); ++at) {
    if (at == path.size() || path[at] == '\\' || path[at] == '/') {
      if (!OsCreateFolder(path.substr(0, at))) return false;
    }
  }
  return true;
}

void ReportCopyFault(COPY_FAULT fault, const std::string& from, const std::string& to, const SHELL_OUTPUT& output) {
  if (fault == COPY_FAULT::SOURCE) Error(output, ShellReadError(from));
  if (fault == COPY_FAULT::TARGET) Error(output, ShellWriteError(to));
  if (fault == COPY_FAULT::TEMPORARY) Error(output, ShellWriteError(ShellTemporaryPath(to)));
}

// True when the copy may write into the target's sub-folder at path: not there yet (it is
// made a real folder), or a real folder on the target's volume (device). A link there is
// never written through and another volume mounted there is left as it is: said, false.
bool TargetFolderTakesCopy(const std::string& path, u64 device, const SHELL_OUTPUT& output) {
  OsFolderEntry entry;
  if (!OsGetFolderEntry(path, &entry)) return true;  // made below, or its failure said there
  if (entry.link) {
    Error(output, "Cannot write to " + path + ": " + kShellLinkedFolderText);
    return false;
  }
  if (IsOtherVolume(entry, device)) {
    Error(output, "Cannot write to " + path + ": " + kShellOtherVolumeText);
    return false;
  }
  return true;
}

// xcopy's side of its source walk: makes each folder of the target and copies each file,
// ending at the first that cannot be made or copied. Below the target named (top) it
// writes only into real folders on the target's volume (device).
class cCopyVisitor : public iShellSourceVisitor {
 public:
  cCopyVisitor(const std::string& top, u64 device, COPY_READ_ONLY readOnly, const SHELL_OUTPUT& output)
      : mTop(top), mDevice(device), mReadOnly(readOnly), mOutput(output) {}
  bool Folder(const std::string& target) override {
    if (target != mTop && !TargetFolderTakesCopy(target, mDevice, mOutput)) return false;
    if (CreateFolders(target)) return true;
    Error(mOutput, ShellWriteError(target));
    return false;
  }
  bool File(const std::string& from, const std::string& to) override {
    const COPY_FAULT fault = ShellReplaceFile(from, to, mReadOnly);
    if (fault != COPY_FAULT::NONE) {
      ReportCopyFault(fault, from, to, mOutput);
      return false;
    }
    ++copied;
    return true;
  }
  u32 copied = 0;

 private:
  const std::string& mTop;
  u64 mDevice;
  COPY_READ_ONLY mReadOnly;
  const SHELL_OUTPUT& mOutput;
};

// Copies the matching files of a folder (and with recurse every sub-folder, empty ones
// too) into target, a real folder on the volume device; false at the first file or folder
// that cannot be copied, and at whatever ends the source walk (ShellSourceWalk.h).
bool CopyTree(const std::string& source, const std::string& pattern, const std::string& target, u64 device,
              bool recurse, COPY_READ_ONLY readOnly, u32* copied, const SHELL_OUTPUT& output) {
  cCopyVisitor visitor(target, device, readOnly, output);
  SHELL_WALK_STOP stop;
  const bool done = ShellWalkSource(source, pattern, target, recurse, &visitor, &stop);
  *copied = visitor.copied;
  OsSetLastError(stop.error);
  if (stop.fault == SHELL_WALK_FAULT::READ) Error(output, ShellReadError(stop.path));
  if (stop.fault == SHELL_WALK_FAULT::CYCLE) Error(output, "Cannot perform a cyclic copy - " + stop.path);
  if (stop.fault == SHELL_WALK_FAULT::NAME_TOO_LONG) Error(output, ShellWriteError(stop.target));
  return done;
}

// Removes a folder and everything in it, read-only files included, as the original's
// rmdir /S does. A link in it is removed itself, never what it leads to, so nothing outside
// the folder is touched; a volume mounted inside it (a folder on another device than the
// folder named) is left whole and said.
bool RemoveTree(const std::string& folder, u64 device, const SHELL_OUTPUT& output) {
  std::vector<OsFolderEntry> entries;
  if (!OsListFolderEntries(folder, "*", &entries)) {
    Error(output, folder + " - " + ShellErrorText(OsGetLastError()));
    return false;
  }
  bool all = true;
  for (const OsFolderEntry& entry : entries) {
    const std::string path = ShellJoin(folder, entry.name);
    if (IsOtherVolume(entry, device)) {
      Error(output, path + " - " + kShellOtherVolumeText);
      all = false;
    } else if (IsRealFolder(entry)) {
      all = RemoveTree(path, device, output) && all;
    } else if (!(entry.link ? OsRemoveLink(path) : OsForceDeleteFile(path))) {
      Error(output, path + " - " + ShellErrorText(OsGetLastError()));
      all = false;
    }
  }
  if (all && !OsRemoveFolder(folder)) {
    Error(output, ShellErrorText(OsGetLastError()));
    all = false;
  }
  return all;
}

// Sets or clears the read-only attribute of the matching files of a folder (and with
// recurse of its sub-folders on the folder's volume, device). Links are left alone: a file
// outside the tree is never changed through one; a volume mounted inside is left and said.
// The files matched; *failed when one could not be changed or a volume was left.
u32 SetReadOnly(const std::string& folder, const std::string& pattern, bool readOnly, bool recurse, u64 device,
                bool* failed, const SHELL_OUTPUT& output) {
  std::vector<OsFolderEntry> entries, folders;
  if (!OsListFolderEntries(folder, pattern, &entries) || (recurse && !OsListFolderEntries(folder, "*", &folders))) {
    Error(output, ShellReadError(folder));
    *failed = true;
    return 0;
  }
  u32 matched = 0;
  for (const OsFolderEntry& entry : entries) {
    if (entry.link || entry.kind != OsEntryKind::File) continue;
    ++matched;
    if (!OsSetFileReadOnly(ShellJoin(folder, entry.name), readOnly)) {
      Error(output, ShellErrorText(OsGetLastError()) + " - " + ShellJoin(folder, entry.name));
      *failed = true;
    }
  }
  for (const OsFolderEntry& entry : folders) {
    const std::string path = ShellJoin(folder, entry.name);
    if (IsOtherVolume(entry, device)) {
      Error(output, path + " - " + kShellOtherVolumeText);
      *failed = true;
    } else if (IsRealFolder(entry)) {
      matched += SetReadOnly(path, pattern, readOnly, true, device, failed, output);
    }
  }
  return matched;
}

void ListFolder(const std::string& folder, bool recurse, const SHELL_OUTPUT& output) {
  std::vector<OsFolderEntry> entries;
  if (!OsListFolderEntries(folder, "*", &entries)) {
    Error(output, ShellReadError(folder));
    return;
  }
  Out(output, " Directory of " + folder);
  Out(output, "");
  u32 files = 0, bytes = 0;
  char line[320];
  for (const OsFolderEntry& entry : entries) {
    if (entry.kind != OsEntryKind::Folder && !entry.link) continue;
    const char* kind = !entry.link ? "<DIR>" : entry.kind == OsEntryKind::Folder ? "<SYMLINKD>" : "<SYMLINK>";
    std::snprintf(line, sizeof line, "%-14s %s", kind, entry.name.c_str());
    Out(output, line);
  }
  for (const OsFolderEntry& entry : entries) {
    if (entry.link || entry.kind == OsEntryKind::Folder) continue;
    u32 size = 0;
    OsGetFileSizeByPath(ShellJoin(folder, entry.name), &size);
    std::snprintf(line, sizeof line, "%14u %s", size, entry.name.c_str());
    Out(output, line);
    ++files;
    bytes += size;
  }
  std::snprintf(line, sizeof line, "%16u File(s) %14u bytes", files, bytes);
  Out(output, line);
  Out(output, "");
  if (!recurse) return;
  for (const OsFolderEntry& entry : entries) {
    if (IsRealFolder(entry)) ListFolder(ShellJoin(folder, entry.name), true, output);
  }
}

bool NeedPaths(const SHELL_ARGUMENTS& arguments, size_t count, const SHELL_OUTPUT& output) {
  if (arguments.paths.size() < count) {
    Error(output, "The syntax of the command is incorrect.");
    return false;
  }
  for (const std::string& path : arguments.paths) {
    if (path != "+r" && path != "-r" && path != "+R" && path != "-R" && !CheckPath(path, output)) return false;
  }
  return true;
}

}  // namespace

SHELL_STATUS ShellMkdir(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output) {
  if (!NeedPaths(arguments, 1, output)) return SHELL_STATUS::FAILED;
  const std::string& path = arguments.paths[0];
  if (OsFolderExists(path) || OsFileExists(path)) {
    Error(output, "A subdirectory or file " + path + " already exists.");
    return SHELL_STATUS::FAILED;
  }
  if (!CreateFolders(path)) {
    Error(output, ShellErrorText(OsGetLastError()));
    return SHELL_STATUS::FAILED;
  }
  return SHELL_STATUS::OK;
}

// A named link that leads to a folder (or nowhere) is removed itself, with or without /S,
// as the real command removes a link or a junction: what it leads to stays as it is.
SHELL_STATUS ShellRmdir(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output) {
  if (!NeedPaths(arguments, 1, output)) return SHELL_STATUS::FAILED;
  const std::string& path = arguments.paths[0];
  OsFolderEntry named;
  if (!OsGetFolderEntry(path, &named)) {
    Error(output, ShellErrorText(OsGetLastError()));
    return SHELL_STATUS::FAILED;
  }
  if (named.kind != OsEntryKind::Folder && !(named.link && named.kind == OsEntryKind::Missing)) {
    Error(output, "The directory name is invalid.");
    return SHELL_STATUS::FAILED;
  }
  bool removed = false;
  if (named.link) {
    removed = OsRemoveLink(path);
  } else if (arguments.switches.count('S') != 0) {
    return RemoveTree(path, named.device, output) ? SHELL_STATUS::OK : SHELL_STATUS::FAILED;
  } else {
    removed = OsRemoveFolder(path);
  }
  if (!removed) {
    Error(output, ShellErrorText(OsGetLastError()));
    return SHELL_STATUS::FAILED;
  }
  return SHELL_STATUS::OK;
}

SHELL_STATUS ShellXcopy(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output) {
  if (!NeedPaths(arguments, 2, output)) return SHELL_STATUS::FAILED;
  std::string folder, pattern;
  SplitPattern(arguments.paths[0], true, &folder, &pattern);
  const bool recurse = arguments.switches.count('E') != 0 || arguments.switches.count('S') != 0;
  // A source that is not there or holds nothing to copy is a failure, as a copy of a
  // missing file is: a batch that removed the target before must not pass for a success.
  // One that cannot be read is a failed copy.
  OsFolderEntry top;
  std::vector<OsFolderEntry> files, folders;
  if (!OsGetFolderEntry(folder, &top) || top.kind != OsEntryKind::Folder) {
    Error(output, "File not found - " + pattern);
    Out(output, "0 File(s) copied");
    return SHELL_STATUS::FAILED;
  }
  if (!OsListFolderEntries(folder, pattern, &files) || !OsListFolderEntries(folder, "*", &folders)) {
    Error(output, ShellReadError(folder));
    Out(output, "0 File(s) copied");
    return SHELL_STATUS::COPY_FAILED;
  }
  bool anything = false;
  for (const OsFolderEntry& entry : files) anything = anything || entry.kind != OsEntryKind::Folder;
  for (const OsFolderEntry& entry : folders) anything = anything || (recurse && entry.kind == OsEntryKind::Folder);
  if (!anything) {
    Error(output, "File not found - " + pattern);
    Out(output, "0 File(s) copied");
    return SHELL_STATUS::FAILED;
  }
  const std::string& target = arguments.paths[1];
  // Never into its own source: a folder copied into itself, or into a folder of its own
  // tree that the walk would then copy again.
  if (ShellFolderWithin(target, folder) && (recurse || ShellFolderWithin(folder, target))) {
    Error(output, recurse ? "Cannot perform a cyclic copy" : "File cannot be copied onto itself");
    Out(output, "0 File(s) copied");
    return SHELL_STATUS::COPY_FAILED;
  }
  // The target named is the folder the user chose (links in its path followed); below it
  // the copy keeps to its volume.
  OsFolderEntry into;
  if (!CreateFolders(target) || !OsGetFolderEntry(target, &into)) {
    Error(output, ShellWriteError(target));
    Out(output, "0 File(s) copied");
    return SHELL_STATUS::COPY_FAILED;
  }
  // Its copies are writable unless /K keeps the source's read-only attribute.
  const COPY_READ_ONLY readOnly = arguments.switches.count('K') != 0 ? COPY_READ_ONLY::CARRIED : COPY_READ_ONLY::DROPPED;
  u32 copied = 0;
  const bool done = CopyTree(folder, pattern, target, into.device, recurse, readOnly, &copied, output);
  Out(output, std::to_string(copied) + " File(s) copied");
  return done ? SHELL_STATUS::OK : SHELL_STATUS::COPY_FAILED;
}

// The copy takes the file a source link leads to; a target that is a link is replaced
// itself (never written through), and only a real folder takes the copy inside it.
SHELL_STATUS ShellCopy(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output) {
  if (!NeedPaths(arguments, 2, output)) return SHELL_STATUS::FAILED;
  const std::string& from = arguments.paths[0];
  std::string to = arguments.paths[1];
  OsFolderEntry source, target;
  if (!OsGetFolderEntry(from, &source) || source.kind == OsEntryKind::Folder ||
      (source.link && source.kind == OsEntryKind::Missing)) {
    Error(output, ShellErrorText(ENOENT));
    Out(output, "        0 file(s) copied.");
    return SHELL_STATUS::FAILED;
  }
  if (OsGetFolderEntry(to, &target) && IsRealFolder(target)) to = ShellJoin(to, from.substr(from.find_last_of("\\/") + 1));
  // A link at the target's name is replaced, never written through; the source itself (by
  // another spelling, or a second name of it) is no target.
  OsFolderEntry toEntry;
  OS_FILE_PLACE fromPlace, toPlace;
  if (OsGetFolderEntry(to, &toEntry) && !toEntry.link && OsFindFilePlace(from, &fromPlace) &&
      OsFindFilePlace(to, &toPlace) && OsIsSameFile(fromPlace, toPlace)) {
    Error(output, "The file cannot be copied onto itself.");
    Out(output, "        0 file(s) copied.");
    return SHELL_STATUS::COPY_FAILED;
  }
  const COPY_FAULT fault = ShellReplaceFile(from, to, COPY_READ_ONLY::CARRIED);
  if (fault != COPY_FAULT::NONE) {
    ReportCopyFault(fault, from, to, output);
    Out(output, "        0 file(s) copied.");
    return SHELL_STATUS::COPY_FAILED;
  }
  Out(output, "        1 file(s) copied.");
  return SHELL_STATUS::OK;
}

SHELL_STATUS ShellAttrib(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output) {
  if (!NeedPaths(arguments, 2, output)) return SHELL_STATUS::FAILED;
  const std::string& change = arguments.paths[0];
  if (strcasecmp(change.c_str(), "+r") != 0 && strcasecmp(change.c_str(), "-r") != 0) {
    Error(output, "Parameter format not correct - " + change);
    return SHELL_STATUS::FAILED;
  }
  std::string folder, pattern;
  SplitPattern(arguments.paths[1], false, &folder, &pattern);
  OsFolderEntry named;
  bool failed = false;
  const u64 device = OsGetFolderEntry(folder, &named) ? named.device : 0;
  if (SetReadOnly(folder, pattern, change[0] == '+', arguments.switches.count('S') != 0, device, &failed, output) == 0) {
    if (!failed) Error(output, "File not found - " + arguments.paths[1]);
    return SHELL_STATUS::FAILED;
  }
  return failed ? SHELL_STATUS::FAILED : SHELL_STATUS::OK;
}

// Deletes the matching files, read-only ones only with /F (else "Access is denied." for
// each); a link among them is deleted itself, never what it leads to, and a link to a
// folder is no file to delete.
SHELL_STATUS ShellDel(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output) {
  const bool force = arguments.switches.count('F') != 0;
  if (!NeedPaths(arguments, 1, output)) return SHELL_STATUS::FAILED;
  std::string folder, pattern;
  SplitPattern(arguments.paths[0], false, &folder, &pattern);
  std::vector<OsFolderEntry> entries;
  if (!OsListFolderEntries(folder, pattern, &entries) && OsGetLastError() != ENOENT) {
    Error(output, ShellReadError(folder));
    return SHELL_STATUS::FAILED;
  }
  SHELL_STATUS status = SHELL_STATUS::OK;
  bool found = false;
  for (const OsFolderEntry& entry : entries) {
    if (entry.kind == OsEntryKind::Folder || (!entry.link && entry.kind != OsEntryKind::File)) continue;
    found = true;
    const std::string path = ShellJoin(folder, entry.name);
    if (!(entry.link ? OsRemoveLink(path) : force ? OsForceDeleteFile(path) : OsDeleteFile(path))) {
      Error(output, path + " - " + ShellErrorText(OsGetLastError()));
      status = SHELL_STATUS::FAILED;
    }
  }
  if (!found) {
    Error(output, "Could Not Find " + arguments.paths[0]);
    return SHELL_STATUS::FAILED;
  }
  return status;
}

SHELL_STATUS ShellDir(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output) {
  if (!NeedPaths(arguments, 1, output)) return SHELL_STATUS::FAILED;
  std::string folder, pattern;
  SplitPattern(arguments.paths[0], true, &folder, &pattern);
  std::vector<OsFolderEntry> entries;
  if (!OsListFolderEntries(folder, "*", &entries)) {
    Error(output, ShellErrorText(OsGetLastError()));
    return SHELL_STATUS::FAILED;
  }
  ListFolder(folder, arguments.switches.count('S') != 0, output);
  return SHELL_STATUS::OK;
}
