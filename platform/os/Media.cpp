/*
 * Keeps a media state and a capacity for each drive in one table shared across threads under a
 * single mutex, and checks that table before file operations. Drive letters are upper-cased on
 * every access, so 'a' and 'A' share an entry. A drive never set reads as Ready with capacity 0.
 * OsCheckMedia turns the state into an errno-style last error, and the floppy drive must also have
 * its folder present.
 */
#include "platform/os/DriveMap.h"
#include "platform/os/Files.h"
#include "platform/os/MediaCheck.h"

#include <cctype>
#include <cerrno>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace {

struct MediaTable {
  std::mutex lock;
  std::map<char, OsMediaState> states;
  std::map<char, u32> capacities;
};

MediaTable& Media() {
  // The table is allocated once and never deleted, so it stays usable for calls made while static
  // objects are being destroyed.
  static MediaTable* table = new MediaTable;
  return *table;
}

char Upper(char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); }

// The floppy's folder is the disk in the drive: a drive without it has no disk.
bool FloppyDiskIn(char drive) {
  // Only drive A depends on its folder; every other drive counts as having a disk.
  if (Upper(drive) != OS_FLOPPY_DRIVE) return true;
  struct stat info;
  return stat(OsDriveFolder(drive).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void OsSetMediaState(char drive, OsMediaState state) {
  std::lock_guard<std::mutex> guard(Media().lock);
  Media().states[Upper(drive)] = state;
}

OsMediaState OsGetMediaState(char drive) {
  std::lock_guard<std::mutex> guard(Media().lock);
  auto found = Media().states.find(Upper(drive));
  // A drive that has never been set counts as Ready.
  return found == Media().states.end() ? OsMediaState::Ready : found->second;
}

void OsSetMediaCapacity(char drive, u32 bytes) {
  std::lock_guard<std::mutex> guard(Media().lock);
  Media().capacities[Upper(drive)] = bytes;
}

u32 OsGetMediaCapacity(char drive) {
  std::lock_guard<std::mutex> guard(Media().lock);
  auto found = Media().capacities.find(Upper(drive));
  return found == Media().capacities.end() ? 0 : found->second;
}

bool OsCheckMedia(char drive, bool forChange) {
  // Drive 0 stands for a host path, which has no media to check.
  if (drive == 0) return true;
  const OsMediaState state = OsGetMediaState(drive);
  switch (state) {
    case OsMediaState::Ready:
    case OsMediaState::WriteProtected:
      break;
    case OsMediaState::Absent:
      OsSetLastError(ENODEV);
      return false;
    case OsMediaState::Empty:
      OsSetLastError(ENOMEDIUM);
      return false;
  }
  // No disk comes before its write protection: the tab is the disk's.
  if (!FloppyDiskIn(drive)) {
    OsSetLastError(ENOMEDIUM);
    return false;
  }
  // Write protection refuses only changes; reading a write-protected disk passes.
  if (state == OsMediaState::WriteProtected && forChange) {
    OsSetLastError(EROFS);
    return false;
  }
  return true;
}
