/*
 * Checks existence first so that only a failed move is logged, and both messages carry
 * ERRVAL_FILE_TRUNCATED.
 */
#include "DRAV/Presets/DamagedFile.h"

#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/StoredFile.h"

bool KeepDamagedFile(const std::string& path, const char* replacement) {
  if (!OsFileExists(path)) return false;
  std::string copy;
  if (!OsKeepDamagedCopy(path, &copy)) {
    ErrorMessage(ERRVAL_FILE_TRUNCATED, "%s is damaged and could not be kept aside", path.c_str());
    return false;
  }
  ErrorMessage(ERRVAL_FILE_TRUNCATED, "%s is damaged: kept as %s and replaced by %s", path.c_str(), copy.c_str(),
               replacement);
  return true;
}
