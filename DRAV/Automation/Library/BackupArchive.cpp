#include "DRAV/Automation/Library/BackupArchive.h"

#include "platform/os/Files.h"

u32 BackupBytesPerDisk(u32 files) {
  const u64 capacity = OsGetMediaCapacity('A');
  if (capacity == 0) return BACKUP_DISK_BYTES;
  const u64 headers = sizeof(BACKUP_ARCHIVE_HEADER) + static_cast<u64>(files + 1) * sizeof(BACKUP_FILE_HEADER);
  const u64 room = capacity > headers ? capacity - headers : 1;
  return static_cast<u32>(room < BACKUP_DISK_BYTES ? room : BACKUP_DISK_BYTES);
}
