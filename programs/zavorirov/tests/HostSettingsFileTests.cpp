// Every program of a root meets a Settings.ini it cannot read (a folder, or a file it may
// not read) with a message that gives the system's reason, and stops before it changes
// anything; the host says why it cannot write the settings file.
#include "programs/zavorirov/tests/HostRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct PROGRAM_RUN {
  const char* name;
  std::vector<std::string> arguments;  // after the path and "--root ROOT"
  int failure;                          // its exit status for a failed start
};

std::vector<PROGRAM_RUN> Programs() {
  return {{ZAVORIROV_PATH, {"--cards", "1"}, 1},
          {TESTBENCH_PATH, {"--headless"}, 1},
          {STARTUP_CONSOLE_PATH, {}, 1},
          {SITE_SETUP_PATH, {}, 2},  // the installer's status for a failed install
          {MICROLISTER_HOST_PATH, {"--headless"}, 1}};
}

std::string ProgramName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

struct UNREADABLE_CASE {
  const char* what;
  int error;
  bool asOtherUser;
};

TEST_F(HostRunTest, ASettingsFileThatCannotBeReadStopsEveryProgramWithTheReason) {
  const std::string file = mRoot + "/Settings.ini";
  const std::string written = "[HKLM\\Software\\Tervoxa\\Orvex]\nSimulatedCards=n:1\n";
  const UNREADABLE_CASE cases[] = {{"a folder", EISDIR, false}, {"no read permission", EACCES, true}};
  std::filesystem::permissions(mRoot, std::filesystem::perms::all);
  for (const UNREADABLE_CASE& c : cases) {
    std::filesystem::remove_all(file);
    if (c.error == EISDIR) {
      std::filesystem::create_directory(file);
    } else {
      std::ofstream(file) << written;
      std::filesystem::permissions(file, std::filesystem::perms::owner_write);
    }
    for (const PROGRAM_RUN& program : Programs()) {
      SCOPED_TRACE(std::string(c.what) + ", " + program.name);
      std::vector<std::string> arguments = {program.name, "--root", mRoot};
      arguments.insert(arguments.end(), program.arguments.begin(), program.arguments.end());
      const auto before = Files(mRoot);
      std::string text;
      EXPECT_EQ(RunToEnd(arguments, &text, c.asOtherUser), program.failure) << text;
      EXPECT_NE(text.find(ProgramName(program.name) + ": cannot read the settings file " + file + ": " +
                          std::strerror(c.error)),
                std::string::npos)
          << text;
      EXPECT_EQ(Changed(before, Files(mRoot)), "") << text;
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mRoot), {}), 1);  // Settings.ini alone
    }
  }
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadFile(file), written);
}

// A settings file the host may read but not replace (read-only) stops it with the reason.
TEST_F(HostRunTest, ASettingsFileThatCannotBeWrittenStopsTheHostWithTheReason) {
  const std::string file = mRoot + "/Settings.ini";
  std::ofstream(file) << "[HKLM\\Software\\Tervoxa\\Orvex]\nSimulatedCards=n:1\n";
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  std::string text;
  EXPECT_EQ(RunToEnd({ZAVORIROV_PATH, "--root", mRoot}, &text), 1) << text;
  EXPECT_NE(text.find("Zavorirov: cannot write the settings file in " + mRoot + ": " + std::strerror(EACCES)),
            std::string::npos)
      << text;
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

}  // namespace
