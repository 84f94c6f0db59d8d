// The host program on a root whose algorithm folder holds the built modules, as a site's
// install leaves them: what its console says of a folder or module the core refuses to load.
#include "programs/zavorirov/tests/HostRun.h"
#include "platform/os/tests/MachineSettingsText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

// The lines of the host's output that speak of algorithms.
std::string AlgorithmLines(const std::string& output) {
  std::istringstream lines(output);
  std::string told;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("lgorithm") != std::string::npos) told += line + "\n";
  }
  return told;
}

// Group write is what an install under a umask of 002 leaves; the host runs all the same
// (its start answers 0), and says which folder or module it refused and why, where "No
// algorithm module" would have hidden modules that are there.
TEST_F(HostRunTest, AModuleFolderRefusedIsToldOnTheHostsConsole) {
  const std::string folder = "D:\\Orvex\\App\\Algorithms";
  const struct {
    const char* what;
    bool modules;  // every built module, or none
    mode_t folderMode, pentaSheetMode;
    std::string told;
  } cases[] = {
      {"a folder others may change", true, 0775, 0755,
       "Algorithm folder " + folder + " may be changed by others: no program can be loaded\n"},
      {"a module others may change", true, 0755, 0775,
       "Algorithm module " + folder + "\\PentaSheet.so may be changed by others: skipped\n"},
      {"an empty folder", false, 0755, 0, "No algorithm module in " + folder + ": no program can be loaded\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string root = mRoot + "/" + std::to_string(&c - cases);
    const std::string algorithms = root + "/D/Orvex/App/Algorithms";
    fs::create_directories(algorithms);
    for (const auto& module : c.modules ? fs::directory_iterator(TEST_PLUGIN_DIR) : fs::directory_iterator()) {
      const std::string name = module.path().filename().string();
      fs::copy_file(module.path(), algorithms + "/" + name);
      chmod((algorithms + "/" + name).c_str(), name == "PentaSheet.so" ? c.pentaSheetMode : 0755);
    }
    chmod(algorithms.c_str(), c.folderMode);
    std::ofstream(root + "/Settings.ini") << ORVEX_SECTION + "SimulatedCards=n:1\n";
    std::string all;
    EXPECT_TRUE(RunsAndStops(root, &all)) << all;
    EXPECT_NE(all.find("Runnable status: 0 "), std::string::npos) << all;
    EXPECT_EQ(AlgorithmLines(all), c.told) << all;
    EXPECT_NE(ReadRingLog(root).find(c.told), std::string::npos);
  }
}

}  // namespace
