#include "DRAV/Presets/FloppyBankFiles.h"

#include "DRAV/Presets/PresetFiles.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/StoredFile.h"

#include <cstdio>
#include <vector>

namespace {
constexpr const char* kBankInfoName = "Bank.inf";

std::string Numbered(u32 number, const char* extension) {
  char name[16];
  std::snprintf(name, sizeof name, "%03u.%s", number, extension);
  return name;
}

std::vector<std::string> BankFileNames(bool withTexts) {
  std::vector<std::string> names{kBankInfoName};
  for (u32 program = 0; program < PROGRAMS_PER_BANK; ++program) {
    if (withTexts) names.push_back(Numbered(program, "txt"));
    names.push_back(Numbered(program, "pre"));
  }
  return names;
}
}  // namespace

ERRVAL ClearFloppyBankFolder(const std::string& folder) {
  for (const std::string& name : BankFileNames(true)) {
    const std::string path = folder + "\\" + name;
    if (!OsFileExists(path)) continue;
    OsSetFileAttributesNormal(path);
    if (!OsDeleteFile(path)) {
      ErrorMessage(ERRVAL_FILESYSTEM, "Clearing %s", path.c_str());
      return ERRVAL_FILESYSTEM;
    }
  }
  return 0;
}

ERRVAL CopyFloppyBankFiles(const std::string& from, const std::string& to) {
  for (const std::string& name : BankFileNames(false)) {
    const std::string source = from + "\\" + name;
    if (!OsFileExists(source)) continue;
    if (!OsCopyStoredFile(source, to + "\\" + name)) {
      ErrorMessage(ERRVAL_UNDEFINED, "Copying %s to %s", source.c_str(), to.c_str());
      return ERRVAL_UNDEFINED;
    }
  }
  return 0;
}
