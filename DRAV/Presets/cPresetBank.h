#pragma once
// One bank: a folder with Bank.inf and up to ten program files "000.pre" to "009.pre",
// and the in-memory image of both (name, comment, and each slot's valid flag and info).
#include "DRAV/Presets/PresetFiles.h"
#include "DRAV/interface/PresetRecords.h"
#include "platform/os/Types.h"

#include <string>

class cCorvathFileStruct;
class iPresetLibraryOwner;

class cPresetBank {
 public:
  cPresetBank() = default;
  cPresetBank(const cPresetBank&) = delete;
  cPresetBank& operator=(const cPresetBank&) = delete;

  // Keeps owner, index and folder; the name becomes "<label> <index + 1>", the comment
  // and every slot empty.
  void Init(iPresetLibraryOwner* owner, u32 index, const std::string& folder,
            const char* label);
  // False until Init: a bank whose folder could not be made is never used.
  bool IsInitialised() const { return !mFolder.empty(); }

  // Reads Bank.inf (rewriting a missing or foreign one with the default name) and tests
  // every program file. Problems of single files are logged; the result is 0.
  ERRVAL Load();

  // Changes reach the disk with the drive flush that the library makes after each
  // operation, not with one per file.
  // Bank.inf from the image.
  ERRVAL WriteInfo();
  // Name (cut to 16) and comment (cut to 100), written to Bank.inf. A failed write leaves
  // the bank as it was.
  ERRVAL Rename(const char* name);
  ERRVAL SetComment(const char* comment);

  // Removes every program file, empties the slots, names the bank "<label> <index + 1>",
  // empties the comment and writes Bank.inf. The first file that cannot be removed
  // gives 11 and ends it.
  ERRVAL Clear(const char* label);
  // Removes every program file and Bank.inf, ignoring failures, and empties the slots
  // (the session registers at every start and session change).
  void Empty();
  // Removes one program: 6 above program 9, 5 an empty slot, 11 a file not removed.
  ERRVAL DeleteProgram(u32 program);
  // Replaces this bank's programs, slots, name and comment with the source's.
  ERRVAL CopyFrom(const cPresetBank& source);
  // Stores the image (its program object behind the preamble) as the program, with the
  // info given. A failed store leaves the previous program in place.
  ERRVAL StoreProgram(u32 program, const PresetInfoBlock& info, cCorvathFileStruct* image);

  void GetBankData(BankDataStructure* data) const;
  const PresetInfoStructure& Slot(u32 program) const { return mSlots[program]; }
  const std::string& Folder() const { return mFolder; }
  std::string ProgramPath(u32 program) const;
  std::string FilePath(const char* name) const;
  u32 GetIndex() const { return mIndex; }
  const char* GetName() const { return mInfo.name; }
  const char* GetComment() const { return mInfo.comment; }

 private:
  void mSetLabelName(const char* label);
  ERRVAL mChangeText(char* field, u32 fieldSize, const char* text);
  ERRVAL mRemoveProgramFile(u32 program);

  iPresetLibraryOwner* mOwner = nullptr;
  u32 mIndex = 0;
  std::string mFolder;
  std::string mLabel;
  BANK_INFO_FILE mInfo{};
  PresetInfoStructure mSlots[PROGRAMS_PER_BANK] = {};
};
