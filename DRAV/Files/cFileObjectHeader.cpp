#include "DRAV/Files/cFileObjectHeader.h"

#include "DRAV/Files/LittleEndian.h"
#include "DRAV/Files/cCorvathFileStruct.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"

cFileObjectHeader::cFileObjectHeader(u32 type, u32 a, u32 b)
    : mMagic(HEADER_MAGIC), mType(type), mEnd(END_UNKNOWN), mA(a), mB(b),
      mOwnPosition(END_UNKNOWN) {}

ERRVAL cFileObjectHeader::mWrite(cCorvathFileStruct* image) const {
  u8 bytes[HEADER_SIZE];
  PutLittleU32(bytes + 0, mMagic);
  PutLittleU32(bytes + 4, mType);
  PutLittleU32(bytes + 8, mEnd);
  PutLittleU32(bytes + 12, mA);
  PutLittleU32(bytes + 16, mB);
  return image->Write(bytes, HEADER_SIZE);
}

ERRVAL cFileObjectHeader::WritePlaceholder(cCorvathFileStruct* image) {
  mEnd = END_UNKNOWN;
  mOwnPosition = image->GetPosition();
  return mWrite(image);
}

ERRVAL cFileObjectHeader::WriteHeader(cCorvathFileStruct* image) {
  mEnd = image->GetPosition();
  ERRVAL err = image->SetPosition(mOwnPosition);
  if (err == 0) err = mWrite(image);
  // The end was a valid position of the image, so returning there cannot fail; a failure
  // is still passed on rather than leaving the caller at the header.
  const ERRVAL back = image->SetPosition(mEnd);
  return err != 0 ? err : back;
}

ERRVAL cFileObjectHeader::LoadHeader(cCorvathFileStruct* image) {
  const u32 position = image->GetPosition();
  u8 bytes[HEADER_SIZE];
  const ERRVAL err = image->Read(bytes, HEADER_SIZE);
  if (err != 0) return err;
  mMagic = GetLittleU32(bytes + 0);
  mType = GetLittleU32(bytes + 4);
  mEnd = GetLittleU32(bytes + 8);
  mA = GetLittleU32(bytes + 12);
  mB = GetLittleU32(bytes + 16);
  mOwnPosition = position;
  if (mMagic != HEADER_MAGIC) {
    ErrorMessage(ERRVAL_FILE_TRUNCATED, "Loading header\n");
    return ERRVAL_FILE_TRUNCATED;
  }
  return 0;
}

ERRVAL cFileObjectHeader::TestHeader(cCorvathFileStruct* image, u32 type) {
  const ERRVAL err = LoadHeader(image);
  if (err != 0) return err;
  return mType == type ? 0 : ERRVAL_NOT_FOUND;
}

ERRVAL cFileObjectHeader::SkipObject(cCorvathFileStruct* image) {
  // A stored end lies behind the header and within the image; any other end is damage, and
  // following it could walk backwards for ever or past the bytes that were loaded.
  if (mOwnPosition == END_UNKNOWN || mEnd < mOwnPosition + HEADER_SIZE || mEnd > image->GetSize()) {
    ErrorMessage(ERRVAL_FILE_TRUNCATED, "Skipping object\n");
    return ERRVAL_FILE_TRUNCATED;
  }
  return image->SetPosition(mEnd);
}
