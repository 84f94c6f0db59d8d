#pragma once
// Test helper: a drive that refuses what is written next, read-only (its medium
// write-protected: EROFS) or full (its capacity what its folder holds now: ENOSPC), and
// takes writes again once the helper goes.
#include "platform/os/DriveMap.h"
#include "platform/os/Files.h"

#include <filesystem>
#include <string>

enum class DRIVE_FAULT { READ_ONLY, FULL };

class cRefusingDrive {
 public:
  cRefusingDrive(char drive, DRIVE_FAULT fault) : mDrive(drive) {
    if (fault == DRIVE_FAULT::READ_ONLY) {
      OsSetMediaState(drive, OsMediaState::WriteProtected);
    } else {
      OsSetMediaCapacity(drive, static_cast<u32>(BytesHeld(drive)));
    }
  }
  ~cRefusingDrive() {
    OsSetMediaState(mDrive, OsMediaState::Ready);
    OsSetMediaCapacity(mDrive, 0);
  }
  cRefusingDrive(const cRefusingDrive&) = delete;
  cRefusingDrive& operator=(const cRefusingDrive&) = delete;

  // What the drive's files hold.
  static u64 BytesHeld(char drive) {
    u64 used = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(OsDriveFolder(drive)))
      if (entry.is_regular_file()) used += entry.file_size();
    return used;
  }

 private:
  char mDrive;
};
