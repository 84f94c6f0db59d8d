#pragma once
// The 20-byte header in front of every object stored in a file image. It names the object's
// kind and the image position just behind the object, so that a reader can check what it
// finds and pass over what it does not understand. An object is written by writing the
// header as a placeholder, then the contents, then back-patching the header.
#include "DRAV/Files/FileObjectType.h"
#include "platform/os/Types.h"

class cCorvathFileStruct;

class cFileObjectHeader {
public:
  static constexpr u32 HEADER_MAGIC = 0xFC121898;
  static constexpr u32 HEADER_SIZE = 20;
  static constexpr u32 END_UNKNOWN = 0xFFFFFFFF;

  cFileObjectHeader(u32 type = 0, u32 a = 0, u32 b = 0);

  // Remembers the image position as this header's own and writes the header with an
  // unknown end.
  ERRVAL WritePlaceholder(cCorvathFileStruct* image);
  // Takes the image position as the object's end, rewrites the header at its own position
  // and returns to the end.
  ERRVAL WriteHeader(cCorvathFileStruct* image);
  // Reads a header at the image position; a wrong magic gives 2.
  ERRVAL LoadHeader(cCorvathFileStruct* image);
  // LoadHeader, then 5 when the object is not of the given type.
  ERRVAL TestHeader(cCorvathFileStruct* image, u32 type);
  // Moves the image position behind the object; 2 when the stored end lies before the
  // header's own end or past the image's size.
  ERRVAL SkipObject(cCorvathFileStruct* image);

  u32 GetMagic() const { return mMagic; }
  u32 GetType() const { return mType; }
  u32 GetEnd() const { return mEnd; }
  u32 GetA() const { return mA; }
  u32 GetB() const { return mB; }
  u32 GetOwnPosition() const { return mOwnPosition; }

private:
  ERRVAL mWrite(cCorvathFileStruct* image) const;

  u32 mMagic;
  u32 mType;
  u32 mEnd;
  u32 mA;
  u32 mB;
  u32 mOwnPosition;  // END_UNKNOWN until written or loaded
};
