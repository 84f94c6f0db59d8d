#include "DRAV/Presets/cPresetBank.h"

#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Presets/BankInfoFile.h"
#include "DRAV/Presets/DamagedFile.h"
#include "DRAV/Presets/PresetProgramFile.h"
#include "foundation/CorvathFile.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/StoredFile.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr const char* kBankInfoName = "Bank.inf";
constexpr const char* kConversionName = "Preset.tmp";
constexpr const char* kDoomedName = "Doomed.pre";

// Removes a file whatever its read-only mark; false when it is still there.
bool RemoveFile(const std::string& path) {
  if (!OsFileExists(path)) return true;
  OsSetFileAttributesNormal(path);
  return OsDeleteFile(path);
}
}  // namespace

void cPresetBank::Init(iPresetLibraryOwner* owner, u32 index, const std::string& folder,
                       const char* label) {
  mOwner = owner;
  mIndex = index;
  mFolder = folder;
  mLabel = label;
  std::memset(&mInfo, 0, sizeof mInfo);
  mInfo.magic = BANK_INFO_MAGIC;
  mSetLabelName(label);
  for (PresetInfoStructure& slot : mSlots) slot = PresetInfoStructure{};
}

void cPresetBank::mSetLabelName(const char* label) {
  char name[64];
  std::snprintf(name, sizeof name, "%s %u", label, mIndex + 1);
  SetFixedText(mInfo.name, sizeof mInfo.name, name);
}

std::string cPresetBank::FilePath(const char* name) const { return mFolder + "\\" + name; }

std::string cPresetBank::ProgramPath(u32 program) const {
  char name[16];
  std::snprintf(name, sizeof name, "%03u.pre", program);
  return FilePath(name);
}

ERRVAL cPresetBank::Load() {
  // What a write killed midway left of the bank's files goes: the files themselves are whole.
  OsRemoveStoredFileTemporary(FilePath(kBankInfoName));
  OsRemoveStoredFileTemporary(FilePath(kDoomedName));
  for (u32 program = 0; program < PROGRAMS_PER_BANK; ++program) OsRemoveStoredFileTemporary(ProgramPath(program));
  bool cut = false;
  if (!ReadBankInfoFile(FilePath(kBankInfoName), BANK_INFO_MAGIC, &mInfo, &cut)) {
    KeepDamagedFile(FilePath(kBankInfoName), "the default name");
    mSetLabelName(mLabel.c_str());
    std::memset(mInfo.comment, 0, sizeof mInfo.comment);
    const ERRVAL result = WriteInfo();
    if (result != 0) ErrorMessage(result, "Setting Bank name %s", mFolder.c_str());
  } else if (cut) {
    // A cut file keeps what it held of the name (the default name when nothing) and is
    // written whole again, its damaged self kept beside it.
    if (mInfo.name[0] == '\0') mSetLabelName(mLabel.c_str());
    KeepDamagedFile(FilePath(kBankInfoName), "its name and an empty comment");
    const ERRVAL result = WriteInfo();
    if (result != 0) ErrorMessage(result, "Setting Bank name %s", mFolder.c_str());
  }
  for (u32 program = 0; program < PROGRAMS_PER_BANK; ++program) {
    const std::string path = ProgramPath(program);
    const ERRVAL result = TestProgramFile(mOwner, &mSlots[program], path, FilePath(kConversionName));
    if (result == 0 || result == ERRVAL_NOT_FOUND) continue;
    ErrorMessage(result, "Testing Preset %s", path.c_str());
    // The slot shows empty, and the next store there must not destroy what the file holds.
    KeepDamagedFile(path, "an empty register");
  }
  return 0;
}

ERRVAL cPresetBank::WriteInfo() { return WriteBankInfoFile(FilePath(kBankInfoName), mInfo); }

ERRVAL cPresetBank::Rename(const char* name) {
  return mChangeText(mInfo.name, sizeof mInfo.name, name);
}

ERRVAL cPresetBank::SetComment(const char* comment) {
  return mChangeText(mInfo.comment, sizeof mInfo.comment, comment);
}

ERRVAL cPresetBank::mChangeText(char* field, u32 fieldSize, const char* text) {
  return ChangeBankInfoText(FilePath(kBankInfoName), &mInfo, field, fieldSize, text);
}

ERRVAL cPresetBank::mRemoveProgramFile(u32 program) {
  if (!RemoveFile(ProgramPath(program))) return ERRVAL_FILESYSTEM;
  mSlots[program].valid = 0;
  return 0;
}

ERRVAL cPresetBank::Clear(const char* label) {
  // Every numbered file goes, also one that failed its test: a copy into this bank must
  // never meet a leftover.
  for (u32 program = 0; program < PROGRAMS_PER_BANK; ++program) {
    const ERRVAL result = mRemoveProgramFile(program);
    if (result != 0) {
      ErrorMessage(result, "Clearing %s", ProgramPath(program).c_str());
      return result;
    }
  }
  mSetLabelName(label);
  std::memset(mInfo.comment, 0, sizeof mInfo.comment);
  return WriteInfo();
}

void cPresetBank::Empty() {
  for (u32 program = 0; program < PROGRAMS_PER_BANK; ++program) {
    RemoveFile(ProgramPath(program));
    mSlots[program].valid = 0;
  }
  RemoveFile(FilePath(kBankInfoName));
}

ERRVAL cPresetBank::DeleteProgram(u32 program) {
  if (program >= PROGRAMS_PER_BANK) return ERRVAL_OUT_OF_RANGE;
  if (mSlots[program].valid == 0) return ERRVAL_NOT_FOUND;
  return mRemoveProgramFile(program);
}

ERRVAL cPresetBank::CopyFrom(const cPresetBank& source) {
  ERRVAL result = Clear("");
  for (u32 program = 0; result == 0 && program < PROGRAMS_PER_BANK; ++program) {
    const std::string from = source.ProgramPath(program);
    if (OsFileExists(from) && !OsCopyStoredFile(from, ProgramPath(program))) {
      result = ERRVAL_UNDEFINED;
      ErrorMessage(result, "Copying %s", from.c_str());
    }
  }
  if (result == 0) {
    for (u32 program = 0; program < PROGRAMS_PER_BANK; ++program)
      mSlots[program] = source.mSlots[program];
    SetFixedText(mInfo.name, sizeof mInfo.name, source.mInfo.name);
    SetFixedText(mInfo.comment, sizeof mInfo.comment, source.mInfo.comment);
    result = WriteInfo();
  }
  return result;
}

ERRVAL cPresetBank::StoreProgram(u32 program, const PresetInfoBlock& info,
                                 cCorvathFileStruct* image) {
  PresetInfoStructure& slot = mSlots[program];
  const PresetInfoStructure previous = slot;
  const std::string path = ProgramPath(program);
  const std::string doomed = FilePath(kDoomedName);
  const bool hadProgram = slot.valid != 0;
  // The file may be read-only, and the new one replaces it in one step.
  OsSetFileAttributesNormal(path);
  if (hadProgram) {
    // The previous program is parked as a whole copy until the new one is whole; the
    // program's own file stays in place, so a store cut short at any moment leaves the
    // slot with the old program or the new one.
    RemoveFile(doomed);
    if (!OsCopyStoredFile(path, doomed)) return LogFileFailure(ERRVAL_FILESYSTEM, "Storing preset %s", path.c_str());
    slot.valid = 0;
  }
  slot.info = info;
  ERRVAL result = WriteProgramPreamble(image, info);
  if (result == 0) result = image->SaveFile(path.c_str());
  if (result == 0) {
    RemoveFile(doomed);
    slot.valid = 1;
    return 0;
  }
  // The failed write left the file as it was: the previous program, or none.
  RemoveFile(doomed);
  slot = previous;
  ErrorMessage(result, "Storing preset %s", path.c_str());
  return result;
}

void cPresetBank::GetBankData(BankDataStructure* data) const {
  std::memset(data, 0, sizeof *data);
  SetFixedText(data->name, sizeof data->name, mInfo.name);
  SetFixedText(data->comment, sizeof data->comment, mInfo.comment);
  for (u32 program = 0; program < PROGRAMS_PER_BANK; ++program) data->presets[program] = mSlots[program];
}
