#include "diagnostics/tests/TestBenchFixture.h"

#include "platform/os/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace {

using namespace testbench_fixture;

TEST_F(TestBenchStartTest, TheBannerComesAtTheFirstTickAndTheStartScriptRunsAfterIt) {
  root.Write("F/Orvex/Diags/start.txt", "ECHO started\n");
  auto frame = Start("F:\\Orvex\\Diags\\start.txt");
  EXPECT_EQ(driver.TakeText(),
            std::string(kBanner) + " STARTED\r\n\r\nFinal report:\r\nAll tests passed.\r\n>");
  gTick += 1000;
  loop.PumpMessages();
  EXPECT_EQ(driver.TakeText(), "");  // the start-up timer ran once
  driver.TypeAndSettle("echo x\r");
  EXPECT_EQ(driver.TakeText(), "echo x\n\r X\r\n>");
}

TEST_F(TestBenchStartTest, AnEnabledLogOpensAtStartAndLogfileStoresItsSwitch) {
  root.Write("F/Orvex/Diags/TestBench.ini", "[GlobalSettings]\r\nLogFileEnable=0100000001\r\n");
  {
    auto frame = Start();
    driver.TypeAndSettle("logfile off\r");
  }
  EXPECT_EQ(root.Read("F/Orvex/Diags/err.txt"), std::string(kBanner) + "logfile off\n\r");
  EXPECT_NE(root.Read("F/Orvex/Diags/TestBench.ini").find("LogFileEnable=0000000000"), std::string::npos);
}

// A switch the settings file cannot take (read-only here) holds for this run and the console
// says it is not kept; a store the file already holds (LOGFILE OFF over the stored off, the
// switch VIEWLOG turns off for its listing) says nothing.
TEST_F(TestBenchStartTest, ALogSwitchTheSettingsFileCannotTakeIsSaidNotToBeKept) {
  root.Write("F/Orvex/Diags/TestBench.ini", "[GlobalSettings]\r\nLogFileEnable=0000000000\r\n");
  ASSERT_TRUE(OsSetFileReadOnly("F:\\Orvex\\Diags\\TestBench.ini", true));
  auto frame = Start();
  driver.TakeText();
  const std::string notKept = "The switch is not kept for the next start: cannot write F:\\Orvex\\Diags\\TestBench.ini: " +
                              std::string(std::strerror(EACCES)) + "\r\n>";
  const std::pair<const char*, std::string> steps[] = {
      {"logfile on\r", "logfile on\n\rLog File Enabled\r\n" + notKept},
      {"viewlog\r", notKept},  // the last store, on again after the listing, is not kept
      {"logfile off\r", "logfile off\n\rLog File disabled\r\n>"},
  };
  for (const auto& [keys, said] : steps) {
    driver.TypeAndSettle(keys);
    const std::string text = driver.TakeText();
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), said.size())), said) << keys;
  }
  EXPECT_EQ(frame->Console().Settings().logFileEnable, 0);
  EXPECT_EQ(root.Read("F/Orvex/Diags/TestBench.ini"), "[GlobalSettings]\r\nLogFileEnable=0000000000\r\n");
}

TEST_F(TestBenchStartTest, TheProgramPrintsItsBannerRunsTypedLinesAndKeepsItsSettings) {
  const std::string first = RunProgram(root.Path(), "dir\nlogfile on\n");
  ASSERT_EQ(first.rfind("\rTervoxa Orvex Diagnostics\r\nVersion 1.12 ", 0), 0u) << first;
  const std::size_t prompt = first.find("   Card 4: unknown\r\n\r\nPress 0 for a list of tests.\r\n>dir\n\r");
  ASSERT_NE(prompt, std::string::npos) << first;
  EXPECT_NE(first.find("D:\\Orvex\\Diags\\Tests\\Test0.txt file not found\r\n0  - \r\n"), std::string::npos);
  EXPECT_NE(first.find(">logfile on\n\rLog File Enabled\r\n>"), std::string::npos);
  EXPECT_NE(root.Read("F/Orvex/Diags/TestBench.ini").find("LogFileEnable=0100000001"), std::string::npos);

  const std::string second = RunProgram(root.Path(), "logfile\n");
  EXPECT_NE(second.find(">logfile\n\rLog file (F:\\Orvex\\Diags\\err.txt) is enabled\r\n>"), std::string::npos);
  EXPECT_NE(root.Read("F/Orvex/Diags/err.txt").find("Tervoxa Orvex Diagnostics"), std::string::npos);
}

// A root where the host never ran has no drive folders: the console makes them, as the host
// does, so the log switch is kept in its settings file.
TEST_F(TestBenchStartTest, OnARootWhereTheHostNeverRanTheLogSwitchIsKept) {
  for (const char* drive : {"D", "F"}) std::filesystem::remove_all(root.Path() + "/" + drive);
  const std::string output = RunProgram(root.Path(), "logfile on\n");
  EXPECT_NE(output.find(">logfile on\n\rLog File Enabled\r\n>"), std::string::npos) << output;
  EXPECT_EQ(output.find("not kept"), std::string::npos) << output;
  EXPECT_NE(root.Read("F/Orvex/Diags/TestBench.ini").find("LogFileEnable=0100000001"), std::string::npos);
  EXPECT_NE(root.Read("F/Orvex/Diags/err.txt").find("Log File Enabled"), std::string::npos);
}

// Without WRITEABLE_DRIVE there is no settings file and no log: the log lives on that drive
// like the settings file, so the console says so instead of naming its folder twice.
TEST(TestBenchWithoutWriteableDrive, TheLogIsNotOpenedAndTheConsoleSaysWhy) {
  TestBenchRoot root(false);
  const std::string output = RunProgram(root.Path(), "logfile on\nlogfile\nlogfile x.txt\nviewlog\n");
  EXPECT_NE(output.find(">logfile on\n\rThe log file \\Orvex\\Diags\\err.txt could not be opened: the registry names "
                        "no writeable drive (WRITEABLE_DRIVE)\r\n>"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find(">logfile\n\rLog file (\\Orvex\\Diags\\err.txt) is disabled\r\n>"), std::string::npos) << output;
  EXPECT_NE(output.find(">logfile x.txt\n\rThe new log file X.TXT could not be opened.\r\n>"), std::string::npos) << output;
  EXPECT_NE(output.find(">viewlog\n\rCouldn't open \\Orvex\\Diags\\err.txt as a log file"), std::string::npos) << output;
  EXPECT_EQ(output.find("Diags\\\\Orvex"), std::string::npos) << output;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root.Path())) {
    EXPECT_NE(entry.path().filename(), "err.txt") << entry.path();
  }
}

// The log named at start-up may lead to the settings file (a link put there by hand): it is
// not opened, so the banner does not land in the settings.
TEST_F(TestBenchStartTest, AStartWhoseLogLeadsToTheSettingsFileLeavesTheSettingsAlone) {
  const std::string settings = "[GlobalSettings]\r\nLogFileEnable=0100000001\r\n";
  root.Write("F/Orvex/Diags/TestBench.ini", settings);
  std::filesystem::create_hard_link(root.Path() + "/F/Orvex/Diags/TestBench.ini", root.Path() + "/F/Orvex/Diags/err.txt");
  auto frame = Start();
  EXPECT_FALSE(frame->Console().Log().IsOpen());
  EXPECT_EQ(root.Read("F/Orvex/Diags/TestBench.ini"), settings);
}

// On the terminal the settings' problems are told in the console, where the screen keeps
// them: those told before the banner after its version line, a later one as a line of its
// own before a new prompt. The console's log receives them as it receives the rest.
TEST_F(TestBenchStartTest, SettingsToldOncePerStartStayReadableInTheConsole) {
  auto frame = std::make_unique<cTestBenchFrame>(loop, view, std::make_unique<cReverbCardAccess>(3), "");
  frame->TellSetting("R/Settings.ini: [Platform] MediaA=s:Bogus is not Ready: the drive is taken as Ready\n");
  loop.PumpMessages();
  EXPECT_EQ(driver.TakeText(), "");  // they wait for the banner
  gTick += DIAG_STARTUP_PERIOD_MS;
  loop.PumpMessages();
  std::string banner = kBanner;
  const std::string version = "12:57:33\r\n";
  banner.insert(banner.find(version) + version.size(),
                "R/Settings.ini: [Platform] MediaA=s:Bogus is not Ready: the drive is taken as Ready\r\n");
  EXPECT_EQ(driver.TakeText(), banner);
  frame->TellSetting("R/Settings.ini: [HKLM] TerminalPort=n:9 is not 1 or 2: TerminalPort 2 is taken\n");
  loop.PumpMessages();
  EXPECT_EQ(driver.TakeText(), "\r\nR/Settings.ini: [HKLM] TerminalPort=n:9 is not 1 or 2: TerminalPort 2 is taken\r\n>");
}

}  // namespace
