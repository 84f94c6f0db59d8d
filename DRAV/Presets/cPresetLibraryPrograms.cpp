// Programs the partitions store and load, and their temporary copies. The caller holds
// the library lock.
#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Presets/PresetProgramFile.h"
#include "DRAV/Presets/cPresetLibrary.h"
#include "DRAV/Presets/iPresetLibraryOwner.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"

#include <cstdio>

// The image is reset and positioned at PRESET_OBJECT_OFFSET, the same offset at which ReadProgram
// and ReadTempProgram leave a loaded image. The partition then writes its data from there.
void cPresetLibrary::PrepareProgramBuffer(cCorvathFileStruct* image) {
  image->Init();
  image->SetPosition(PRESET_OBJECT_OFFSET);
  image->SetFileVersion(PRESET_FILE_VERSION);
}

ERRVAL cPresetLibrary::WriteProgram(u32 bank, u32 program, u32 registerType, u32 algorithmFamily,
                                    u32 algorithmId, u32 familyVersion, const char* name,
                                    const char* comment, cCorvathFileStruct* image, u8 confirmed,
                                    u32 unit, u32 partition) {
  bool session = false;
  // No lock is taken here, because the caller holds the library lock. The bank must be writable,
  // and the bank is checked before the program index.
  cPresetBank* found = FindBank(bank, 0, registerType, BANK_KIND_WRITABLE, &session);
  if (found == nullptr) return ERRVAL_NOT_FOUND;
  if (program >= PROGRAMS_PER_BANK) return ERRVAL_OUT_OF_RANGE;
  // Overwriting a filled slot of a session register bank needs the owner's consent. When
  // confirmed, the owner rewrites references to this program for this unit and partition;
  // otherwise it only checks them. A nonzero answer stops the store. An empty slot skips both.
  if (session && found->Slot(program).valid != 0) {
    const ERRVAL refused = confirmed != 0
                               ? mOwner->RewriteProgramReferences(bank, program, unit, partition)
                               : mOwner->CheckProgramReference(bank, program);
    if (refused != 0) return refused;
  }
  // The info block starts zeroed, and name and comment go through SetFixedText into their
  // fixed-size fields.
  PresetInfoBlock info{};
  SetFixedText(info.name, sizeof info.name, name);
  SetFixedText(info.comment, sizeof info.comment, comment);
  info.algorithmFamily = algorithmFamily;
  info.algorithmId = algorithmId;
  info.familyVersion = familyVersion;
  const ERRVAL result = found->StoreProgram(program, info, image);
  if (result == 0) mSessionChanged(session);
  mFlushWriteableDrive();
  return result;
}

ERRVAL cPresetLibrary::ReadProgram(u32 bank, u32 program, u32 registerType,
                                   cCorvathFileStruct* image, u32 partitionType) {
  const cPresetBank* found = FindBank(bank, partitionType, registerType, BANK_KIND_ANY);
  if (found == nullptr || program >= PROGRAMS_PER_BANK || found->Slot(program).valid == 0)
    return ERRVAL_NOT_FOUND;
  // An empty slot answers NOT_FOUND before any file is read.
  const ERRVAL result = image->LoadFile(found->ProgramPath(program).c_str());
  if (result != 0) return result;
  // After the load, the file version is set to PRESET_FILE_VERSION and the family version is taken
  // from the slot's stored info rather than from the file. The answer is the result of positioning
  // at PRESET_OBJECT_OFFSET.
  image->SetFileVersion(PRESET_FILE_VERSION);
  image->SetFamilyVersion(found->Slot(program).info.familyVersion);
  return image->SetPosition(PRESET_OBJECT_OFFSET);
}

std::string cPresetLibrary::mTempProgramPath(const char* prefix, u32 unit, u32 partition) const {
  char name[64];
  // A null prefix counts as empty. For example, prefix "tmp", unit 1 and partition 2 give
  // "tmp12.pre" in the user presets folder.
  std::snprintf(name, sizeof name, "%s%u%u.pre", prefix != nullptr ? prefix : "", unit, partition);
  return mUserPresetsFolder + "\\" + name;
}

ERRVAL cPresetLibrary::WriteTempProgram(const char* prefix, u32 unit, u32 partition,
                                        cCorvathFileStruct* image) {
  const std::string path = mTempProgramPath(prefix, unit, partition);
  // The old copy is deleted first, so a failed write leaves no earlier temp copy at that path.
  DeleteTempProgram(prefix, unit, partition);
  // The temp copy is written with an empty info block as its preamble.
  ERRVAL result = WriteProgramPreamble(image, PresetInfoBlock{});
  if (result == 0) result = image->SaveFile(path.c_str());
  mFlushWriteableDrive();
  return result;
}

ERRVAL cPresetLibrary::ReadTempProgram(const char* prefix, u32 unit, u32 partition,
                                       cCorvathFileStruct* image) {
  const std::string path = mTempProgramPath(prefix, unit, partition);
  ERRVAL result = image->LoadFile(path.c_str());
  // A missing temp copy answers NOT_FOUND without logging. Any other load or positioning failure
  // is logged and returned.
  if (result == ERRVAL_NOT_FOUND) return result;
  if (result == 0) result = image->SetPosition(PRESET_OBJECT_OFFSET);
  if (result != 0) ErrorMessage(result, "Opening temp preset file\n");
  return result;
}

void cPresetLibrary::DeleteTempProgram(const char* prefix, u32 unit, u32 partition) {
  const std::string path = mTempProgramPath(prefix, unit, partition);
  // Attributes are reset to normal before the delete, and neither step reports failure to the
  // caller.
  OsSetFileAttributesNormal(path);
  OsDeleteFile(path);
}
