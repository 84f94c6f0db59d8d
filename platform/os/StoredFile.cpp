#include "platform/os/StoredFile.h"

#include "platform/os/DriveMap.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/MediaCheck.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kTemporarySuffix = ".new";

std::atomic<OsStoredFileWriteHook> gWriteHook{nullptr};

std::string TemporaryOf(const std::string& path) { return path + kTemporarySuffix; }

// The file a stored file's path names: a symbolic link is followed to the file it points at
// (through further links, up to the system's own limit), so that the new content replaces
// that file and the link stays a link. Any other path is itself.
std::string FileNamedBy(const std::string& path) {
  std::string host;
  char drive = 0;
  // A medium that takes no change refuses the write where the path is, with its reason.
  if (!OsMapPath(path, &host, &drive) || !OsCheckMedia(drive, true)) return path;
  bool linked = false;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (lstat(host.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlink(host.c_str(), target.data(), target.size());
    if (length <= 0) break;
    target.resize(static_cast<size_t>(length));
    if (target[0] != '/') target = host.substr(0, host.find_last_of('/') + 1) + target;
    host = target;
    linked = true;
  }
  if (!linked) return path;
  // The folder by its own name, without "." and ".." (they may pass through links).
  const size_t slash = host.find_last_of('/');
  char folder[PATH_MAX];
  if (slash == std::string::npos || realpath(host.substr(0, slash).c_str(), folder) == nullptr) return host;
  return std::string(folder) + host.substr(slash);
}

void CallHook(const std::string& path) {
  if (const OsStoredFileWriteHook hook = gWriteHook.load()) hook(path);
}

bool Fail(void* file, const std::string& path) {
  const u32 error = OsGetLastError();
  if (file != nullptr) OsCloseHandle(file);
  OsDeleteFile(TemporaryOf(path));
  OsSetLastError(error);
  return false;
}

// Makes the replace itself durable: the new file and the folder that now names it. The
// file is already in place, so a failure here does not make the write a failure: the
// caller must not believe that the old file is still there.
void FlushReplaced(const std::string& path) {
  void* file = OsOpenFile(path, OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting);
  if (file == nullptr) return;
  OsFlushFile(file);
  OsCloseHandle(file);
}

bool Commit(void* file, const std::string& path) {
  if (!OsFlushFile(file)) return Fail(file, path);
  OsCloseHandle(file);
  if (!OsReplaceFile(TemporaryOf(path), path)) return Fail(nullptr, path);
  FlushReplaced(path);
  return true;
}

}  // namespace

void OsSetStoredFileWriteHook(OsStoredFileWriteHook hook) { gWriteHook.store(hook); }

void* OsBeginStoredFile(const std::string& named) {
  const std::string path = FileNamedBy(named);
  const std::string temporary = TemporaryOf(path);
  // A temporary left by a process that died mid-write is replaced.
  OsSetFileAttributesNormal(temporary);
  void* file = OsOpenFile(temporary, OsFileAccess::Write, OsFileShare::None, OsFileDisposition::CreateAlways);
  if (file == nullptr) Fail(nullptr, path);
  return file;
}

bool OsCommitStoredFile(void* file, const std::string& named) {
  CallHook(named);
  return Commit(file, FileNamedBy(named));
}

void OsAbandonStoredFile(void* file, const std::string& named) { Fail(file, FileNamedBy(named)); }

bool OsWriteStoredFile(const std::string& named, const void* data, u32 size) {
  const std::string path = FileNamedBy(named);
  void* file = OsBeginStoredFile(path);
  if (file == nullptr) return false;
  const auto* bytes = static_cast<const u8*>(data);
  const u32 half = size / 2;
  if (!OsWriteFile(file, bytes, half, nullptr)) return Fail(file, path);
  CallHook(named);
  if (!OsWriteFile(file, bytes + half, size - half, nullptr)) return Fail(file, path);
  return Commit(file, path);
}

bool OsWriteStoredFile(const std::string& path, const std::string& content) {
  return OsWriteStoredFile(path, content.data(), static_cast<u32>(content.size()));
}

bool OsCopyStoredFile(const std::string& from, const std::string& to) {
  void* source = OsOpenFile(from, OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting);
  if (source == nullptr) return false;
  u32 size = 0;
  std::vector<u8> bytes;
  u32 done = 0;
  bool read = OsGetFileSize(source, &size);
  if (read && size > 0) {
    bytes.resize(size);
    read = OsReadFile(source, bytes.data(), size, &done);
    if (read && done != size) {
      OsSetLastError(EIO);
      read = false;
    }
  }
  const u32 error = OsGetLastError();
  OsCloseHandle(source);
  OsSetLastError(error);
  return read && OsWriteStoredFile(to, bytes.data(), size);
}

bool OsIsStoredFileTemporary(const std::string& name) {
  const std::string suffix = kTemporarySuffix;
  if (name.size() <= suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[name.size() - suffix.size() + i]);
    if (std::tolower(c) != suffix[i]) return false;
  }
  return true;
}

void OsRemoveStoredFileTemporary(const std::string& named) {
  const std::string temporary = TemporaryOf(FileNamedBy(named));
  if (!OsFileExists(temporary)) return;
  OsSetFileAttributesNormal(temporary);
  OsDeleteFile(temporary);
}

namespace {

// Gives the damaged file the first free name of "<path>.damaged", ".damaged.2", ...; keep
// makes the name and refuses an existing one (EEXIST), so no earlier copy is overwritten.
template <typename Keep>
bool KeepUnderFreeName(const std::string& path, std::string* copy, Keep keep) {
  const std::string first = path + ".damaged";
  for (u32 number = 1;; ++number) {
    const std::string name = number == 1 ? first : first + "." + std::to_string(number);
    if (keep(name)) {
      if (copy != nullptr) *copy = name;
      return true;
    }
    if (OsGetLastError() != EEXIST) return false;
  }
}

}  // namespace

bool OsKeepDamagedCopy(const std::string& path, std::string* copy) {
  return KeepUnderFreeName(path, copy, [&path](const std::string& name) { return OsRenameFile(path, name); });
}

bool OsKeepDamagedCopyInPlace(const std::string& named, std::string* copy) {
  // Beside the file a link names: a second name of the link would follow it to the new content.
  const std::string path = FileNamedBy(named);
  std::string host;
  if (!OsMapPath(path, &host)) return false;
  return KeepUnderFreeName(path, copy, [&host](const std::string& name) {
    std::string hostName;
    if (!OsMapPath(name, &hostName)) return false;
    if (link(host.c_str(), hostName.c_str()) == 0) return true;
    OsSetLastError(static_cast<u32>(errno));
    return false;
  });
}
