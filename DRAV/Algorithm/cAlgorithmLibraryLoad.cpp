// Loading the plug-ins of the algorithm folder.
#include "DRAV/Algorithm/cAlgorithmLibrary.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/DriveMap.h"
#include "platform/os/Files.h"
#include "platform/os/Modules.h"

namespace {
using GET_ALGORITHM_STRUCT = ALG_INIT_STRUCT* (*)();
constexpr const char* EXPORT_NAME = "GetAlgorithmStruct";
}  // namespace

ERRVAL cAlgorithmLibrary::mLoadFolder(const std::string& folder) {
  std::string hostFolder;
  std::vector<std::string> names;
  if (!OsMapPath(folder, &hostFolder) || !OsListFolder(hostFolder, OS_MODULE_PATTERN, false, &names)) {
    return ERRVAL_OK;  // no folder: no plug-ins
  }
  // Loading a library runs its code inside the core: a folder or file that anyone but its
  // owner may change is not loaded.
  if (OsWritableByOthers(hostFolder)) {
    LogText("Algorithm folder %s may be changed by others: no plug-in loaded\n",
            hostFolder.c_str());
    return ERRVAL_OK;
  }
  for (const std::string& name : names) {
    const std::string path = hostFolder + "/" + name;
    if (OsWritableByOthers(path)) {
      LogText("Algorithm plug-in %s may be changed by others: skipped\n", path.c_str());
      continue;
    }
    OS_MODULE module = OsLoadModule(path);
    if (module == nullptr) continue;  // not a loadable library
    const ERRVAL result = LoadAlgorithmModule(module);
    if (result != ERRVAL_OK) return result;
  }
  return ERRVAL_OK;
}

ERRVAL cAlgorithmLibrary::LoadAlgorithmModule(OS_MODULE module) {
  auto getStruct = reinterpret_cast<GET_ALGORITHM_STRUCT>(OsFindModuleSymbol(module, EXPORT_NAME));
  if (getStruct == nullptr) {
    OsFreeModule(module);
    return ERRVAL_FILE_FORMAT;
  }
  ALG_INIT_STRUCT* description = getStruct();
  if (description == nullptr) {
    ErrorMessage(ERRVAL_FILE_TRUNCATED, "Adding algorithm");
    OsFreeModule(module);
    return ERRVAL_FILE_TRUNCATED;
  }
  return AddAlgorithm(module, description);
}
