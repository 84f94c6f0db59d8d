// Every program of a root meets a Settings.ini it cannot read (a folder, or a file it may
// not read) with a message that gives the system's reason, and stops before it changes
// anything; the host says why it cannot write the settings file; no program writes a
// settings file past what it reads; every program takes a relative root.
#include "programs/zavorirov/tests/HostRun.h"
#include "platform/os/tests/MachineSettingsText.h"
#include "platform/os/ProgramRoot.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <filesystem>
#include <ostream>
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
  const char* name;
  int error;
  bool unprivileged;  // a test that runs as root reads past the file's permissions
};
void PrintTo(const UNREADABLE_CASE& c, std::ostream* out) { *out << c.name; }

class UnreadableSettingsTest : public HostRunTest, public testing::WithParamInterface<UNREADABLE_CASE> {};

TEST_P(UnreadableSettingsTest, StopsEveryProgramWithTheReason) {
  const UNREADABLE_CASE& c = GetParam();
  const std::string file = mRoot + "/Settings.ini";
  const std::string written = ORVEX_SECTION + "SimulatedCards=n:1\n";
  if (c.error == EISDIR) {
    std::filesystem::create_directory(file);
  } else {
    std::ofstream(file) << written;
    std::filesystem::permissions(file, std::filesystem::perms::owner_write);
  }
  for (const PROGRAM_RUN& program : Programs()) {
    SCOPED_TRACE(program.name);
    std::vector<std::string> arguments = {program.name, "--root", mRoot};
    arguments.insert(arguments.end(), program.arguments.begin(), program.arguments.end());
    const auto before = Files(mRoot);
    std::string text;
    EXPECT_EQ(RunToEnd(arguments, &text, c.unprivileged), program.failure) << text;
    EXPECT_NE(text.find(ProgramName(program.name) + ": cannot read the settings file " + file + ": " +
                        std::strerror(c.error)),
              std::string::npos)
        << text;
    EXPECT_EQ(Changed(before, Files(mRoot)), "") << text;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mRoot), {}), 1);  // Settings.ini alone
  }
  if (c.error != EISDIR) {
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFile(file), written);
  }
}

INSTANTIATE_TEST_SUITE_P(HostRunTest, UnreadableSettingsTest,
                         testing::Values(UNREADABLE_CASE{"AFolder", EISDIR, false},
                                         UNREADABLE_CASE{"NoReadPermission", EACCES, true}),
                         [](const testing::TestParamInfo<UNREADABLE_CASE>& info) { return info.param.name; });

// A settings file the host may read but not replace (read-only) stops it with the reason.
TEST_F(HostRunTest, ASettingsFileThatCannotBeWrittenStopsTheHostWithTheReason) {
  const std::string file = mRoot + "/Settings.ini";
  std::ofstream(file) << ORVEX_SECTION + "SimulatedCards=n:1\n";
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  std::string text;
  EXPECT_EQ(RunToEnd({ZAVORIROV_PATH, "--root", mRoot}, &text), 1) << text;
  EXPECT_NE(text.find("Zavorirov: cannot write the settings file " + mRoot + "/Settings.ini: " + std::strerror(EACCES)),
            std::string::npos)
      << text;
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

// A Settings.ini that is a FIFO (which blocked every program in its open, silent, deaf to
// SIGTERM), a link to /dev/zero (read without end) or a link loop (which a store replaced
// with a plain file) stops each program at once with the reason, and stays what it was.
TEST_F(HostRunTest, NotAFileAsTheSettingsFileStopsEveryProgramWithTheReason) {
  const std::string file = mRoot + "/Settings.ini";
  struct NOT_A_FILE {
    const char* what;
    void (*make)(const std::string& file);
    std::string reason;
  };
  const NOT_A_FILE cases[] = {
      {"a FIFO", [](const std::string& file) { ASSERT_EQ(mkfifo(file.c_str(), 0666), 0); }, "not a regular file"},
      {"a link to /dev/zero", [](const std::string& file) { std::filesystem::create_symlink("/dev/zero", file); },
       "not a regular file"},
      {"a link loop", [](const std::string& file) { std::filesystem::create_symlink("Settings.ini", file); },
       std::strerror(ELOOP)},
  };
  for (const NOT_A_FILE& c : cases) {
    std::filesystem::remove(file);
    c.make(file);
    for (const PROGRAM_RUN& program : Programs()) {
      SCOPED_TRACE(std::string(c.what) + ", " + program.name);
      std::vector<std::string> arguments = {program.name, "--root", mRoot};
      arguments.insert(arguments.end(), program.arguments.begin(), program.arguments.end());
      std::string text;
      EXPECT_EQ(RunToEnd(arguments, &text), program.failure) << text;
      EXPECT_NE(text.find(ProgramName(program.name) + ": cannot read the settings file " + file + ": " + c.reason),
                std::string::npos)
          << text;
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mRoot), {}), 1);  // Settings.ini alone
    }
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), c.what == std::string("a FIFO")
                                                                 ? std::filesystem::file_type::fifo
                                                                 : std::filesystem::file_type::symlink);
  }
  EXPECT_EQ(std::filesystem::read_symlink(file), "Settings.ini");
}

// The other files of a root that a program reads whole or in part: a FIFO as a bank's
// Bank.inf, as the console's TestBench.ini or as the simulated cards' simcard.conf hangs
// nothing; the program goes on without it or stops with the reason.
TEST_F(HostRunTest, NotAFileAmongTheFilesOfTheRootHangsNoProgram) {
  std::ofstream(mRoot + "/Settings.ini") << ORVEX_SECTION + "SimulatedCards=n:1\n"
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
  std::string written = ORVEX_SECTION + "SimulatedCards=n:1\nWRITEABLE_DRIVE=s:F:\n";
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

// A file of exactly size bytes: text, then comment lines (';') that fill it up.
std::string FilledTo(std::string text, size_t size, const std::string& lineEnd) {
  constexpr size_t kLine = 1000;
  while (size - text.size() >= 2 * kLine) text += ";" + std::string(kLine - 1 - lineEnd.size(), 'x') + lineEnd;
  text += ";" + std::string(size - text.size() - 1 - lineEnd.size(), 'x') + lineEnd;
  return text;
}

// A write that would take a settings file past the 1 MiB that every program reads is refused
// with the reason and leaves the file as it was, so the next start still reads it: the host's
// defaults in Settings.ini, the console's Global Settings OK and LOGFILE ON in TestBench.ini.
TEST_F(HostRunTest, SettingsPastTheirLimitAreRefusedAndTheFileStaysReadable) {
  constexpr size_t kLimit = 1024 * 1024;
  const std::string file = mRoot + "/Settings.ini";
  const std::string full = FilledTo(ORVEX_SECTION, kLimit - 5, "\n");
  std::ofstream(file, std::ios::binary) << full;
  std::string text;
  EXPECT_EQ(RunToEnd({ZAVORIROV_PATH, "--root", mRoot}, &text), 1) << text;
  EXPECT_NE(text.find(file + ": storing WRITEABLE_DRIVE would make the file "), std::string::npos) << text;
  EXPECT_NE(text.find("Zavorirov: cannot write the settings file " + mRoot + "/Settings.ini: " + std::strerror(EFBIG)),
            std::string::npos)
      << text;
  EXPECT_EQ(ReadFile(file), full);
  EXPECT_FALSE(std::filesystem::exists(file + ".new"));

  std::ofstream(file, std::ios::binary) << ORVEX_SECTION + "SimulatedCards=n:1\nWRITEABLE_DRIVE=s:F:\n";
  const std::string ini = mRoot + "/F/Orvex/Diags/TestBench.ini";
  std::filesystem::create_directories(mRoot + "/F/Orvex/Diags");
  const std::string settings = FilledTo("[GlobalSettings]\r\nBoardRev=0300000003\r\n", kLimit - 5, "\r\n");
  std::ofstream(ini, std::ios::binary) << settings;
  Program bench = Spawn({TESTBENCH_PATH, "--root", mRoot, "--headless"});
  const std::string input = "\x1bmenu Help/Global Settings\n\x1b" "click 1\nlogfile on\n";
  ASSERT_EQ(write(bench.input, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(bench.input);
  text.clear();
  ReadUntil(bench.output, "\x01never", &text);
  std::fclose(bench.output);
  EXPECT_EQ(WaitExit(bench.pid), 0) << text;
  const std::string reason = "cannot write F:\\Orvex\\Diags\\TestBench.ini: " + std::string(std::strerror(EFBIG));
  EXPECT_NE(text.find("The Global Settings are not saved: " + reason), std::string::npos) << text;
  EXPECT_NE(text.find("Log File Enabled\r\nThe switch is not kept for the next start: " + reason), std::string::npos)
      << text;
  EXPECT_EQ(ReadFile(ini), settings);
  EXPECT_FALSE(std::filesystem::exists(ini + ".new"));
}

// A relative root, on the command line or in ORVEX_ROOT, is the folder below the working
// folder for every program, the diagnostics console as much as the host.
TEST_F(HostRunTest, RelativeRootIsTakenByEveryProgram) {
  std::ofstream(mRoot + "/Settings.ini") << ORVEX_SECTION + "SimulatedCards=n:1\nWRITEABLE_DRIVE=s:F:\n";
  const std::string relative = std::filesystem::relative(mRoot).string();
  ASSERT_FALSE(relative.empty());
  ASSERT_NE(relative[0], '/');
  const std::string lock = mRoot + "/Root.lock";

  std::string all;
  EXPECT_TRUE(RunsAndStops(relative, &all)) << all;
  EXPECT_NE(ReadFile(lock).find(" Zavorirov\n"), std::string::npos);
  EXPECT_NE(ReadRingLog(mRoot).find("****APPLICATION_BOOT::"), std::string::npos);

  const char* given = std::getenv(ORVEX_ROOT_VARIABLE);
  const std::string before = given != nullptr ? given : "";
  struct RUN {
    const char* how;
    std::vector<std::string> arguments;
    bool inEnvironment;
    const char* holder;  // the program named in Root.lock, or nullptr for one that takes no lock
  } runs[] = {
      {"--root", {TESTBENCH_PATH, "--root", relative, "--headless"}, false, " TestBench\n"},
      {"ORVEX_ROOT", {TESTBENCH_PATH, "--headless"}, true, " TestBench\n"},
      {"--root", {MICROLISTER_HOST_PATH, "--root", relative, "--headless"}, false, nullptr},
  };
  for (const RUN& run : runs) {
    SCOPED_TRACE(run.arguments[0] + " " + run.how);
    std::filesystem::remove(lock);
    if (run.inEnvironment) setenv(ORVEX_ROOT_VARIABLE, relative.c_str(), 1);
    std::string text;
    EXPECT_EQ(RunToEnd(run.arguments, &text, false, true), 0) << text;
    if (given != nullptr) {
      setenv(ORVEX_ROOT_VARIABLE, before.c_str(), 1);
    } else {
      unsetenv(ORVEX_ROOT_VARIABLE);
    }
    if (run.holder != nullptr) {
      EXPECT_NE(ReadFile(lock).find(run.holder), std::string::npos) << text;
    }
  }
  EXPECT_TRUE(std::filesystem::is_directory(mRoot + "/F/Orvex/Diags"));
}

}  // namespace
