#include "DRAV/Files/cCorvathFileStruct.h"

#include <algorithm>
#include <cstring>

#include "foundation/CorvathFile.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/StoredFile.h"

cCorvathFileStruct::cCorvathFileStruct()
    : mPosition(0), mSize(0), mData{}, mFileVersion(0), mFamilyVersion(0) {}

void cCorvathFileStruct::Init() {
  mPosition = 0;
  mSize = 0;
}

ERRVAL cCorvathFileStruct::SetPosition(u32 position) {
  if (position >= FILE_IMAGE_SIZE) {
    ErrorMessage(ERRVAL_FILESYSTEM, "Setting file pointer for preset operation");
    return ERRVAL_FILESYSTEM;
  }
  mPosition = position;
  mSize = std::max(mSize, position);
  return 0;
}

ERRVAL cCorvathFileStruct::Write(const void* data, u32 n) {
  // An image must stay loadable, and a file of FILE_IMAGE_SIZE bytes or more is refused
  // on load; so the last byte of the image is never written and every object ends at a
  // position that SetPosition accepts.
  if (n >= FILE_IMAGE_SIZE - mPosition) {
    ErrorMessage(ERRVAL_IMAGE_TOO_BIG, "Saving preset data. Bufptr %d Size %d\n", mPosition, n);
    return ERRVAL_IMAGE_TOO_BIG;
  }
  std::memcpy(mData + mPosition, data, n);
  mPosition += n;
  mSize = std::max(mSize, mPosition);
  return 0;
}

ERRVAL cCorvathFileStruct::Read(void* data, u32 n) {
  if (mPosition > mSize || n > mSize - mPosition) {
    ErrorMessage(ERRVAL_IMAGE_TOO_BIG, "Restoring preset data. Bufptr %d Size %d\n", mPosition, n);
    return ERRVAL_IMAGE_TOO_BIG;
  }
  std::memcpy(data, mData + mPosition, n);
  mPosition += n;
  return 0;
}

ERRVAL cCorvathFileStruct::LoadFile(const char* path) {
  mPosition = 0;
  void* file = nullptr;
  // Shared reading: two readers of one program (two machines loading it, or a session
  // save archiving it) never refuse each other.
  if (OpenExistingCorvathFileReadShared(path, &file, false) != 0) return ERRVAL_NOT_FOUND;
  // Ask for a whole image: a file that fills it is too long to be one.
  u32 length = 0;
  const ERRVAL err = ReadCorvathFile(file, mData, FILE_IMAGE_SIZE, nullptr, &length);
  OsCloseHandle(file);
  if (err == 0) {
    ErrorMessage(ERRVAL_IMAGE_TOO_BIG, "Opening %s for preset read\n", path);
    return ERRVAL_IMAGE_TOO_BIG;
  }
  if (err != ERRVAL_FILE_SHORT) {
    ErrorMessage(ERRVAL_IMAGE_READ_SHORT, "Opening %s for preset read\n", path);
    return ERRVAL_IMAGE_READ_SHORT;
  }
  mSize = length;
  return 0;
}

ERRVAL cCorvathFileStruct::SaveFile(const char* path) const {
  // Replaced whole: a process that dies mid-write leaves the file as it was.
  void* file = OsBeginStoredFile(path);
  if (file == nullptr) return LogFileFailure(ERRVAL_FILESYSTEM, "writing preset %s", path);
  if (WriteCorvathFile(file, mData, mSize, nullptr) != 0) {
    const ERRVAL failed = LogFileFailure(ERRVAL_IMAGE_WRITE_SHORT, "writing preset %s", path);
    OsAbandonStoredFile(file, path);
    return failed;
  }
  if (!OsCommitStoredFile(file, path)) return LogFileFailure(ERRVAL_IMAGE_WRITE_SHORT, "writing preset %s", path);
  return 0;
}
