/*
 * Opens a built plug-in from TEST_PLUGIN_DIR for the object's lifetime and asks its
 * GetAlgorithmStruct export for the description. Tests can look up other exports by name, and the
 * handle is freed on destruction.
 */
#pragma once
// One built plug-in module loaded straight from the build's module folder, with its
// description.
#include <gtest/gtest.h>

#include <string>

#include "DRAV/Algorithm/ALG_INIT_STRUCT.h"
#include "platform/os/Modules.h"

class LoadedModule {
 public:
  explicit LoadedModule(const std::string& module)
      : mHandle(OsLoadModule((std::string(TEST_PLUGIN_DIR) + "/" + module + ".so").c_str())) {
    if (mHandle == nullptr) return;
    using GET = ALG_INIT_STRUCT* (*)();
    auto get = reinterpret_cast<GET>(OsFindModuleSymbol(mHandle, "GetAlgorithmStruct"));
    // The description stays null if the file did not open or lacks the export, so callers assert
    // on it before use.
    if (get != nullptr) description = get();
  }
  ~LoadedModule() {
    if (mHandle != nullptr) OsFreeModule(mHandle);
  }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  template <typename T>
  T Symbol(const char* name) const {
    return reinterpret_cast<T>(OsFindModuleSymbol(mHandle, name));
  }

  ALG_INIT_STRUCT* description = nullptr;

 private:
  OS_MODULE mHandle;
};
