// Every program of a root meets a Settings.ini it cannot read (a folder, or a file it may
// not read) with a message that gives the system's reason, and stops before it changes
// anything; the host says why it cannot write the settings file.
#include "programs/zavorirov/tests/HostRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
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

// A Settings.ini that is a FIFO (which blocked every program in its open, silent, deaf to
// SIGTERM) or a link to /dev/zero (read without end) stops each program at once with the
// reason, and stays what it was.
TEST_F(HostRunTest, NotAFileAsTheSettingsFileStopsEveryProgramWithTheReason) {
  const std::string file = mRoot + "/Settings.ini";
  for (const char* what : {"a FIFO", "a link to /dev/zero"}) {
    std::filesystem::remove(file);
    if (std::string(what) == "a FIFO") {
      ASSERT_EQ(mkfifo(file.c_str(), 0666), 0);
    } else {
      std::filesystem::create_symlink("/dev/zero", file);
    }
    for (const PROGRAM_RUN& program : Programs()) {
      SCOPED_TRACE(std::string(what) + ", " + program.name);
      std::vector<std::string> arguments = {program.name, "--root", mRoot};
      arguments.insert(arguments.end(), program.arguments.begin(), program.arguments.end());
      std::string text;
      EXPECT_EQ(RunToEnd(arguments, &text), program.failure) << text;
      EXPECT_NE(text.find(ProgramName(program.name) + ": cannot read the settings file " + file +
                          ": not a regular file"),
                std::string::npos)
          << text;
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mRoot), {}), 1);  // Settings.ini alone
    }
  }
  EXPECT_TRUE(std::filesystem::is_symlink(file));
}

// The other files of a root that a program reads whole or in part: a FIFO as a bank's
// Bank.inf, as the console's TestBench.ini or as the simulated cards' simcard.conf hangs
// nothing; the program goes on without it or stops with the reason.
TEST_F(HostRunTest, NotAFileAmongTheFilesOfTheRootHangsNoProgram) {
  std::ofstream(mRoot + "/Settings.ini") << "[HKLM\\Software\\Tervoxa\\Orvex]\nSimulatedCards=n:1\n"
                                            "WRITEABLE_DRIVE=s:F:\n";
  const std::string bank = mRoot + "/F/Orvex/DriveD/UserPresets/000.bnk";
  std::filesystem::create_directories(bank);
  ASSERT_EQ(mkfifo((bank + "/Bank.inf").c_str(), 0666), 0);
  std::string all;
  EXPECT_TRUE(RunsAndStops(mRoot, &all)) << all;
  EXPECT_TRUE(std::filesystem::is_fifo(bank + "/Bank.inf"));

  const std::string ini = mRoot + "/F/Orvex/Diags/TestBench.ini";
  std::filesystem::create_directories(mRoot + "/F/Orvex/Diags");
  ASSERT_EQ(mkfifo(ini.c_str(), 0666), 0);
  std::string text;
  EXPECT_EQ(RunToEnd({TESTBENCH_PATH, "--root", mRoot, "--headless"}, &text, false, true), 0) << text;
  EXPECT_NE(text.find("The registry's defaults are used: cannot read F:\\Orvex\\Diags\\TestBench.ini: "
                      "not a regular file"),
            std::string::npos)
      << text;
  EXPECT_TRUE(std::filesystem::is_fifo(ini));

  ASSERT_EQ(mkfifo((mRoot + "/simcard.conf").c_str(), 0666), 0);
  text.clear();
  EXPECT_EQ(RunToEnd({ZAVORIROV_PATH, "--root", mRoot}, &text), 1) << text;
  EXPECT_NE(text.find("cannot read " + mRoot + "/simcard.conf: not a regular file"), std::string::npos) << text;
  EXPECT_NE(text.find("the DSP-card library did not initialise"), std::string::npos) << text;
}

// Thousands of lines that cannot be read are reported once each in a run, however often the
// programs read the file; the ring log keeps its boot line and takes the first 256 reports
// and a line that says the others went to standard error.
TEST_F(HostRunTest, EachBadSettingsLineIsReportedOncePerRunAndTheRingLogKeepsItsBootLine) {
  constexpr int kBadLines = 2000;
  std::string written = "[HKLM\\Software\\Tervoxa\\Orvex]\nSimulatedCards=n:1\nWRITEABLE_DRIVE=s:F:\n";
  for (int i = 0; i < kBadLines; ++i) written += "bad line " + std::to_string(i) + "\n";
  const std::string file = mRoot + "/Settings.ini";
  std::ofstream(file) << written;
  const auto countReports = [&](const std::string& text) {
    std::vector<int> seen(kBadLines, 0);
    for (size_t at = 0; (at = text.find(": cannot read 'bad line ", at)) != std::string::npos; ++at) {
      const int line = std::atoi(text.c_str() + at + 24);
      if (line >= 0 && line < kBadLines) ++seen[line];
    }
    return seen;
  };

  std::string all;
  EXPECT_TRUE(RunsAndStops(mRoot, &all, true)) << all.substr(all.size() > 2000 ? all.size() - 2000 : 0);
  EXPECT_EQ(countReports(all), std::vector<int>(kBadLines, 1));
  const std::string log = ReadRingLog(mRoot);
  EXPECT_NE(log.find("****APPLICATION_BOOT::"), std::string::npos);
  EXPECT_NE(log.find(file + ": more than 256 problems: the others are reported on standard error only"),
            std::string::npos);
  const std::vector<int> logged = countReports(log);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), 1), 256);

  std::string text;
  EXPECT_EQ(RunToEnd({TESTBENCH_PATH, "--root", mRoot, "--headless"}, &text, false, true), 0);
  EXPECT_EQ(countReports(text), std::vector<int>(kBadLines, 1));
}

}  // namespace
