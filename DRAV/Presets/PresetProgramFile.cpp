/*
 * Checks a stored program file and reads its info block into a bank slot, converting a file of an
 * older layout first. TestProgramFile checks the eight-byte {magic, version} header. It then
 * either reads the current info block directly or passes the loaded image to ConvertProgramFile.
 * That rebuilds the info block from OLD_PRESET_INFO_BLOCK, has the owner convert the program
 * object, saves the result to a temporary path and swaps it over the original.
 * WriteProgramPreamble writes the header and info block at the front of an image, both for
 * converted and for newly stored programs.
 */
#include "DRAV/Presets/PresetProgramFile.h"

#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Presets/PresetFiles.h"
#include "DRAV/Presets/iPresetLibraryOwner.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"

#include <cstring>
#include <memory>

namespace {

// Name and comment as read from a file may lack their terminators.
void TerminateTexts(PresetInfoBlock* info) {
  // Zeroing the last byte of each field makes both texts end inside their fields even when the
  // file filled them completely.
  info->name[PRESET_NAME_LENGTH] = '\0';
  info->comment[PRESET_COMMENT_LENGTH] = '\0';
}

ERRVAL ConvertProgramFile(iPresetLibraryOwner* owner, cCorvathFileStruct* source, u32 version,
                          PresetInfoStructure* slot, const std::string& path,
                          const std::string& temporaryPath) {
  source->SetFileVersion(version);
  OLD_PRESET_INFO_BLOCK old;
  // A file shorter than the header plus the 196-byte old block (204 bytes) cannot hold the old
  // info block.
  if (source->GetSize() < OLD_PRESET_OBJECT_OFFSET) {
    ErrorMessage(ERRVAL_FILE_TRUNCATED, "Converting preset %s", path.c_str());
    return ERRVAL_FILE_TRUNCATED;
  }
  ERRVAL result = source->Read(&old, sizeof old);
  if (result != 0) return result;

  PresetInfoBlock info{};
  SetFixedText(info.name, sizeof info.name, old.name, sizeof old.name);
  SetFixedText(info.comment, sizeof info.comment, old.comment, sizeof old.comment);
  info.algorithmId = old.algorithmId;
  info.familyVersion = old.familyVersion;
  // Files before version 13 store no family, so the owner looks it up from the algorithm id; a
  // version 12 file takes this path.
  info.algorithmFamily = version >= FIRST_VERSION_WITH_FAMILY
                             ? old.algorithmFamily
                             : owner->GetAlgorithmFamily(old.algorithmId);
  source->SetFamilyVersion(info.familyVersion);

  // The converted image is built apart from the source, so the original file is untouched until
  // the new one is saved.
  auto converted = std::make_unique<cCorvathFileStruct>();
  result = WriteProgramPreamble(converted.get(), info);
  // The source moves to offset 204, just past the old info block, where its program object starts.
  if (result == 0) result = source->SetPosition(OLD_PRESET_OBJECT_OFFSET);
  if (result == 0) result = owner->ConvertProgramObject(source, converted.get());
  if (result != 0) {
    ErrorMessage(result, "Converting preset %s", path.c_str());
    return result;
  }
  // The new file goes to the temporary path first and replaces the original only after a
  // successful save.
  OsSetFileAttributesNormal(temporaryPath);
  result = converted->SaveFile(temporaryPath.c_str());
  if (result == 0) {
    OsSetFileAttributesNormal(path);
    if (!OsReplaceFile(temporaryPath, path)) result = ERRVAL_FILESYSTEM;
  }
  if (result != 0) {
    ErrorMessage(result, "Converting preset %s", path.c_str());
    return result;
  }
  // The slot's info is set only after the replace succeeds; TestProgramFile then terminates the
  // texts and marks the slot valid.
  slot->info = info;
  return 0;
}

}  // namespace

ERRVAL WriteProgramPreamble(cCorvathFileStruct* image, const PresetInfoBlock& info) {
  u32 header[2] = {PRESET_FILE_MAGIC, PRESET_FILE_VERSION};
  ERRVAL result = image->SetPosition(0);
  if (result == 0) result = image->Write(header, sizeof header);
  if (result == 0) result = image->Write(&info, sizeof info);
  return result;
}

ERRVAL TestProgramFile(iPresetLibraryOwner* owner, PresetInfoStructure* slot,
                       const std::string& path, const std::string& temporaryPath) {
  // Marked invalid up front so that every early return leaves the slot empty.
  slot->valid = 0;
  auto image = std::make_unique<cCorvathFileStruct>();
  ERRVAL result = image->LoadFile(path.c_str());
  if (result != 0) return result;
  u32 header[2] = {};
  if (image->GetSize() < PRESET_HEADER_BYTES) return ERRVAL_FILE_TRUNCATED;
  result = image->Read(header, sizeof header);
  if (result != 0) return result;
  if (header[0] != PRESET_FILE_MAGIC) return ERRVAL_FILE_FORMAT;
  const u32 version = header[1];
  // Newer versions are refused. Older ones are converted (version 12 goes through
  // ConvertProgramFile), and version 18 is read directly.
  if (version > PRESET_FILE_VERSION) return ERRVAL_VERSION;
  if (version < PRESET_FILE_VERSION) {
    result = ConvertProgramFile(owner, image.get(), version, slot, path, temporaryPath);
  } else if (image->GetSize() <= PRESET_OBJECT_OFFSET) {
    // Cut at or before the end of its info block: the program object is missing.
    result = ERRVAL_FILE_TRUNCATED;
  } else {
    // Reads the current info block from just after the header straight into the slot.
    result = image->Read(&slot->info, sizeof slot->info);
  }
  if (result != 0) return result;
  TerminateTexts(&slot->info);
  slot->valid = 1;
  return 0;
}
