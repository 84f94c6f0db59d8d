// Open files as handles, with the original platform's sharing and read-only rules.
#include "platform/os/DriveMap.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Files.h"
#include "platform/os/HandleTable.h"
#include "platform/os/MediaCheck.h"

#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using FileKey = std::pair<dev_t, ino_t>;

struct OpenEntry {
  u64 serial;
  u32 access;
  u32 share;
};

// Every file this process has open, by identity, with what each opener allows others.
struct OpenFiles {
  std::mutex lock;
  std::map<FileKey, std::vector<OpenEntry>> entries;
  u64 nextSerial = 1;
};

OpenFiles& Registry() {
  static OpenFiles* registry = new OpenFiles;
  return *registry;
}

bool SharingAllows(const std::vector<OpenEntry>& existing, u32 access, u32 share) {
  for (const OpenEntry& entry : existing) {
    if ((access & entry.share) != access) return false;
    if ((entry.access & share) != entry.access) return false;
  }
  return true;
}

bool Fail(u32 error) {
  OsSetLastError(error);
  return false;
}

void* FailOpen(u32 error) {
  OsSetLastError(error);
  return nullptr;
}

class cOsFile : public cOsObject {
 public:
  cOsFile(int descriptor, FileKey key, u64 serial, std::string hostPath, char drive)
      : mDescriptor(descriptor), mKey(key), mSerial(serial), mHostPath(std::move(hostPath)), mDrive(drive) {}

  ~cOsFile() override {
    {
      OpenFiles& registry = Registry();
      std::lock_guard<std::mutex> guard(registry.lock);
      auto& list = registry.entries[mKey];
      for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->serial == mSerial) {
          list.erase(it);
          break;
        }
      }
      if (list.empty()) registry.entries.erase(mKey);
    }
    close(mDescriptor);
  }

  int Descriptor() const { return mDescriptor; }
  const FileKey& Key() const { return mKey; }
  const std::string& HostPath() const { return mHostPath; }
  char Drive() const { return mDrive; }

 private:
  const int mDescriptor;
  const FileKey mKey;
  const u64 mSerial;
  const std::string mHostPath;
  const char mDrive;  // 0 for a host path
};

// The bytes of this write that still fit the drive's capacity (all of them without one):
// what the write adds beyond the file's end must fit beside every file of the drive.
u32 BytesThatFit(const cOsFile& file, u32 count) {
  const u32 capacity = file.Drive() == 0 ? 0 : OsGetMediaCapacity(file.Drive());
  if (capacity == 0) return count;
  struct stat info;
  const off_t position = lseek(file.Descriptor(), 0, SEEK_CUR);
  if (fstat(file.Descriptor(), &info) != 0 || position < 0) return count;
  const u64 used = OsGetMediaUsedBytes(file.Drive());
  const u64 end = static_cast<u64>(position) + count;
  const u64 growth = end > static_cast<u64>(info.st_size) ? end - static_cast<u64>(info.st_size) : 0;
  const u64 room = used < capacity ? capacity - used : 0;
  return growth <= room ? count : static_cast<u32>(count - (growth - room));
}

// Where a file or a disk lives: the drive, the host path and what that path led to when it
// was opened (device and inode).
struct DISK_PLACE {
  char drive;  // 0 for a host path
  const std::string& hostPath;
  FileKey key;
};

// The floppy is a removable disk: a file open on it lives on the disk that was in the drive
// when it was opened, and a disk handle names that disk itself (the drive's folder). The
// next read, write or flush of the file, and each check of the disk handle, finds the disk
// taken out when the drive reports no disk (ENOMEDIUM, or ENODEV without a drive) or when
// the path no longer leads to what it led to (the file or the drive's folder removed,
// another one in its place: ENOMEDIUM), as the drive not being ready; a disk
// write-protected meanwhile refuses writes (EROFS). Only the floppy pays for the check.
bool DiskStillIn(const DISK_PLACE& place, bool forChange) {
  if (place.drive != OS_FLOPPY_DRIVE) return true;
  if (!OsCheckMedia(place.drive, forChange)) return false;
  struct stat info;
  if (stat(place.hostPath.c_str(), &info) != 0 || FileKey(info.st_dev, info.st_ino) != place.key)
    return Fail(ENOMEDIUM);
  return true;
}

// Removes the link at host (never what it leads to) so that a new file takes its place.
bool RemoveLinkAt(const std::string& host) {
  struct stat info;
  if (lstat(host.c_str(), &info) != 0) return errno == ENOENT || Fail(static_cast<u32>(errno));
  if (!S_ISLNK(info.st_mode)) return true;
  return unlink(host.c_str()) == 0 || errno == ENOENT || Fail(static_cast<u32>(errno));
}

bool DiskStillIn(const cOsFile& file, bool forChange) {
  return DiskStillIn({file.Drive(), file.HostPath(), file.Key()}, forChange);
}

// The disk in a drive, named by the drive's folder as it was when the handle was opened.
class cOsDisk : public cOsObject {
 public:
  cOsDisk(char drive, std::string hostPath, FileKey key) : mDrive(drive), mHostPath(std::move(hostPath)), mKey(key) {}
  bool StillIn() const { return DiskStillIn({mDrive, mHostPath, mKey}, false); }

 private:
  const char mDrive;
  const std::string mHostPath;
  const FileKey mKey;
};

std::shared_ptr<cOsFile> LookupFile(void* handle) {
  auto file = OsLookupHandleAs<cOsFile>(handle);
  if (!file) OsSetLastError(EBADF);
  return file;
}

}  // namespace

u64 OsGetMediaUsedBytes(char drive) {
  u64 used = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(OsDriveFolder(drive), error)) {
    if (entry.is_regular_file(error)) used += entry.file_size(error);
  }
  return used;
}

void* OsOpenDisk(char drive) {
  if (!OsCheckMedia(drive, false)) return nullptr;
  const std::string folder = OsDriveFolder(drive);
  struct stat info;
  // A removable drive whose folder is missing has no disk in it.
  if (stat(folder.c_str(), &info) != 0) return FailOpen(errno == ENOENT ? ENOMEDIUM : static_cast<u32>(errno));
  if (!S_ISDIR(info.st_mode)) return FailOpen(ENOMEDIUM);
  return OsRegisterHandle(std::make_shared<cOsDisk>(drive, folder, FileKey(info.st_dev, info.st_ino)));
}

bool OsIsDiskStillIn(void* disk) {
  auto object = OsLookupHandleAs<cOsDisk>(disk);
  if (!object) return Fail(EBADF);
  return object->StillIn();
}

bool OsIsHostFileOpen(const char* hostPath) {
  struct stat info;
  if (stat(hostPath, &info) != 0) return false;
  OpenFiles& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  return registry.entries.count(FileKey(info.st_dev, info.st_ino)) != 0;
}

void* OsOpenFile(const std::string& path, OsFileAccess access, OsFileShare share,
                 OsFileDisposition disposition, OsLastLink lastLink, OsNewFile newFile) {
  std::string host;
  char drive = 0;
  if (!OsMapPath(path, &host, &drive)) return nullptr;

  const u32 accessBits = static_cast<u32>(access);
  const bool writes = (accessBits & static_cast<u32>(OsFileAccess::Write)) != 0;
  const bool follows = lastLink == OsLastLink::Follow;
  // Replacing a link makes a new file, which only an open that may create does.
  const bool replaces = lastLink == OsLastLink::Replace && disposition != OsFileDisposition::OpenExisting;
  struct stat info;
  bool exists = (follows ? stat(host.c_str(), &info) : lstat(host.c_str(), &info)) == 0;
  // A name that cannot be followed (a link loop, a folder that may not be searched) is no
  // missing file: a writer would otherwise put a new file in place of the link.
  if (!exists && errno != ENOENT && errno != ENOTDIR) return FailOpen(static_cast<u32>(errno));
  const bool link = exists && S_ISLNK(info.st_mode);
  if (link && !replaces) return FailOpen(OS_ERROR_NOT_OWN_FILE);
  const bool changes = writes || link || disposition == OsFileDisposition::CreateAlways ||
                       disposition == OsFileDisposition::CreateNew ||
                       (!exists && disposition == OsFileDisposition::OpenAlways);
  if (!OsCheckMedia(drive, changes)) return nullptr;
  if (link) {
    if (!RemoveLinkAt(host)) return nullptr;
    exists = false;
  }

  if (exists && S_ISDIR(info.st_mode)) return FailOpen(EISDIR);
  // A FIFO would block the open (and every read after it), a device such as /dev/zero feed
  // reads without end: only regular files are files here.
  if (exists && !S_ISREG(info.st_mode)) return FailOpen(OS_ERROR_NOT_A_FILE);
  if (!exists && disposition == OsFileDisposition::OpenExisting) return FailOpen(ENOENT);
  if (exists && disposition == OsFileDisposition::CreateNew) return FailOpen(EEXIST);
  // The read-only attribute holds for every user, root included.
  const bool truncates = disposition == OsFileDisposition::CreateAlways;
  if (exists && (writes || truncates) && (info.st_mode & S_IWUSR) == 0) return FailOpen(EACCES);

  // Without blocking, so that a FIFO put in place after the check above cannot hang the
  // open; the check is made again on what was opened.
  int flags = O_CLOEXEC | O_NONBLOCK;
  flags |= access == OsFileAccess::Read ? O_RDONLY : access == OsFileAccess::Write ? O_WRONLY : O_RDWR;
  if (disposition != OsFileDisposition::OpenExisting) flags |= O_CREAT;
  if (disposition == OsFileDisposition::CreateNew) flags |= O_EXCL;
  // A link put at the name after the check is not followed either.
  if (!follows) flags |= O_NOFOLLOW;

  OpenFiles& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  const mode_t made = newFile == OsNewFile::OwnerOnly ? 0644 : 0666;
  int descriptor = open(host.c_str(), flags, made);
  // A link put there meanwhile: replaced once more, then the open is the last word.
  if (descriptor < 0 && errno == ELOOP && replaces && RemoveLinkAt(host)) descriptor = open(host.c_str(), flags, made);
  if (descriptor < 0) return FailOpen(errno == ELOOP && !follows ? OS_ERROR_NOT_OWN_FILE : static_cast<u32>(errno));
  struct stat opened;
  if (fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode) ||
      fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(descriptor);
    return FailOpen(OS_ERROR_NOT_A_FILE);
  }
  // A second name of the file (a hard link) makes it another's too.
  if (lastLink == OsLastLink::Refuse && opened.st_nlink != 1) {
    close(descriptor);
    return FailOpen(OS_ERROR_NOT_OWN_FILE);
  }
  const FileKey key(opened.st_dev, opened.st_ino);
  std::vector<OpenEntry>& entries = registry.entries[key];
  if (!SharingAllows(entries, accessBits, static_cast<u32>(share))) {
    if (entries.empty()) registry.entries.erase(key);
    close(descriptor);
    return FailOpen(EBUSY);
  }
  if (truncates && ftruncate(descriptor, 0) != 0) {
    const int error = errno;
    if (entries.empty()) registry.entries.erase(key);
    close(descriptor);
    return FailOpen(static_cast<u32>(error));
  }
  const u64 serial = registry.nextSerial++;
  entries.push_back(OpenEntry{serial, accessBits, static_cast<u32>(share)});
  return OsRegisterHandle(std::make_shared<cOsFile>(descriptor, key, serial, host, drive));
}

bool OsReadFile(void* file, void* buffer, u32 count, u32* done) {
  if (done != nullptr) *done = 0;
  auto object = LookupFile(file);
  if (!object || !DiskStillIn(*object, false)) return false;
  u32 total = 0;
  while (total < count) {
    const ssize_t got = read(object->Descriptor(), static_cast<char*>(buffer) + total, count - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      if (done != nullptr) *done = total;
      return Fail(static_cast<u32>(errno));
    }
    if (got == 0) break;
    total += static_cast<u32>(got);
  }
  if (done != nullptr) *done = total;
  return true;
}

bool OsWriteFile(void* file, const void* buffer, u32 count, u32* done) {
  if (done != nullptr) *done = 0;
  auto object = LookupFile(file);
  if (!object || !DiskStillIn(*object, true)) return false;
  const u32 fits = BytesThatFit(*object, count);
  u32 total = 0;
  while (total < fits) {
    const ssize_t put = write(object->Descriptor(), static_cast<const char*>(buffer) + total, fits - total);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (done != nullptr) *done = total;
      return Fail(put < 0 ? static_cast<u32>(errno) : ENOSPC);
    }
    total += static_cast<u32>(put);
  }
  if (done != nullptr) *done = total;
  if (total < count) return Fail(ENOSPC);
  return true;
}

bool OsSetFilePointer(void* file, u32 offset) {
  auto object = LookupFile(file);
  if (!object) return false;
  if (lseek(object->Descriptor(), static_cast<off_t>(offset), SEEK_SET) < 0) return Fail(static_cast<u32>(errno));
  return true;
}

bool OsGetFilePointer(void* file, u32* offset) {
  auto object = LookupFile(file);
  if (!object) return false;
  const off_t position = lseek(object->Descriptor(), 0, SEEK_CUR);
  if (position < 0) return Fail(static_cast<u32>(errno));
  if (position > static_cast<off_t>(0xFFFFFFFFu)) return Fail(EOVERFLOW);
  *offset = static_cast<u32>(position);
  return true;
}

bool OsGetFileSize(void* file, u32* size) {
  auto object = LookupFile(file);
  if (!object) return false;
  struct stat info;
  if (fstat(object->Descriptor(), &info) != 0) return Fail(static_cast<u32>(errno));
  if (info.st_size > static_cast<off_t>(0xFFFFFFFFu)) return Fail(EOVERFLOW);
  *size = static_cast<u32>(info.st_size);
  return true;
}

bool OsFlushFile(void* file) {
  auto object = LookupFile(file);
  if (!object || !DiskStillIn(*object, false)) return false;
  if (fsync(object->Descriptor()) != 0) return Fail(static_cast<u32>(errno));
  const std::string& host = object->HostPath();
  const size_t slash = host.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
  const int folderDescriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderDescriptor < 0) return Fail(static_cast<u32>(errno));
  const bool synced = fsync(folderDescriptor) == 0;
  const int error = errno;
  close(folderDescriptor);
  return synced || Fail(static_cast<u32>(error));
}
