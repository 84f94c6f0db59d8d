/*
 * Keeps one append-only pass file open on a handle and counts the bytes that reached it, so Size
 * gives the next record's offset. The free functions read or replace a file whole.
 */
#include "DRAV/Automation/ProgramFileMachineManager/cPassFile.h"

#include "foundation/CorvathFile.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/StoredFile.h"

// Any file still open is closed first, and the count restarts at 0.
ERRVAL cPassFile::Start(const std::string& path) {
  Close();
  mSize = 0;
  return WithFileFailureReason(OpenNewCorvathFileWrite(path.c_str(), &mHandle, true));
}

ERRVAL cPassFile::Append(const void* bytes, u32 count) {
  if (mHandle == nullptr) return ERRVAL_FILESYSTEM;
  u32 done = 0;
  const ERRVAL err = WithFileFailureReason(WriteCorvathFile(mHandle, bytes, count, &done));
  // Counts the bytes written even when the write reports a failure.
  mSize += done;
  return err;
}

void cPassFile::Close() {
  if (mHandle != nullptr) OsCloseHandle(mHandle);
  mHandle = nullptr;
}

ERRVAL ReadWholeFile(const std::string& path, std::vector<u8>* bytes) {
  void* handle = nullptr;
  ERRVAL err = OpenExistingCorvathFileRead(path.c_str(), &handle, true);
  if (err != 0) return err;
  u32 size = 0;
  if (!OsGetFileSize(handle, &size)) err = ERRVAL_FILE_READ;
  if (err == 0) {
    bytes->assign(size, 0);
    u32 done = 0;
    // An empty file skips the read and yields an empty vector. After a successful open, the handle
    // is closed on every path.
    if (size != 0) err = ReadCorvathFile(handle, bytes->data(), size, "ReadWholeFile", &done);
  }
  OsCloseHandle(handle);
  return err;
}

ERRVAL WriteWholeFile(const std::string& path, const std::vector<u8>& bytes) {
  // Replaced whole: a process that dies mid-write leaves the old file.
  if (!OsWriteStoredFile(path, bytes.data(), static_cast<u32>(bytes.size())))
    return LogFileFailure(ERRVAL_FILE_WRITE, "Writing %s", path.c_str());
  return 0;
}
