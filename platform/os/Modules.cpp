/*
 * Loads shared modules by host path through dlopen, dlsym and dlclose, and tells whether a file
 * could be changed by anyone but its owner.
 */
#include "platform/os/Modules.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

OS_MODULE OsLoadModule(const std::string& hostPath) {
  // RTLD_NOW makes an unresolved symbol fail the load here rather than at its first call.
  return dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* OsFindModuleSymbol(OS_MODULE module, const char* name) {
  if (module == nullptr || name == nullptr) return nullptr;
  return dlsym(module, name);
}

void OsFreeModule(OS_MODULE module) {
  if (module != nullptr) dlclose(module);
}

bool OsWritableByOthers(const std::string& hostPath) {
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) return false;
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return true;
  // A file owned by root or by this process's effective user passes; any other owner counts as
  // able to change it.
  return info.st_uid != geteuid() && info.st_uid != 0;
}
