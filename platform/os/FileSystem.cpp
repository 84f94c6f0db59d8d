// Path operations on files and folders with the original platform's rules.
#include "platform/os/DriveMap.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Files.h"
#include "platform/os/MediaCheck.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Records the error as the last error and returns false, so callers can write return Fail(code) or
// chain it after || as a failing value.
bool Fail(u32 error) {
  OsSetLastError(error);
  return false;
}

// Maps the path and checks the medium; false with the last error set.
bool Resolve(const std::string& path, bool forChange, std::string* host) {
  char drive = 0;
  // forChange is set by callers that create, delete, rename or alter, so that OsCheckMedia can
  // refuse a change to the drive; drive stays 0 for a host path.
  if (!OsMapPath(path, host, &drive)) return false;
  return OsCheckMedia(drive, forChange);
}

bool StatRegular(const std::string& host, struct stat* info) {
  // stat follows links, so a link to a regular file passes; a folder fails with EISDIR and a FIFO,
  // device or socket with OS_ERROR_NOT_A_FILE.
  if (stat(host.c_str(), info) != 0) return Fail(static_cast<u32>(errno));
  if (!S_ISREG(info->st_mode)) return Fail(S_ISDIR(info->st_mode) ? EISDIR : OS_ERROR_NOT_A_FILE);
  return true;
}

// Only the owner's write bit counts: 0444 and 0464 both read as read-only, 0644 does not.
bool IsReadOnlyMode(mode_t mode) { return (mode & S_IWUSR) == 0; }

// '*' any run, '?' one character, case-insensitive; "*.*" matches every name.
bool WildcardMatch(const char* pattern, const char* name) {
  // An exhausted pattern matches only an exhausted name.
  if (*pattern == '\0') return *name == '\0';
  if (*pattern == '*') {
    // '*' tries every split, the empty run first, e.g. "a*c" against "abc" tries "*c" on "bc": "c"
    // fails on "bc", then succeeds on "c".
    for (const char* rest = name;; ++rest) {
      if (WildcardMatch(pattern + 1, rest)) return true;
      if (*rest == '\0') return false;
    }
  }
  // A '?' or a literal needs one character of the name; '?' takes any, a literal must match after
  // tolower.
  if (*name == '\0') return false;
  if (*pattern != '?' &&
      std::tolower(static_cast<unsigned char>(*pattern)) != std::tolower(static_cast<unsigned char>(*name))) {
    return false;
  }
  return WildcardMatch(pattern + 1, name + 1);
}

bool SyncPath(const std::string& host, bool folder) {
  // The descriptor is opened only to fsync it; O_DIRECTORY lets a folder be opened so its entry
  // list is synced. errno is kept before close can change it.
  const int descriptor = open(host.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (descriptor < 0) return Fail(static_cast<u32>(errno));
  const bool synced = fsync(descriptor) == 0;
  const int error = errno;
  close(descriptor);
  return synced || Fail(static_cast<u32>(error));
}

bool SyncTree(const std::string& host) {
  std::error_code error;
  bool ok = true;
  // Every regular file and folder below host is synced; a failed sync does not stop the walk but
  // makes the result false, while an iterator error ends it and is reported instead.
  for (std::filesystem::recursive_directory_iterator it(host, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) ok = SyncPath(it->path().string(), false) && ok;
    else if (it->is_directory(error)) ok = SyncPath(it->path().string(), true) && ok;
  }
  if (error) return Fail(static_cast<u32>(error.value()));
  // The top folder is synced last, after everything beneath it.
  return SyncPath(host, true) && ok;
}

}  // namespace

bool OsSetFileReadOnly(const std::string& path, bool readOnly) {
  std::string host;
  struct stat info;
  if (!Resolve(path, true, &host) || !StatRegular(host, &info)) return false;
  // Read-only clears all three write bits, writable restores only the owner's, e.g. 0664 becomes
  // 0444 and then 0644; & 07777 drops the file type bits before chmod.
  const mode_t mode = readOnly ? (info.st_mode & ~static_cast<mode_t>(0222)) : (info.st_mode | S_IWUSR);
  if (chmod(host.c_str(), mode & 07777) != 0) return Fail(static_cast<u32>(errno));
  return true;
}

// Normal attributes here mean only clearing the read-only attribute.
bool OsSetFileAttributesNormal(const std::string& path) { return OsSetFileReadOnly(path, false); }

bool OsIsFileReadOnly(const std::string& path) {
  std::string host;
  struct stat info;
  // False for a writable file as well as for a missing, unmapped or non-regular one.
  return Resolve(path, false, &host) && StatRegular(host, &info) && IsReadOnlyMode(info.st_mode);
}

bool OsFileExists(const std::string& path) {
  std::string host;
  struct stat info;
  // A folder or special file counts as not existing, with the last error telling why.
  return Resolve(path, false, &host) && StatRegular(host, &info);
}

bool OsFolderExists(const std::string& path) {
  std::string host;
  struct stat info;
  if (!Resolve(path, false, &host)) return false;
  if (stat(host.c_str(), &info) != 0) return Fail(static_cast<u32>(errno));
  // Links are followed; anything there that is no folder fails with ENOTDIR.
  return S_ISDIR(info.st_mode) || Fail(ENOTDIR);
}

bool OsGetFileSizeByPath(const std::string& path, u32* size) {
  std::string host;
  struct stat info;
  if (!Resolve(path, false, &host) || !StatRegular(host, &info)) return false;
  // A size past 4 GiB does not fit u32 and fails with EOVERFLOW instead of being cut.
  if (info.st_size > static_cast<off_t>(0xFFFFFFFFu)) return Fail(EOVERFLOW);
  *size = static_cast<u32>(info.st_size);
  return true;
}

namespace {

// Deletes a regular file that is not open; a read-only one only when evenReadOnly.
bool DeleteRegularFile(const std::string& path, bool evenReadOnly) {
  std::string host;
  struct stat info;
  if (!Resolve(path, true, &host) || !StatRegular(host, &info)) return false;
  if (!evenReadOnly && IsReadOnlyMode(info.st_mode)) return Fail(EACCES);
  // The open-file registry matches by device and inode, so a handle opened under another spelling
  // or a hard link also blocks the delete with EBUSY.
  if (OsIsHostFileOpen(host.c_str())) return Fail(EBUSY);
  if (unlink(host.c_str()) != 0) return Fail(static_cast<u32>(errno));
  return true;
}

}  // namespace

// OsDeleteFile honours the read-only attribute with EACCES; OsForceDeleteFile deletes the file
// regardless.
bool OsDeleteFile(const std::string& path) { return DeleteRegularFile(path, false); }
bool OsForceDeleteFile(const std::string& path) { return DeleteRegularFile(path, true); }

bool OsRenameFile(const std::string& from, const std::string& to) {
  std::string hostFrom, hostTo;
  if (!Resolve(from, true, &hostFrom) || !Resolve(to, true, &hostTo)) return false;
  struct stat info;
  // lstat only proves the source is there; any kind of entry may be renamed, a link as itself.
  if (lstat(hostFrom.c_str(), &info) != 0) return Fail(static_cast<u32>(errno));
  // RENAME_NOREPLACE makes the check for an existing target and the rename one step, failing with
  // EEXIST.
  if (renameat2(AT_FDCWD, hostFrom.c_str(), AT_FDCWD, hostTo.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL or ENOSYS go on to the fallback; any other error is returned as it is.
  if (errno != EINVAL && errno != ENOSYS) return Fail(static_cast<u32>(errno));
  // A file system without the no-replace rename: check, then rename.
  if (lstat(hostTo.c_str(), &info) == 0) return Fail(EEXIST);
  if (rename(hostFrom.c_str(), hostTo.c_str()) != 0) return Fail(static_cast<u32>(errno));
  return true;
}

bool OsReplaceFile(const std::string& from, const std::string& to) {
  std::string hostFrom, hostTo;
  if (!Resolve(from, true, &hostFrom) || !Resolve(to, true, &hostTo)) return false;
  struct stat info;
  // Unlike OsRenameFile, the source must be a regular file and an existing target is replaced, but
  // only a regular, writable one that no handle of this process holds.
  if (!StatRegular(hostFrom, &info)) return false;
  if (stat(hostTo.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return Fail(S_ISDIR(info.st_mode) ? EISDIR : OS_ERROR_NOT_A_FILE);
    if (IsReadOnlyMode(info.st_mode)) return Fail(EACCES);
    if (OsIsHostFileOpen(hostTo.c_str())) return Fail(EBUSY);
  }
  if (rename(hostFrom.c_str(), hostTo.c_str()) != 0) return Fail(static_cast<u32>(errno));
  return true;
}

bool OsCopyFile(const std::string& from, const std::string& to, bool overwrite) {
  // The source allows others only to read and the target allows no sharing, so no other handle of
  // this process may write either file during the copy.
  void* source = OsOpenFile(from, OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting);
  if (source == nullptr) return false;
  // overwrite truncates an existing target; without it an existing target fails with EEXIST. A new
  // target gets the OwnerOnly mode.
  void* target = OsOpenFile(to, OsFileAccess::Write, OsFileShare::None,
                            overwrite ? OsFileDisposition::CreateAlways : OsFileDisposition::CreateNew,
                            OsLastLink::Follow, OsNewFile::OwnerOnly);
  if (target == nullptr) {
    // The open's error is kept before the source is closed, so it is the one reported.
    const u32 error = OsGetLastError();
    OsCloseHandle(source);
    return Fail(error);
  }
  bool ok = true;
  char buffer[65536];
  for (;;) {
    u32 got = 0;
    // OsReadFile fills the buffer unless the file ends, so a read of 0 bytes marks the end.
    if (!OsReadFile(source, buffer, sizeof buffer, &got)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    // A write cut short by the drive's capacity fails with ENOSPC and stops the copy.
    if (!OsWriteFile(target, buffer, got, nullptr)) {
      ok = false;
      break;
    }
  }
  // Taken before the closes, so a failed copy reports the read or write error.
  const u32 error = OsGetLastError();
  OsCloseHandle(target);
  OsCloseHandle(source);
  if (!ok) return Fail(error);
  // Run bits are set once the data is written and the handles closed; the read-only attribute
  // follows last.
  if (!OsSetCopyPermissions(from, to)) return false;
  // The copy carries the source's read-only attribute, as on the original platform.
  if (OsIsFileReadOnly(from)) return OsSetFileReadOnly(to, true);
  return true;
}

bool OsSetCopyPermissions(const std::string& from, const std::string& to) {
  std::string hostFrom, hostTo;
  struct stat source, target;
  if (!Resolve(from, false, &hostFrom) || !Resolve(to, true, &hostTo) || !StatRegular(hostFrom, &source) ||
      !StatRegular(hostTo, &target)) {
    return false;
  }
  // A source run bit is kept only where the target has the matching read bit: the read bits 0444
  // shifted right by 2 give 0111. E.g. source 0755, target 0640: (0640 & 0444) >> 2 is 0110, and
  // with 0755 stays 0110.
  const mode_t run = source.st_mode & ((target.st_mode & 0444) >> 2);
  // All run bits and the group and other write bits are cleared from the target before run is
  // added: 0640 & ~0133 is 0640, plus 0110 gives 0750.
  const mode_t mode = (target.st_mode & ~static_cast<mode_t>(0111 | S_IWGRP | S_IWOTH)) | run;
  // chmod runs only when the mode actually changes.
  if (mode != target.st_mode && chmod(hostTo.c_str(), mode & 07777) != 0) return Fail(static_cast<u32>(errno));
  return true;
}

bool OsCopyCanBeRun(const std::string& path, bool* canBeRun) {
  std::string host;
  struct stat info;
  if (!Resolve(path, false, &host) || !StatRegular(host, &info)) return false;
  *canBeRun = (info.st_mode & S_IXUSR) != 0;
  return true;
}

bool OsCreateFolder(const std::string& path) {
  std::string host;
  if (!Resolve(path, true, &host)) return false;
  if (mkdir(host.c_str(), 0755) == 0) return true;
  const int error = errno;
  struct stat info;
  // A folder already at the path counts as created; anything else there keeps the EEXIST error.
  // The error is kept because stat may change errno.
  if (error == EEXIST && stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
  return Fail(static_cast<u32>(error));
}

bool OsRemoveFolder(const std::string& path) {
  std::string host;
  if (!Resolve(path, true, &host)) return false;
  // rmdir removes only an empty folder; a folder that still holds entries fails with the system's
  // error.
  if (rmdir(host.c_str()) != 0) return Fail(static_cast<u32>(errno));
  return true;
}

namespace {

bool NameOrder(const std::string& a, const std::string& b) {
  const int order = strcasecmp(a.c_str(), b.c_str());
  // Case-insensitive order first; names equal but for case fall back to byte order, so "A" and "a"
  // always sort the same way.
  return order != 0 ? order < 0 : a < b;
}

OsEntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return OsEntryKind::File;
  return S_ISDIR(mode) ? OsEntryKind::Folder : OsEntryKind::Other;
}

// Tells the entry at host as it is (lstat), and for a link what it leads to. False with the
// last error set when the entry itself cannot be looked at.
bool TellEntry(const std::string& host, OsFolderEntry* entry) {
  struct stat info;
  // lstat tells the entry itself, so a link is reported as a link.
  if (lstat(host.c_str(), &info) != 0) return Fail(static_cast<u32>(errno));
  entry->link = S_ISLNK(info.st_mode);
  entry->kind = OsEntryKind::Missing;
  // A link that leads nowhere is still listed, with kind Missing and its device and node not set.
  if (entry->link && stat(host.c_str(), &info) != 0) return true;
  // For a link, kind and identity are those of what it leads to.
  entry->kind = KindOf(info.st_mode);
  entry->device = static_cast<u64>(info.st_dev);
  entry->node = static_cast<u64>(info.st_ino);
  return true;
}

}  // namespace

// Unlike OsListFolder, every kind of entry is listed, and a real error stops the listing instead
// of being skipped.
bool OsListFolderEntries(const std::string& path, const std::string& pattern, std::vector<OsFolderEntry>* entries) {
  entries->clear();
  std::string host;
  if (!Resolve(path, false, &host)) return false;
  DIR* folder = opendir(host.c_str());
  if (folder == nullptr) return Fail(static_cast<u32>(errno));
  // "*.*" becomes "*", so names without a dot match too.
  const std::string wanted = pattern == "*.*" ? "*" : pattern;
  bool told = true;
  // errno is cleared before each readdir so that a null return can be told apart: the end of the
  // folder leaves errno 0, a read error sets it.
  errno = 0;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || !WildcardMatch(wanted.c_str(), name.c_str())) continue;
    OsFolderEntry item;
    item.name = name;
    if (TellEntry(host + "/" + name, &item)) {
      entries->push_back(item);
    } else if (OsGetLastError() != ENOENT) {  // one removed meanwhile is no longer there
      told = false;
      break;
    }
    errno = 0;
  }
  const int error = errno;
  closedir(folder);
  // A failed entry has already set the last error.
  if (!told) return false;
  if (error != 0) return Fail(static_cast<u32>(error));
  std::sort(entries->begin(), entries->end(),
            [](const OsFolderEntry& a, const OsFolderEntry& b) { return NameOrder(a.name, b.name); });
  return true;
}

bool OsGetFolderEntry(const std::string& path, OsFolderEntry* entry) {
  std::string host;
  if (!Resolve(path, false, &host)) return false;
  // The name is the mapped path's last component, in the spelling the drive map found on disk.
  entry->name = host.substr(host.find_last_of('/') + 1);
  return TellEntry(host, entry);
}

bool OsRemoveLink(const std::string& path) {
  std::string host;
  struct stat info;
  if (!Resolve(path, true, &host)) return false;
  // lstat, so that the link itself, not what it leads to, is checked and removed; anything that is
  // no link fails with EINVAL.
  if (lstat(host.c_str(), &info) != 0) return Fail(static_cast<u32>(errno));
  if (!S_ISLNK(info.st_mode)) return Fail(EINVAL);
  if (unlink(host.c_str()) != 0) return Fail(static_cast<u32>(errno));
  return true;
}

bool OsListFolder(const std::string& path, const std::string& pattern, bool withFolders,
                  std::vector<std::string>* names) {
  names->clear();
  std::string host;
  if (!Resolve(path, false, &host)) return false;
  DIR* folder = opendir(host.c_str());
  if (folder == nullptr) return Fail(static_cast<u32>(errno));
  const std::string wanted = pattern == "*.*" ? "*" : pattern;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    // Entries that vanish or cannot be looked at are skipped silently; links count by what they
    // lead to.
    if (stat((host + "/" + name).c_str(), &info) != 0) continue;
    // A folder is kept only when withFolders is set; anything else only when it is a regular file.
    if (S_ISDIR(info.st_mode) ? !withFolders : !S_ISREG(info.st_mode)) continue;
    if (WildcardMatch(wanted.c_str(), name.c_str())) names->push_back(name);
  }
  closedir(folder);
  std::sort(names->begin(), names->end(), NameOrder);
  return true;
}

bool OsFlushFolder(const std::string& path) {
  std::string host;
  if (!Resolve(path, false, &host)) return false;
  // The whole tree below the folder is synced, not just its entry list.
  return SyncTree(host);
}

// The drive's folder is emptied entry by entry, checking before each removal that the same disk is
// still in, so that a disk swapped meanwhile is not wiped.
bool OsFormatDrive(char drive) {
  if (!OsCheckMedia(drive, true)) return false;
  void* disk = OsOpenDisk(drive);
  if (disk == nullptr) return false;
  std::vector<std::filesystem::path> entries;
  std::error_code error;
  // The entries are collected first so that removing them cannot disturb the iteration.
  for (const auto& entry : std::filesystem::directory_iterator(OsDriveFolder(drive), error))
    entries.push_back(entry.path());
  // A listing error fails the format before anything is removed.
  bool formatted = !error || Fail(static_cast<u32>(error.value()));
  for (const auto& entry : entries) {
    if (!formatted) break;
    formatted = OsIsDiskStillIn(disk);
    if (formatted) std::filesystem::remove_all(entry, error);
    if (formatted && error) formatted = Fail(static_cast<u32>(error.value()));
  }
  // Taken out after its last entry went: the disk was not formatted whole.
  if (formatted) formatted = OsIsDiskStillIn(disk);
  // The reason is kept across the close so that the caller sees why the format failed.
  const u32 reason = OsGetLastError();
  OsCloseHandle(disk);
  if (!formatted) OsSetLastError(reason);
  return formatted;
}
