/*
 * Reads the ring's two spans, the older one (from the write position to the ring's end) first,
 * into a local string. That string replaces the caller's text only when the header and both reads
 * succeed.
 */
#include "foundation/RingLogReader.h"

#include "foundation/LogFileHeader.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"

#include <vector>

namespace {

bool AppendRange(void* file, u32 from, u32 to, std::string* text) {
  if (to <= from) return true;
  std::vector<char> bytes(to - from);
  u32 done = 0;
  // Ring offsets count from the end of the 144-byte header. A ring of 100 at position 30 reads
  // file bytes 174..243, then 144..173.
  if (!OsSetFilePointer(file, sizeof(LOG_FILE_HEADER) + from) ||
      !OsReadFile(file, bytes.data(), static_cast<u32>(bytes.size()), &done) || done != bytes.size()) {
    return false;
  }
  for (char c : bytes) {
    if (c != '\0') text->push_back(c);
  }
  return true;
}

}  // namespace

bool ReadRingLogOldestFirst(const char* path, std::string* text) {
  text->clear();
  void* file = OsOpenFile(path, OsFileAccess::Read, OsFileShare::ReadWrite, OsFileDisposition::OpenExisting);
  if (file == nullptr) return false;
  LOG_FILE_HEADER header{};
  std::string read;
  const bool ok = ReadTrustedLogFileHeader(file, &header) &&
                  AppendRange(file, header.position, header.ringSize, &read) &&
                  AppendRange(file, 0, header.position, &read);
  OsCloseHandle(file);
  if (ok) *text = std::move(read);
  return ok;
}
