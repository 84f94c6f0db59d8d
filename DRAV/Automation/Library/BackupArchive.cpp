/*
 * Counts the disks a session backup fills by replaying its layout against drive A:'s capacity, or
 * by dividing the total by BACKUP_DISK_BYTES when the drive reports none.
 */
#include "DRAV/Automation/Library/BackupArchive.h"

#include "platform/os/Files.h"

u32 CountBackupDisks(const std::vector<u32>& fileBytes, u64 firstRoom, u64 diskBytes) {
  u32 disks = 1;
  u64 room = firstRoom;
  size_t file = 0;
  u64 left = fileBytes.empty() ? 0 : fileBytes[0];
  for (;;) {
    const size_t fileAtStart = file;
    const u64 leftAtStart = left;
    if (room >= sizeof(BACKUP_ARCHIVE_HEADER)) {
      room -= sizeof(BACKUP_ARCHIVE_HEADER);
      while (file < fileBytes.size() && room >= sizeof(BACKUP_FILE_HEADER)) {
        room -= sizeof(BACKUP_FILE_HEADER);
        const u64 taken = left < room ? left : room;
        left -= taken;
        room -= taken;
        // Room ran out in the middle of a file, so the rest of it starts the next disk behind a
        // fresh file header.
        if (left > 0) break;
        if (++file < fileBytes.size()) left = fileBytes[file];
      }
    }
    if (file == fileBytes.size()) return disks;
    // For one 100-byte file and a firstRoom of 100, 80 bytes remain after the archive header and
    // the 132-byte file header does not fit, so nothing moves and 1 is returned.
    if (file == fileAtStart && left == leftAtStart) return disks;
    ++disks;
    room = diskBytes;
  }
}

u32 BackupDisksFor(const std::vector<u32>& fileBytes) {
  if (fileBytes.empty()) return 0;
  const u64 capacity = OsGetMediaCapacity('A');
  if (capacity == 0) {
    u64 total = 0;
    for (const u32 bytes : fileBytes) total += bytes;
    // Rounds up, so a total of 1400001 bytes counts as 2 disks.
    return static_cast<u32>((total + BACKUP_DISK_BYTES - 1) / BACKUP_DISK_BYTES);
  }
  return CountBackupDisks(fileBytes, capacity, capacity);
}
