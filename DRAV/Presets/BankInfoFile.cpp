/*
 * Reads and writes a fixed-size bank info record. A read accepts a file only when the leading
 * magic matches, always takes the name, and takes the comment only from a complete record.
 * ChangeBankInfoText edits one field in memory, writes the whole record, and undoes the edit when
 * the write fails.
 */
#include "DRAV/Presets/BankInfoFile.h"

#include "foundation/CorvathFile.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/StoredFile.h"

#include <cstring>

bool ReadBankInfoFile(const std::string& path, u32 magic, BANK_INFO_FILE* info, bool* cut) {
  BANK_INFO_FILE stored{};
  u32 done = 0;
  void* file = nullptr;
  if (OpenExistingCorvathFileRead(path.c_str(), &file, false) == 0) {
    ReadCorvathFile(file, &stored, sizeof stored, nullptr, &done);
    OsCloseHandle(file);
  }
  // done stays 0 when the file cannot be opened. A missing or unreadable file therefore fails here
  // just like a wrong magic, and info is left untouched.
  if (done < sizeof stored.magic || stored.magic != magic) return false;
  SetFixedText(info->name, sizeof info->name, stored.name, sizeof stored.name);
  const bool shortFile = done < sizeof stored;
  if (cut != nullptr) *cut = shortFile;
  if (shortFile) {
    // A cut file keeps its name; what is left of the comment is not trusted.
    ErrorMessage(ERRVAL_FILE_TRUNCATED, "%s holds %u of %u bytes: its comment is emptied", path.c_str(), done,
                 static_cast<u32>(sizeof stored));
    std::memset(info->comment, 0, sizeof info->comment);
  } else {
    SetFixedText(info->comment, sizeof info->comment, stored.comment, sizeof stored.comment);
  }
  return true;
}

ERRVAL WriteBankInfoFile(const std::string& path, const BANK_INFO_FILE& info) {
  // Replaced whole: a process that dies here leaves the old name and comment.
  OsSetFileAttributesNormal(path);
  if (!OsWriteStoredFile(path, &info, sizeof info)) return LogFileFailure(ERRVAL_FILE_WRITE, "Writing %s", path.c_str());
  return 0;
}

ERRVAL ChangeBankInfoText(const std::string& path, BANK_INFO_FILE* info, char* field, u32 fieldSize,
                          const char* text) {
  // A copy of the whole record lets a failed write restore every field, not only the one edited.
  const BANK_INFO_FILE before = *info;
  SetFixedText(field, fieldSize, text);
  const ERRVAL result = WriteBankInfoFile(path, *info);
  if (result != 0) *info = before;
  return result;
}
