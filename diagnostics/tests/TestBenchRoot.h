#pragma once
// A temporary root for the TestBench program: drive folders D and F, and (unless told not
// to) the registry value WRITEABLE_DRIVE = "F:" as the host writes it on a new root.
#include "diagnostics/app/DiagSettingsFile.h"
#include "platform/os/DriveMap.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TestBenchRoot {
 public:
  explicit TestBenchRoot(bool writeableDrive = true) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvex-bench-XXXXXX").string();
    mPath = mkdtemp(pattern.data());
    std::filesystem::create_directories(mPath + "/D");
    std::filesystem::create_directories(mPath + "/F");
    OsSetPlatformRoot(mPath);
    OsSetSystemDrive('D');
    if (writeableDrive) OsSettingsSetString(ORVEX_SETTINGS_KEY, SETTING_WRITEABLE_DRIVE.name, "F:");
    OsSettingsSetNumber(ORVEX_SETTINGS_KEY, SETTING_SIMULATED_CARDS.name, 1);
  }
  ~TestBenchRoot() {
    std::error_code error;
    std::filesystem::remove_all(mPath, error);
  }
  const std::string& Path() const { return mPath; }
  std::string Read(const std::string& relative) const {
    std::ifstream in(mPath + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Write(const std::string& relative, const std::string& content) const {
    std::filesystem::create_directories(std::filesystem::path(mPath + "/" + relative).parent_path());
    std::ofstream(mPath + "/" + relative, std::ios::binary) << content;
  }

 private:
  std::string mPath;
};
