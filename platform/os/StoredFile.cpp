#include "platform/os/StoredFile.h"

#include "platform/os/DriveMap.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>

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

namespace {

// Gives the damaged file the first free name of "<path>.damaged", ".damaged.2", ...; keep
// makes the name and refuses an existing one (EEXIST), so no earlier copy is overwritten.
template <typename Keep>
bool KeepUnderFreeName(const std::string& path, std::string* copy, Keep keep) {
  const std::string first = path + ".damaged";
  for (u32 number = 1;; ++number) {
    const std::string name = number == 1 ? first : first + "." + std::to_string(number);
    if (keep(name)) {
      if (copy != nullptr) *copy = name;
      return true;
    }
    if (OsGetLastError() != EEXIST) return false;
  }
}

}  // namespace

bool OsKeepDamagedCopy(const std::string& path, std::string* copy) {
  return KeepUnderFreeName(path, copy, [&path](const std::string& name) { return OsRenameFile(path, name); });
}

bool OsKeepDamagedCopyInPlace(const std::string& path, std::string* copy) {
  std::string host;
  if (!OsMapPath(path, &host)) return false;
  return KeepUnderFreeName(path, copy, [&host](const std::string& name) {
    std::string hostName;
    if (!OsMapPath(name, &hostName)) return false;
    if (link(host.c_str(), hostName.c_str()) == 0) return true;
    OsSetLastError(static_cast<u32>(errno));
    return false;
  });
}
