/*
 * Flushes a stdio stream before closing it, and asks the OS to flush the drive that a path's first
 * character names.
 */
#include "DRAV/Files/FileSystemFlush.h"

#include <string>

#include "platform/os/Files.h"

void CloseAndFlush(std::FILE* stream) {
  if (stream == nullptr) return;
  std::fflush(stream);
  std::fclose(stream);
}

void FlushFileSystem(const char* path) {
  if (path == nullptr || path[0] == '\0') return;
  OsFlushFolder(std::string(1, path[0]) + ":");
}
