/*
 * Converts the log header between its struct and its 144 stored bytes, building each word byte by
 * byte so the little-endian order does not depend on the host. It also checks a header read from
 * disk against the file's size before anyone uses it.
 */
#include "foundation/LogFileHeader.h"

#include "platform/os/Files.h"

#include <cstring>

namespace {

constexpr u32 kHeaderSize = sizeof(LOG_FILE_HEADER);

void PutU32(u8* at, u32 value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<u8>(value >> (8 * i));
}

u32 GetU32(const u8* at) {
  return static_cast<u32>(at[0]) | static_cast<u32>(at[1]) << 8 | static_cast<u32>(at[2]) << 16 |
         static_cast<u32>(at[3]) << 24;
}

}  // namespace

void EncodeLogFileHeader(const LOG_FILE_HEADER& header, u8* bytes) {
  PutU32(bytes + 0, header.magic);
  PutU32(bytes + 4, header.version);
  PutU32(bytes + 8, header.position);
  PutU32(bytes + 12, header.ringSize);
  std::memcpy(bytes + 16, header.reserved, sizeof header.reserved);
}

bool ReadTrustedLogFileHeader(void* file, LOG_FILE_HEADER* header) {
  u8 bytes[kHeaderSize];
  u32 done = 0;
  u32 size = 0;
  if (!OsGetFileSize(file, &size) || size < kHeaderSize) return false;
  if (!OsSetFilePointer(file, 0) || !OsReadFile(file, bytes, kHeaderSize, &done) || done != kHeaderSize) {
    return false;
  }
  LOG_FILE_HEADER read{};
  read.magic = GetU32(bytes + 0);
  read.version = GetU32(bytes + 4);
  read.position = GetU32(bytes + 8);
  read.ringSize = GetU32(bytes + 12);
  std::memcpy(read.reserved, bytes + 16, sizeof read.reserved);
  if (read.magic != LOG_FILE_MAGIC || read.version != LOG_FILE_VERSION) return false;
  // The subtraction runs only after size >= 144 has been checked, so it cannot wrap. A 200-byte
  // file allows a ring of at most 56 bytes.
  if (read.ringSize == 0 || read.ringSize > size - kHeaderSize || read.position > read.ringSize) {
    return false;
  }
  *header = read;
  return true;
}
