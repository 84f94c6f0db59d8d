#include "platform/cmdshell/ShellCommands.h"

#include "platform/os/Files.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <strings.h>

namespace {

constexpr const char* kNewLine = "\r\n";

std::string ErrorText(u32 error) {
  switch (error) {
    case ENOENT: return "The system cannot find the file specified.";
    case EACCES: return "Access is denied.";
    case EROFS: return "The media is write protected.";
    case ENODEV:
    case ENOMEDIUM: return "The device is not ready.";
    case EINVAL: return "The filename, directory name, or volume label syntax is incorrect.";
    case EBUSY: return "The process cannot access the file because it is being used by another process.";
    default: return "The system cannot find the path specified.";
  }
}

void Error(const SHELL_OUTPUT& output, const std::string& text) { output.err(text + kNewLine); }
void Out(const SHELL_OUTPUT& output, const std::string& text) { output.out(text + kNewLine); }

// Only drive paths: "X:", "X:\..." or "X:/...". A host path would leave the drive map.
bool IsDrivePath(const std::string& path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
         (path.size() == 2 || path[2] == '\\' || path[2] == '/');
}

bool CheckPath(const std::string& path, const SHELL_OUTPUT& output) {
  if (IsDrivePath(path) && path.find("..") == std::string::npos) return true;
  Error(output, ErrorText(EINVAL));
  return false;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
  return folder + "\\" + name;
}

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// "X:\a\*.ini" -> folder "X:\a", pattern "*.ini"; a folder alone -> pattern "*"; a file
// -> its folder and its name.
void SplitPattern(const std::string& path, std::string* folder, std::string* pattern) {
  if (path.size() == 2) {
    *folder = path + "\\";
    *pattern = "*";
    return;
  }
  const size_t cut = path.find_last_of("\\/");
  const std::string last = path.substr(cut + 1);
  if (!HasWildcard(last) && (last.empty() || OsFolderExists(path))) {
    *folder = path;
    *pattern = "*";
    return;
  }
  *folder = cut <= 2 ? path.substr(0, 3) : path.substr(0, cut);
  *pattern = last;
}

std::vector<std::string> Entries(const std::string& folder, const std::string& pattern, bool folders) {
  std::vector<std::string> names, kept;
  OsListFolder(folder, pattern, true, &names);
  for (const std::string& name : names) {
    if (OsFolderExists(Join(folder, name)) == folders) kept.push_back(name);
  }
  return kept;
}

bool CreateFolders(const std::string& path) {
  for (size_t at = 3; at <= path.size(); ++at) {
    if (at == path.size() || path[at] == '\\' || path[at] == '/') {
      if (!OsCreateFolder(path.substr(0, at))) return false;
    }
  }
  return true;
}

// Removes a file whatever its attribute (the shell's own temporary files only).
void DiscardFile(const std::string& path) {
  if (!OsFileExists(path)) return;
  OsSetFileAttributesNormal(path);
  OsDeleteFile(path);
}

// A copy over an existing file goes to a temporary file beside it first, so a failure
// never leaves the target cut short; a read-only target is never overwritten.
bool ReplaceFile(const std::string& from, const std::string& given) {
  const bool exists = OsFileExists(given);
  std::string to = given;
  if (exists) {  // the file keeps the spelling of its existing name
    std::string folder, name;
    SplitPattern(given, &folder, &name);
    std::vector<std::string> names;
    if (OsListFolder(folder, name, false, &names) && !names.empty()) to = Join(folder, names[0]);
  }
  if (exists && OsIsFileReadOnly(to)) {
    OsSetLastError(EACCES);
    return false;
  }
  const std::string temporary = to + "~";
  DiscardFile(temporary);
  if (!OsCopyFile(from, temporary, true) || (exists && !OsDeleteFile(to))) {
    const u32 error = OsGetLastError();
    DiscardFile(temporary);
    OsSetLastError(error);
    return false;
  }
  return OsRenameFile(temporary, to);
}

// Copies the matching files of a folder (and with recurse every sub-folder, empty ones
// too) into target; false at the first file that cannot be copied.
bool CopyTree(const std::string& source, const std::string& pattern, const std::string& target, bool recurse,
              u32* copied, const SHELL_OUTPUT& output) {
  if (!CreateFolders(target)) {
    Error(output, ErrorText(OsGetLastError()));
    return false;
  }
  for (const std::string& name : Entries(source, pattern, false)) {
    if (!ReplaceFile(Join(source, name), Join(target, name))) {
      Error(output, ErrorText(OsGetLastError()) + " - " + Join(target, name));
      return false;
    }
    ++*copied;
  }
  if (!recurse) return true;
  for (const std::string& name : Entries(source, "*", true)) {
    if (!CopyTree(Join(source, name), pattern, Join(target, name), true, copied, output)) return false;
  }
  return true;
}

bool RemoveTree(const std::string& folder, const SHELL_OUTPUT& output) {
  bool all = true;
  for (const std::string& name : Entries(folder, "*", true)) all = RemoveTree(Join(folder, name), output) && all;
  for (const std::string& name : Entries(folder, "*", false)) {
    if (!OsDeleteFile(Join(folder, name))) {
      Error(output, Join(folder, name) + " - " + ErrorText(OsGetLastError()));
      all = false;
    }
  }
  if (all && !OsRemoveFolder(folder)) {
    Error(output, ErrorText(OsGetLastError()));
    all = false;
  }
  return all;
}

u32 SetReadOnly(const std::string& folder, const std::string& pattern, bool readOnly, bool recurse,
                const SHELL_OUTPUT& output) {
  u32 matched = 0;
  for (const std::string& name : Entries(folder, pattern, false)) {
    ++matched;
    if (!OsSetFileReadOnly(Join(folder, name), readOnly)) {
      Error(output, ErrorText(OsGetLastError()) + " - " + Join(folder, name));
    }
  }
  if (recurse) {
    for (const std::string& name : Entries(folder, "*", true)) {
      matched += SetReadOnly(Join(folder, name), pattern, readOnly, true, output);
    }
  }
  return matched;
}

void ListFolder(const std::string& folder, bool recurse, const SHELL_OUTPUT& output) {
  Out(output, " Directory of " + folder);
  Out(output, "");
  u32 files = 0, bytes = 0;
  char line[320];
  for (const std::string& name : Entries(folder, "*", true)) {
    std::snprintf(line, sizeof line, "%-14s %s", "<DIR>", name.c_str());
    Out(output, line);
  }
  for (const std::string& name : Entries(folder, "*", false)) {
    u32 size = 0;
    OsGetFileSizeByPath(Join(folder, name), &size);
    std::snprintf(line, sizeof line, "%14u %s", size, name.c_str());
    Out(output, line);
    ++files;
    bytes += size;
  }
  std::snprintf(line, sizeof line, "%16u File(s) %14u bytes", files, bytes);
  Out(output, line);
  Out(output, "");
  if (!recurse) return;
  for (const std::string& name : Entries(folder, "*", true)) ListFolder(Join(folder, name), true, output);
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
    Error(output, ErrorText(OsGetLastError()));
    return SHELL_STATUS::FAILED;
  }
  return SHELL_STATUS::OK;
}

SHELL_STATUS ShellRmdir(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output) {
  if (!NeedPaths(arguments, 1, output)) return SHELL_STATUS::FAILED;
  const std::string& path = arguments.paths[0];
  std::vector<std::string> names;
  if (!OsListFolder(path, "*", true, &names)) {
    Error(output, ErrorText(OsGetLastError()));
    return SHELL_STATUS::FAILED;
  }
  if (arguments.switches.count('S') != 0) return RemoveTree(path, output) ? SHELL_STATUS::OK : SHELL_STATUS::FAILED;
  if (!OsRemoveFolder(path)) {
    Error(output, OsGetLastError() == ENOTEMPTY ? "The directory is not empty." : ErrorText(OsGetLastError()));
    return SHELL_STATUS::FAILED;
  }
  return SHELL_STATUS::OK;
}

SHELL_STATUS ShellXcopy(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output) {
  if (!NeedPaths(arguments, 2, output)) return SHELL_STATUS::FAILED;
  std::string folder, pattern;
  SplitPattern(arguments.paths[0], &folder, &pattern);
  const bool recurse = arguments.switches.count('E') != 0 || arguments.switches.count('S') != 0;
  u32 copied = 0;
  // A source that is not there or holds nothing to copy is a failure, as a copy of a
  // missing file is: a batch that removed the target before must not pass for a success.
  if (!OsFolderExists(folder) ||
      (Entries(folder, pattern, false).empty() && (!recurse || Entries(folder, "*", true).empty()))) {
    Error(output, "File not found - " + pattern);
    Out(output, "0 File(s) copied");
    return SHELL_STATUS::FAILED;
  }
  if (!CopyTree(folder, pattern, arguments.paths[1], recurse, &copied, output)) {
    Out(output, std::to_string(copied) + " File(s) copied");
    return SHELL_STATUS::COPY_FAILED;
  }
  Out(output, std::to_string(copied) + " File(s) copied");
  return SHELL_STATUS::OK;
}

SHELL_STATUS ShellCopy(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output) {
  if (!NeedPaths(arguments, 2, output)) return SHELL_STATUS::FAILED;
  const std::string& from = arguments.paths[0];
  std::string to = arguments.paths[1];
  if (!OsFileExists(from)) {
    Error(output, ErrorText(ENOENT));
    Out(output, "        0 file(s) copied.");
    return SHELL_STATUS::FAILED;
  }
  if (OsFolderExists(to)) to = Join(to, from.substr(from.find_last_of("\\/") + 1));
  if (!ReplaceFile(from, to)) {
    Error(output, ErrorText(OsGetLastError()));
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
  SplitPattern(arguments.paths[1], &folder, &pattern);
  const bool recurse = arguments.switches.count('S') != 0;
  if (SetReadOnly(folder, pattern, change[0] == '+', recurse, output) == 0) {
    Error(output, "File not found - " + arguments.paths[1]);
    return SHELL_STATUS::FAILED;
  }
  return SHELL_STATUS::OK;
}

SHELL_STATUS ShellDel(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output) {
  if (!NeedPaths(arguments, 1, output)) return SHELL_STATUS::FAILED;
  std::string folder, pattern;
  SplitPattern(arguments.paths[0], &folder, &pattern);
  const std::vector<std::string> names = Entries(folder, pattern, false);
  if (names.empty()) {
    Error(output, "Could Not Find " + arguments.paths[0]);
    return SHELL_STATUS::FAILED;
  }
  SHELL_STATUS status = SHELL_STATUS::OK;
  for (const std::string& name : names) {
    if (!OsDeleteFile(Join(folder, name))) {
      Error(output, Join(folder, name) + " - " + ErrorText(OsGetLastError()));
      status = SHELL_STATUS::FAILED;
    }
  }
  return status;
}

SHELL_STATUS ShellDir(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output) {
  if (!NeedPaths(arguments, 1, output)) return SHELL_STATUS::FAILED;
  std::string folder, pattern;
  SplitPattern(arguments.paths[0], &folder, &pattern);
  std::vector<std::string> names;
  if (!OsListFolder(folder, "*", true, &names)) {
    Error(output, ErrorText(OsGetLastError()));
    return SHELL_STATUS::FAILED;
  }
  ListFolder(folder, arguments.switches.count('S') != 0, output);
  return SHELL_STATUS::OK;
}
