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
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "backup records are stored as they lie in memory");

constexpr const char* BACKUP_ARCHIVE_PATH = "A:\\Back.arx";
constexpr u32 BACKUP_ARCHIVE_MAGIC = 0x19FC54FC;
constexpr u32 BACKUP_FILE_NAME_SIZE = 128;
constexpr u32 BACKUP_PIECE = 1024;
constexpr u32 BACKUP_DISK_BYTES = 1400000;  // a disk in the estimate for a drive of no set size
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

// The disks a backup of files of these sizes (in the order it writes them) fills, as it
// writes them: each disk begins with the archive header, each file, and the rest of a file
// cut at a disk's end, with a file header; a file header that does not fit ends the disk.
// The first disk has firstRoom bytes free, every further one diskBytes. Counting stops at
// a disk that takes nothing of the session (the backup refuses such a disk and ends).
u32 CountBackupDisks(const std::vector<u32>& fileBytes, u64 firstRoom, u64 diskBytes);
// The formatted (empty) disks of drive A:'s size a backup of these files takes (0 without
// files), from the drive's size alone: the drive itself is not touched (a disk of other
// files in it only makes the backup ask for one more). A drive without a capacity counts
// BACKUP_DISK_BYTES a disk.
u32 BackupDisksFor(const std::vector<u32>& fileBytes);
