/*
 * Forwards each operation to the preset library given at construction and adds nothing of its own.
 * When that library pointer is null, each call still returns without touching the library. Grab
 * and TryGrab return false, Release does nothing, GetPresetInfo returns false,
 * PrepareProgramBuffer falls back to the image's own Init, and every read or write returns
 * ERRVAL_NOT_FOUND. Callers pair a successful Grab with one Release around their library calls.
 */
#include "DRAV/Partition/cPresetPrograms.h"

#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Presets/cPresetLibrary.h"
#include "platform/enums/Errval.h"

// False when there is no library, so a caller that checks the grab never reaches the library calls
// and never calls Release for a hold it does not have.
bool cPresetPrograms::Grab() { return mLibrary != nullptr && mLibrary->Grab(); }

bool cPresetPrograms::TryGrab() { return mLibrary != nullptr && mLibrary->TryGrab(); }

void cPresetPrograms::Release() {
  if (mLibrary) mLibrary->Release();
}

bool cPresetPrograms::GetPresetInfo(u32 bank, u32 program, u32 partitionType, u32 registerType,
                                    PresetInfoStructure* info) {
  return mLibrary != nullptr &&
         mLibrary->GetPresetInfo(bank, program, partitionType, registerType, info);
}

// Without a library the image is still made ready by its own Init, so a caller can go on to fill
// it.
void cPresetPrograms::PrepareProgramBuffer(cCorvathFileStruct* image) {
  if (mLibrary) {
    mLibrary->PrepareProgramBuffer(image);
  } else {
    image->Init();
  }
}

ERRVAL cPresetPrograms::WriteProgram(u32 bank, u32 program, u32 registerType,
                                     u32 algorithmFamily, u32 algorithmId, u32 familyVersion,
                                     const char* name, const char* comment,
                                     cCorvathFileStruct* image, u8 confirmed, u32 unit,
                                     u32 partition) {
  if (!mLibrary) return ERRVAL_NOT_FOUND;
  return mLibrary->WriteProgram(bank, program, registerType, algorithmFamily, algorithmId,
                                familyVersion, name, comment, image, confirmed, unit, partition);
}

ERRVAL cPresetPrograms::ReadProgram(u32 bank, u32 program, u32 registerType,
                                    cCorvathFileStruct* image, u32 partitionType) {
  if (!mLibrary) return ERRVAL_NOT_FOUND;
  return mLibrary->ReadProgram(bank, program, registerType, image, partitionType);
}

ERRVAL cPresetPrograms::WriteTempProgram(const char* prefix, u32 unit, u32 partition,
                                         cCorvathFileStruct* image) {
  if (!mLibrary) return ERRVAL_NOT_FOUND;
  return mLibrary->WriteTempProgram(prefix, unit, partition, image);
}

ERRVAL cPresetPrograms::ReadTempProgram(const char* prefix, u32 unit, u32 partition,
                                        cCorvathFileStruct* image) {
  if (!mLibrary) return ERRVAL_NOT_FOUND;
  return mLibrary->ReadTempProgram(prefix, unit, partition, image);
}
