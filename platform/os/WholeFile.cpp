// Whole-file reads with a limit: the one way the programs take a text or a small file whole.
#include "platform/os/Files.h"

#include <algorithm>
#include <cerrno>

bool OsReadWholeFile(const std::string& path, u32 limit, std::string* content) {
  content->clear();
  void* file = OsOpenFile(path, OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting);
  if (file == nullptr) return false;
  // Read to the end rather than trust the size: a file may grow meanwhile, and some (the
  // kernel's facts under /proc) say 0. One byte beyond the limit tells a longer file.
  constexpr u32 kChunk = 65536;
  bool read = true;
  u32 done = 0;
  do {
    const size_t before = content->size();
    const u32 want = static_cast<u32>(std::min<u64>(kChunk, u64{limit} + 1 - before));
    content->resize(before + want);
    read = OsReadFile(file, content->data() + before, want, &done);
    content->resize(before + done);
  } while (read && done > 0 && content->size() <= limit);
  const u32 error = read ? (content->size() > limit ? EFBIG : 0) : OsGetLastError();
  OsCloseHandle(file);
  if (error == 0) return true;
  content->clear();
  OsSetLastError(error);
  return false;
}
