#pragma once
// The fixed-size file image in which stored objects (programs, presets, parameter lists)
// are built in memory and then written to disk in one piece, or read from disk and then
// taken apart. An image never grows past FILE_IMAGE_SIZE bytes.
#include "platform/os/Types.h"

class cCorvathFileStruct {
public:
  static constexpr u32 FILE_IMAGE_SIZE = 6000;

  cCorvathFileStruct();

  // Empties the image: position and size become 0.
  void Init();

  // Moves the read/write position. Positions at or past the end of the image are refused.
  ERRVAL SetPosition(u32 position);
  u32 GetPosition() const { return mPosition; }
  u32 GetSize() const { return mSize; }
  const u8* GetData() const { return mData; }

  // Copies n bytes in at the position and advances; refused (800) when they would not fit.
  ERRVAL Write(const void* data, u32 n);
  // Copies n bytes out from the position and advances; refused (800) past the size.
  ERRVAL Read(void* data, u32 n);

  // Reads a whole file into the image (position 0, size = file length).
  ERRVAL LoadFile(const char* path);
  // Writes the image's size bytes to a file, replacing its contents.
  ERRVAL SaveFile(const char* path) const;

  // Versions stamped into and read from stored programs by the preset library.
  u32 GetFileVersion() const { return mFileVersion; }
  void SetFileVersion(u32 version) { mFileVersion = version; }
  u32 GetFamilyVersion() const { return mFamilyVersion; }
  void SetFamilyVersion(u32 version) { mFamilyVersion = version; }

private:
  u32 mPosition;
  u32 mSize;
  u8 mData[FILE_IMAGE_SIZE];
  u32 mFileVersion;
  u32 mFamilyVersion;
};
