// File wrappers: platform file calls turned into ERRVAL results, each failure logged.
#include "foundation/CorvathFile.h"

#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Files.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Null and OS_INVALID_HANDLE both count as no file.
bool NoFile(void* handle) { return handle == nullptr || handle == OS_INVALID_HANDLE; }

// Cast to int so the code can be printed with %d.
int LastError() { return static_cast<int>(OsGetLastError()); }

// Shared by the six open wrappers. *handle is nulled first, so a caller sees null on every
// failure. A null path skips the platform entirely and fails with ERRVAL_FILE_OPEN. The logged
// error is then whatever the last error already was.
ERRVAL Open(const char* operation, const char* path, void** handle, bool report, OsFileAccess access,
            OsFileShare share, OsFileDisposition disposition, bool clearReadOnly) {
  *handle = nullptr;
  void* file = nullptr;
  if (path != nullptr) {
    // The attributes are reset before opening, and only for a file that exists, so a read-only
    // file can be opened for writing or truncated.
    if (clearReadOnly && OsFileExists(path)) OsSetFileAttributesNormal(path);
    file = OsOpenFile(path, access, share, disposition);
  }
  if (file == nullptr) {
    // A null path is printed as an empty string, so %s never receives null.
    if (report) ErrorMessage(ERRVAL_FILE_OPEN, "%s: Opening %s.  Error %d\n", operation, path ? path : "", LastError());
    return ERRVAL_FILE_OPEN;
  }
  *handle = file;
  return ERRVAL_OK;
}

}  // namespace

ERRVAL OpenExistingCorvathFileRead(const char* path, void** handle, bool report) {
  return Open("OpenExistingCorvathFileRead", path, handle, report, OsFileAccess::Read, OsFileShare::None,
              OsFileDisposition::OpenExisting, false);
}

ERRVAL OpenExistingCorvathFileReadShared(const char* path, void** handle, bool report) {
  return Open("OpenExistingCorvathFileReadShared", path, handle, report, OsFileAccess::Read, OsFileShare::Read,
              OsFileDisposition::OpenExisting, false);
}

// OpenAlways: despite "Existing" in the name, a missing file is created empty rather than refused.
ERRVAL OpenExistingCorvathFileReadWrite(const char* path, void** handle, bool report) {
  return Open("OpenExistingCorvathFileReadWrite", path, handle, report, OsFileAccess::ReadWrite, OsFileShare::None,
              OsFileDisposition::OpenAlways, false);
}

ERRVAL OpenNewCorvathFileWrite(const char* path, void** handle, bool report) {
  return Open("OpenNewCorvathFileWrite", path, handle, report, OsFileAccess::Write, OsFileShare::None,
              OsFileDisposition::CreateAlways, false);
}

ERRVAL OpenNewCorvathFileReadWrite(const char* path, void** handle, bool report) {
  return Open("OpenNewCorvathFileReadWrite", path, handle, report, OsFileAccess::ReadWrite, OsFileShare::None,
              OsFileDisposition::CreateAlways, true);
}

ERRVAL OpenCorvathFileReadWrite(const char* path, void** handle, bool report) {
  return Open("OpenCorvathFileReadWrite", path, handle, report, OsFileAccess::ReadWrite, OsFileShare::None,
              OsFileDisposition::OpenAlways, true);
}

// Both failures are logged whatever the caller wants. There is no report flag here.
ERRVAL SetCorvathFilePointer(void* handle, u32 offset) {
  if (NoFile(handle)) {
    ErrorMessage(ERRVAL_NO_FILE, "Moving file pointer.\n");
    return ERRVAL_NO_FILE;
  }
  if (!OsSetFilePointer(handle, offset)) {
    ErrorMessage(ERRVAL_FILE_SEEK, "Moving file pointer. Last error %d\n", LastError());
    return ERRVAL_FILE_SEEK;
  }
  return ERRVAL_OK;
}

ERRVAL GetCorvathFilePointer(void* handle, u32* position) {
  *position = 0;
  if (NoFile(handle)) {
    ErrorMessage(ERRVAL_NO_FILE, "Fetching file pointer.\n");
    return ERRVAL_NO_FILE;
  }
  if (!OsGetFilePointer(handle, position)) {
    *position = 0;
    ErrorMessage(ERRVAL_FILE_TELL, "Fetching file pointer. Last error %d\n", LastError());
    return ERRVAL_FILE_TELL;
  }
  return ERRVAL_OK;
}

ERRVAL ReadCorvathFile(void* handle, void* buffer, u32 count, const char* caller, u32* done) {
  // *done is cleared up front and later set to the bytes actually moved, even on failure. A null
  // caller only silences the log, never the result.
  if (done != nullptr) *done = 0;
  if (NoFile(handle)) {
    if (caller != nullptr) ErrorMessage(ERRVAL_NO_FILE, "%s->ReadCorvathFile.\n", caller);
    return ERRVAL_NO_FILE;
  }
  u32 read = 0;
  if (!OsReadFile(handle, buffer, count, &read)) {
    if (done != nullptr) *done = read;
    if (caller != nullptr) ErrorMessage(ERRVAL_FILE_READ, "%s->ReadCorvathFile. Error %d\n", caller, LastError());
    return ERRVAL_FILE_READ;
  }
  if (done != nullptr) *done = read;
  // A short read is its own error. Count 512 with 100 bytes read sets *done to 100 and returns
  // ERRVAL_FILE_SHORT. A read at end of file gives 0 < count, so it also returns
  // ERRVAL_FILE_SHORT.
  if (read < count) {
    if (caller != nullptr) {
      ErrorMessage(ERRVAL_FILE_SHORT, "%s->ReadCorvathFile. Xfer %d of %d\n", caller, static_cast<int>(read),
                   static_cast<int>(count));
    }
    return ERRVAL_FILE_SHORT;
  }
  return ERRVAL_OK;
}

ERRVAL WriteCorvathFile(void* handle, const void* buffer, u32 count, u32* done) {
  if (done != nullptr) *done = 0;
  if (NoFile(handle)) {
    ErrorMessage(ERRVAL_NO_FILE, "Writing file.\n");
    return ERRVAL_NO_FILE;
  }
  u32 written = 0;
  const bool ok = OsWriteFile(handle, buffer, count, &written);
  if (done != nullptr) *done = written;
  if (!ok || written < count) {
    // A call that succeeded but moved fewer bytes returns ERRVAL_FILE_SHORT; a failed call returns
    // ERRVAL_FILE_WRITE. Both log the last error.
    const ERRVAL code = ok ? ERRVAL_FILE_SHORT : ERRVAL_FILE_WRITE;
    ErrorMessage(code, "Writing file. Error %d\n", LastError());
    return code;
  }
  return ERRVAL_OK;
}

ERRVAL SetPointerAndReadCorvathFile(void* handle, u32 offset, void* buffer, u32 count, u32* done) {
  if (done != nullptr) *done = 0;
  // A failed seek returns its own code with *done still 0, and nothing is read.
  const ERRVAL moved = SetCorvathFilePointer(handle, offset);
  if (moved != ERRVAL_OK) return moved;
  // The read is logged under this function's name, so its failures are always reported.
  return ReadCorvathFile(handle, buffer, count, "SetPointerAndReadCorvathFile", done);
}

ERRVAL SetPointerAndWriteCorvathFile(void* handle, u32 offset, const void* buffer, u32 count, u32* done) {
  if (done != nullptr) *done = 0;
  // Same order as the read: seek first, and no write happens when the seek fails.
  const ERRVAL moved = SetCorvathFilePointer(handle, offset);
  if (moved != ERRVAL_OK) return moved;
  return WriteCorvathFile(handle, buffer, count, done);
}

ERRVAL WithFileFailureReason(ERRVAL result) {
  // OK returns at once without consulting the platform's last error.
  if (result == ERRVAL_OK) return ERRVAL_OK;
  const ERRVAL carried = ErrvalOfSystemError(OsGetLastError());
  // The system's error is used only when it maps to an ERRVAL carrying a nonzero system code.
  // Otherwise the caller's code is kept.
  return SystemErrorOfErrval(carried) != 0 ? carried : result;
}

ERRVAL LogFileFailure(ERRVAL withoutReason, const char* format, ...) {
  // The code is taken before formatting, so nothing called below can replace the failure's last
  // error first.
  const ERRVAL code = WithFileFailureReason(withoutReason);
  char text[LOG_MESSAGE_MAX + 1];
  va_list arguments;
  va_start(arguments, format);
  // A formatting error leaves empty text; longer text is cut at LOG_MESSAGE_MAX.
  if (std::vsnprintf(text, sizeof text, format, arguments) < 0) text[0] = '\0';
  va_end(arguments);
  // The system's error text is appended in parentheses only when the code carries a system error.
  if (const u32 error = SystemErrorOfErrval(code)) {
    ErrorMessage(code, "%s (%s)", text, OsErrorText(error).c_str());
  } else {
    ErrorMessage(code, "%s", text);
  }
  return code;
}
