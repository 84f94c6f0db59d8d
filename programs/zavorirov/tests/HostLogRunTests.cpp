// The host with a ring log it cannot write: C:\Corvath.log a folder or a FIFO, or drive C:
// too full for a fresh log. The host says once at start why, and runs and stops as usual.
// Likewise a System.cfg the power-up restore cannot write.
#include "programs/zavorirov/tests/HostRun.h"
#include "platform/os/tests/MachineSettingsText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(HostRunTest, AnUnwritableLogIsToldOnceAtStartAndTheHostRunsOn) {
  const struct {
    const char* name;
    std::function<void(const std::string& log)> make;
    const char* settings;
    const char* reason;
  } cases[] = {
      {"folder", [](const std::string& log) { std::filesystem::create_directories(log); }, "",
       "Is a directory"},
      {"fifo", [](const std::string& log) { ASSERT_EQ(0, mkfifo(log.c_str(), 0600)); }, "",
       "not a regular file"},
      {"full drive", [](const std::string&) {}, "[Platform]\nCapacityC=n:4096\n", "No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string root = mRoot + "/" + c.name;
    std::filesystem::create_directories(root + "/C");
    std::ofstream(root + "/Settings.ini") << ORVEX_SECTION + "SimulatedCards=n:1\n" << c.settings;
    ASSERT_NO_FATAL_FAILURE(c.make(root + "/C/Corvath.log"));
    std::string all;
    EXPECT_TRUE(RunsAndStops(root, &all)) << all;
    EXPECT_EQ(1u, Count(all, std::string("The log C:\\Corvath.log cannot be written (") + c.reason +
                                 "); running without it\n"))
        << all;
  }
}

// A fresh root whose System.cfg cannot be written: the power-up restore's defaults are not
// saved, which the host's console tells with the reason (no remote is attached at start).
TEST_F(HostRunTest, ASystemCfgThatCannotBeWrittenAtStartIsToldOnTheConsole) {
  std::filesystem::create_directories(mRoot + "/F/Orvex/DriveD/UserPresets/System.cfg");
  std::ofstream(mRoot + "/Settings.ini") << ORVEX_SECTION + "SimulatedCards=n:1\n";
  std::string all;
  EXPECT_TRUE(RunsAndStops(mRoot, &all)) << all;
  EXPECT_NE(all.find("The system settings are not saved: System.cfg cannot be written (Is a directory)\n"),
            std::string::npos)
      << all;
}

}  // namespace
