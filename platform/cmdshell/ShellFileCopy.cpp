#include "platform/cmdshell/ShellFileCopy.h"

#include "platform/os/Files.h"

#include <atomic>
#include <cerrno>

namespace {

std::atomic<SHELL_REPLACE_HOOK> gReplaceHook{nullptr};

COPY_FAULT Fault(COPY_FAULT side, u32 error) {
  OsSetLastError(error);
  return side;
}

// Removes a file whatever its attribute (the copy's own temporary files only). A link of
// that name is not the copy's file: its attribute is not touched through it, and the open
// that writes the temporary replaces it.
void DiscardFile(const std::string& path) {
  OsFolderEntry entry;
  if (!OsGetFolderEntry(path, &entry) || entry.link || entry.kind != OsEntryKind::File) return;
  OsForceDeleteFile(path);
}

// Writes the bytes of from into a new file to (the temporary), flushed to the disk when flush,
// and gives it a copy's permissions (OsSetCopyPermissions) and, when carried, the source's
// read-only attribute.
COPY_FAULT CopyBytes(const std::string& from, const std::string& to, bool flush, COPY_READ_ONLY readOnly) {
  void* source = OsOpenFile(from, OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting);
  if (source == nullptr) return COPY_FAULT::SOURCE;
  void* target =
      OsOpenFile(to, OsFileAccess::Write, OsFileShare::None, OsFileDisposition::CreateAlways, OsLastLink::Replace,
                 OsNewFile::OwnerOnly);
  if (target == nullptr) {
    const u32 error = OsGetLastError();
    OsCloseHandle(source);
    // Something standing at the temporary's own name (a folder) is named as what cannot be
    // written; a drive or folder that takes nothing is told by the target's name.
    OsFolderEntry inTheWay;
    return Fault(OsGetFolderEntry(to, &inTheWay) ? COPY_FAULT::TEMPORARY : COPY_FAULT::TARGET, error);
  }
  COPY_FAULT fault = COPY_FAULT::NONE;
  char buffer[65536];
  for (;;) {
    u32 got = 0;
    if (!OsReadFile(source, buffer, sizeof buffer, &got)) {
      fault = COPY_FAULT::SOURCE;
      break;
    }
    if (got == 0) break;
    if (!OsWriteFile(target, buffer, got, nullptr)) {
      fault = COPY_FAULT::TARGET;
      break;
    }
  }
  if (fault == COPY_FAULT::NONE && flush && !OsFlushFile(target)) fault = COPY_FAULT::TARGET;
  const u32 error = OsGetLastError();
  OsCloseHandle(target);
  OsCloseHandle(source);
  if (fault != COPY_FAULT::NONE) return Fault(fault, error);
  if (!OsSetCopyPermissions(from, to)) return COPY_FAULT::TARGET;
  if (readOnly == COPY_READ_ONLY::CARRIED && OsIsFileReadOnly(from) && !OsSetFileReadOnly(to, true)) {
    return COPY_FAULT::TARGET;
  }
  return COPY_FAULT::NONE;
}

// The path an existing entry of that name has (its spelling on disk), else given.
std::string ExistingSpelling(const std::string& given) {
  const size_t cut = given.find_last_of("\\/");
  std::vector<OsFolderEntry> entries;
  if (cut == std::string::npos || !OsListFolderEntries(given.substr(0, cut + 1), given.substr(cut + 1), &entries) ||
      entries.empty()) {
    return given;
  }
  return given.substr(0, cut + 1) + entries[0].name;
}

}  // namespace

std::string ShellTemporaryPath(const std::string& target) { return target + "~"; }

void SetShellReplaceHook(SHELL_REPLACE_HOOK hook) { gReplaceHook.store(hook); }

COPY_FAULT ShellReplaceFile(const std::string& from, const std::string& given, COPY_READ_ONLY readOnly) {
  const bool exists = OsFileExists(given);
  const std::string to = exists ? ExistingSpelling(given) : given;
  if (exists && OsIsFileReadOnly(to)) return Fault(COPY_FAULT::TARGET, EACCES);
  const std::string temporary = ShellTemporaryPath(to);
  DiscardFile(temporary);
  COPY_FAULT fault = CopyBytes(from, temporary, exists, readOnly);
  if (fault == COPY_FAULT::NONE) {
    if (const SHELL_REPLACE_HOOK hook = gReplaceHook.load()) hook(to);
    if (!OsReplaceFile(temporary, to)) fault = COPY_FAULT::TARGET;
  }
  if (fault != COPY_FAULT::NONE) {
    const u32 error = OsGetLastError();
    DiscardFile(temporary);
    OsSetLastError(error);
  }
  return fault;
}
