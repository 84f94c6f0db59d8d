#include "DRAV/Presets/DamagedFile.h"

#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"

bool KeepDamagedFile(const std::string& path, const char* replacement) {
  if (!OsFileExists(path)) return false;
  const std::string copy = path + ".damaged";
  OsSetFileAttributesNormal(copy);
  if (!OsReplaceFile(path, copy)) {
    ErrorMessage(ERRVAL_FILE_TRUNCATED, "%s is damaged and could not be kept as %s", path.c_str(), copy.c_str());
    return false;
  }
  ErrorMessage(ERRVAL_FILE_TRUNCATED, "%s is damaged: kept as %s and replaced by %s", path.c_str(), copy.c_str(),
               replacement);
  return true;
}
