#pragma once
// Test fixture helper: a fresh platform root in a temporary folder with drive folders
// A, C, D and F, removed again at the end. Restores the media of A and the clock hooks.
#include "platform/os/Clock.h"
#include "platform/os/DriveMap.h"
#include "platform/os/Files.h"
#include "platform/os/Types.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

class TempRoot {
 public:
  TempRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvex-XXXXXX").string();
    mPath = mkdtemp(pattern.data());
    for (const char* drive : {"A", "C", "D", "F"}) std::filesystem::create_directory(mPath + "/" + drive);
    OsSetPlatformRoot(mPath);
  }
  ~TempRoot() {
    OsSetMediaState('A', OsMediaState::Ready);
    OsSetSleepHook(nullptr);
    OsSetTickSource(nullptr);
    std::error_code error;
    std::filesystem::permissions(mPath, std::filesystem::perms::owner_all, error);
    for (auto& entry : std::filesystem::recursive_directory_iterator(mPath, error)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(mPath, error);
  }
  const std::string& Path() const { return mPath; }

  // Files by their host path below the root ("D/Orvex/App/x"): written with the folders
  // they need, read whole ("" when missing).
  void Put(const std::string& path, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(mPath + "/" + path).parent_path());
    std::ofstream(mPath + "/" + path, std::ios::binary) << text;
  }
  // Bytes of a file by its host path: written with the folders it needs, read whole
  // (empty when missing).
  static void WriteBytes(const std::string& hostPath, const std::vector<u8>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<u8> ReadBytes(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
  }
  std::string Read(const std::string& path) const {
    std::ifstream in(mPath + "/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string mPath;
};
