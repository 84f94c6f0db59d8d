#include "DRAV/Presets/BankInfoFile.h"

#include "foundation/CorvathFile.h"
#include "platform/os/Handles.h"

#include <cstring>

bool ReadBankInfoFile(const std::string& path, u32 magic, BANK_INFO_FILE* info) {
  BANK_INFO_FILE stored{};
  u32 done = 0;
  void* file = nullptr;
  if (OpenExistingCorvathFileRead(path.c_str(), &file, false) == 0) {
    ReadCorvathFile(file, &stored, sizeof stored, nullptr, &done);
    OsCloseHandle(file);
  }
  if (done < sizeof stored.magic || stored.magic != magic) return false;
  SetFixedText(info->name, sizeof info->name, stored.name, sizeof stored.name);
  if (done < sizeof stored) {
    std::memset(info->comment, 0, sizeof info->comment);
  } else {
    SetFixedText(info->comment, sizeof info->comment, stored.comment, sizeof stored.comment);
  }
  return true;
}

ERRVAL WriteBankInfoFile(const std::string& path, const BANK_INFO_FILE& info) {
  void* file = nullptr;
  ERRVAL result = OpenNewCorvathFileReadWrite(path.c_str(), &file, true);
  if (result != 0) return result;
  result = WriteCorvathFile(file, &info, sizeof info, nullptr);
  OsCloseHandle(file);
  return result;
}

ERRVAL ChangeBankInfoText(const std::string& path, BANK_INFO_FILE* info, char* field, u32 fieldSize,
                          const char* text) {
  const BANK_INFO_FILE before = *info;
  SetFixedText(field, fieldSize, text);
  const ERRVAL result = WriteBankInfoFile(path, *info);
  if (result != 0) *info = before;
  return result;
}
