#pragma once
// A private root whose algorithm folder tests fill with copies of the test plug-ins, and
// the record of which plug-ins were unloaded (the plug-ins report it to the test program).
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/DriveMap.h"
#include "platform/os/Types.h"

// What the test plug-ins report, in order: 'A' an algorithm object of the plug-in was
// destroyed, 'U' the plug-in was unloaded.
inline std::mutex gPluginEventLock;
inline std::vector<std::pair<char, u32>> gPluginEvents;

extern "C" inline __attribute__((visibility("default"), used)) void TestPluginUnloaded(u32 id) {
  std::lock_guard<std::mutex> lock(gPluginEventLock);
  gPluginEvents.emplace_back('U', id);
}
extern "C" inline __attribute__((visibility("default"), used)) void TestPluginAlgorithmGone(u32 id) {
  std::lock_guard<std::mutex> lock(gPluginEventLock);
  gPluginEvents.emplace_back('A', id);
}

inline std::vector<std::pair<char, u32>> TakePluginEvents() {
  std::lock_guard<std::mutex> lock(gPluginEventLock);
  std::vector<std::pair<char, u32>> taken;
  taken.swap(gPluginEvents);
  return taken;
}

// The ids of the plug-ins unloaded since the last call.
inline std::vector<u32> TakeUnloaded() {
  std::vector<u32> ids;
  for (const auto& [kind, id] : TakePluginEvents()) {
    if (kind == 'U') ids.push_back(id);
  }
  return ids;
}

class TestPluginFolder {
 public:
  // A root of its own, or the algorithm folder inside a root the test already uses.
  explicit TestPluginFolder(const std::string& givenRoot = "") : mOwnsRoot(givenRoot.empty()) {
    root = givenRoot;
    if (mOwnsRoot) {
      char pattern[] = "/tmp/orvex-plugins-XXXXXX";
      if (mkdtemp(pattern) == nullptr) std::abort();
      root = pattern;
      std::filesystem::create_directories(root + "/C");
      std::filesystem::create_directories(root + "/F");
      OsSetPlatformRoot(root);
    }
    folder = root + "/D/Orvex/App/Algorithms";
    std::filesystem::create_directories(folder);
    chmod(folder.c_str(), 0755);  // whatever the umask: the core refuses a folder others may change
    TakeUnloaded();
  }
  ~TestPluginFolder() {
    if (mOwnsRoot) std::filesystem::remove_all(root);
  }

  // Copies the built plug-in under a name of its own (names set the loading order).
  std::string Add(const std::string& plugin, const std::string& as) {
    const std::string target = folder + "/" + as;
    std::filesystem::copy_file(std::string(TEST_PLUGIN_DIR) + "/" + plugin + ".so", target);
    chmod(target.c_str(), 0700);
    return target;
  }
  // Whether the copy is loaded in this process now.
  static bool Loaded(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
  }

  std::string root;
  std::string folder;

 private:
  bool mOwnsRoot;
};
