#include "platform/os/StoredFile.h"

#include "platform/os/Files.h"
#include "platform/os/Handles.h"

#include <atomic>
#include <cerrno>

namespace {

std::atomic<OsStoredFileWriteHook> gWriteHook{nullptr};

bool Fail(void* file, const std::string& temporary) {
  const u32 error = OsGetLastError();
  if (file != nullptr) OsCloseHandle(file);
  OsDeleteFile(temporary);
  OsSetLastError(error);
  return false;
}

}  // namespace

void OsSetStoredFileWriteHook(OsStoredFileWriteHook hook) { gWriteHook.store(hook); }

bool OsWriteStoredFile(const std::string& path, const void* data, u32 size) {
  const std::string temporary = path + ".new";
  // A temporary left by a process that died mid-write is replaced.
  OsSetFileAttributesNormal(temporary);
  void* file = OsOpenFile(temporary, OsFileAccess::Write, OsFileShare::None, OsFileDisposition::CreateAlways);
  if (file == nullptr) return Fail(nullptr, temporary);
  const auto* bytes = static_cast<const u8*>(data);
  const u32 half = size / 2;
  if (!OsWriteFile(file, bytes, half, nullptr)) return Fail(file, temporary);
  if (const OsStoredFileWriteHook hook = gWriteHook.load()) hook(path);
  if (!OsWriteFile(file, bytes + half, size - half, nullptr) || !OsFlushFile(file)) return Fail(file, temporary);
  OsCloseHandle(file);
  if (!OsReplaceFile(temporary, path)) return Fail(nullptr, temporary);
  return true;
}

bool OsWriteStoredFile(const std::string& path, const std::string& content) {
  return OsWriteStoredFile(path, content.data(), static_cast<u32>(content.size()));
}

bool OsKeepDamagedCopy(const std::string& path, std::string* copy) {
  const std::string first = path + ".damaged";
  for (u32 number = 1;; ++number) {
    const std::string name = number == 1 ? first : first + "." + std::to_string(number);
    // The rename refuses an existing target, so no earlier copy is ever overwritten.
    if (OsRenameFile(path, name)) {
      if (copy != nullptr) *copy = name;
      return true;
    }
    if (OsGetLastError() != EEXIST) return false;
  }
}
