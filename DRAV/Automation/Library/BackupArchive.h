#pragma once
// "A:\Back.arx", one per disk of a session backup (little-endian): a 20-byte header, then
// file entries, each a 132-byte file header {name, bytes of the file from here on} and that
// many bytes of the file, or as many as the disk holds; the next disk starts with the same
// header (its own disk number) and a file header with the bytes still to come.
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

#pragma pack(push, 1)
struct BACKUP_ARCHIVE_HEADER {
  u32 magic;
  u32 zero;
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
