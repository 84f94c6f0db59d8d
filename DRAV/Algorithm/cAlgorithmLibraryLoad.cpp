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

// What leaves the system without an algorithm it could have had goes to the ring log and to
// the host's console alike: a start that loads no program must say why where the user looks.
void Tell(const std::string& line) {
  LogText("%s\n", line.c_str());
  CorvathPrintf("%s\n", line.c_str());
}
}  // namespace

// Loading a library runs its code inside the core, so a folder or module that anyone but
// its owner may change is not loaded. Each refusal is told, naming the folder as the system
// names it ("D:\Orvex\App\Algorithms"); "No algorithm module" only when the folder holds
// no module that loads and none was refused.
ERRVAL cAlgorithmLibrary::mLoadFolder(const std::string& folder) {
  std::string shown = folder;
  OsExpandSystemDrive(folder, &shown);
  std::string hostFolder;
  std::vector<std::string> names;  // none when the folder is missing
  if (OsMapPath(folder, &hostFolder)) OsListFolder(hostFolder, OS_MODULE_PATTERN, false, &names);
  if (!names.empty() && OsWritableByOthers(hostFolder)) {
    Tell("Algorithm folder " + shown + " may be changed by others: no program can be loaded");
    return ERRVAL_OK;
  }
  bool refused = false;
  for (const std::string& name : names) {
    const std::string path = hostFolder + "/" + name;
    if (OsWritableByOthers(path)) {
      Tell("Algorithm module " + shown + "\\" + name + " may be changed by others: skipped");
      refused = true;
      continue;
    }
    OS_MODULE module = OsLoadModule(path);
    if (module == nullptr) continue;  // not a loadable library
    const ERRVAL result = LoadAlgorithmModule(module);
    if (result != ERRVAL_OK) return result;
  }
  if (!refused && mModuleCount() == 0) {
    Tell("No algorithm module in " + shown + ": no program can be loaded");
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
