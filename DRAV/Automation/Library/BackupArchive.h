#pragma once
// "A:\Back.arx", one per disk of a session backup (little-endian): a 20-byte header, then
// file entries, each a 132-byte file header {name, bytes of the file from here on} and that
// many bytes of the file, or as many as the disk holds; the next disk starts with the same
// header (its own disk number) and a file header with the bytes still to come.
// While a disk is written its header's second word is BACKUP_DISK_UNFINISHED; it becomes 0
// once the disk's last byte is on it, so a backup cut short (a kill, a failure) never
// passes for a disk that ended full.
#include "platform/os/Types.h"

#include <bit>
#include <cstddef>

static_assert(std::endian::native == std::endian::little,
              "backup records are stored as they lie in memory");

constexpr const char* BACKUP_ARCHIVE_PATH = "A:\\Back.arx";
constexpr u32 BACKUP_ARCHIVE_MAGIC = 0x19FC54FC;
constexpr u32 BACKUP_FILE_NAME_SIZE = 128;
constexpr u32 BACKUP_PIECE = 1024;
constexpr u32 BACKUP_DISK_BYTES = 1400000;  // what one disk is counted for in estimates
constexpr u32 BACKUP_DISK_UNFINISHED = 0xFFFFFFFF;

#pragma pack(push, 1)
struct BACKUP_ARCHIVE_HEADER {
  u32 magic;
  u32 zero;        // 0 on a finished disk, BACKUP_DISK_UNFINISHED while it is written
  u32 identifier;  // the same on every disk of one backup
  u32 disk;        // 0 for the first
  u32 total;       // bytes of the session's files
};

struct BACKUP_FILE_HEADER {
  char name[BACKUP_FILE_NAME_SIZE];
  u32 bytes;  // of this file from here on, across disks
};
#pragma pack(pop)
static_assert(sizeof(BACKUP_ARCHIVE_HEADER) == 20);
static_assert(sizeof(BACKUP_FILE_HEADER) == 132);
static_assert(offsetof(BACKUP_FILE_HEADER, bytes) == 128);

// What one disk is counted for in the estimate of a backup of so many files: 1,400,000
// bytes, or less on a floppy too small for that beside the archive's headers (a disk's
// header and, at most, one file header per file and one for the file it continues).
u32 BackupBytesPerDisk(u32 files);
