#pragma once
// Loadable modules (shared libraries): the stand-in of the original's LoadLibrary,
// GetProcAddress and FreeLibrary. Paths are host paths.
#include <string>

using OS_MODULE = void*;

// The file names of loadable modules, as a folder listing's pattern.
inline constexpr const char* OS_MODULE_PATTERN = "*.so";

// Loads a module with every symbol bound at once; null when it does not load.
OS_MODULE OsLoadModule(const std::string& hostPath);
// An exported symbol of a loaded module; null when it has none of that name.
void* OsFindModuleSymbol(OS_MODULE module, const char* name);
void OsFreeModule(OS_MODULE module);
// Whether anyone but the owner may change the file or folder: group or others may write
// it, or it belongs to another user than this process's (or root). False when it is
// missing.
bool OsWritableByOthers(const std::string& hostPath);
