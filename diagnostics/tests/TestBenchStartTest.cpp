#include "diagnostics/tests/TestBenchFixture.h"

#include "platform/os/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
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

// A fresh root where TestBench is the first program (the boot menu's diagnostics before the
// system ever ran) has no WRITEABLE_DRIVE: the console writes its default in its start, as
// the host does, so the Global Settings' OK and the log switch are kept for the next start.
TEST_F(TestBenchStartTest, NoWriteableDriveOnAFreshRootIsWrittenAndTheSettingsAreKept) {
  ASSERT_TRUE(OsSettingsDelete(ORVEX_SETTINGS_KEY, SETTING_WRITEABLE_DRIVE.name));
  for (const char* drive : {"D", "F"}) std::filesystem::remove_all(root.Path() + "/" + drive);
  const std::string first =
      RunProgram(root.Path(), "logfile on\n\x1bmenu Help/Global Settings\n\x1btype 1014 3\n\x1b" "click 1\n");
  EXPECT_NE(first.find(">logfile on\n\rLog File Enabled\r\n>"), std::string::npos) << first;
  for (const char* unsaid : {"not kept", "not saved", "WRITEABLE_DRIVE"}) {
    EXPECT_EQ(first.find(unsaid), std::string::npos) << unsaid << " in " << first;
  }
  EXPECT_NE(root.Read("Settings.ini").find("WRITEABLE_DRIVE=s:F:"), std::string::npos) << root.Read("Settings.ini");
  const std::string ini = root.Read("F/Orvex/Diags/TestBench.ini");
  EXPECT_NE(ini.find("LogFileEnable=0100000001"), std::string::npos) << ini;
  EXPECT_NE(ini.find("BoardRev=0300000003"), std::string::npos) << ini;

  const std::string second = RunProgram(root.Path(), "logfile\n\x1bmenu Help/Global Settings\n\x1bshow\n\x1b" "click 2\n");
  EXPECT_NE(second.find(">logfile\n\rLog file (F:\\Orvex\\Diags\\err.txt) is enabled\r\n>"), std::string::npos) << second;
  EXPECT_NE(second.find("1014 Board Rev: 3\n"), std::string::npos) << second;
}

// A settings file that cannot take the console's defaults (read-only here) ends its start
// with the reason, as the host's start ends, before the console runs on values it could not
// keep.
TEST_F(TestBenchStartTest, NoWriteableDriveThatCannotBeStoredEndsTheStartWithTheReason) {
  ASSERT_TRUE(OsSettingsDelete(ORVEX_SETTINGS_KEY, SETTING_WRITEABLE_DRIVE.name));
  const std::string settings = root.Path() + "/Settings.ini";
  const std::string before = root.Read("Settings.ini");
  std::filesystem::permissions(settings, std::filesystem::perms::owner_read);
  const std::string command =
      std::string(TESTBENCH_PATH) + " --root " + root.Path() + " --headless < /dev/null > " + root.Path() + "/said 2>&1";
  const int status = std::system(command.c_str());
  std::filesystem::permissions(settings, std::filesystem::perms::owner_all);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  const std::string said = root.Read("said");
  EXPECT_EQ(said, "TestBench: cannot write the settings file " + settings + ": " + std::strerror(EACCES) + "\n");
  EXPECT_EQ(root.Read("Settings.ini"), before);
}

// Without a writeable drive (one that cannot be expanded) nothing can be stored: OK of the
// Global Settings and the log switch say so, and no log is opened.
TEST_F(TestBenchStartTest, NoWriteableDriveStoresNothingAndTheConsoleSaysWhy) {
  ASSERT_TRUE(OsSettingsDelete(ORVEX_SETTINGS_KEY, SETTING_WRITEABLE_DRIVE.name));
  auto frame = Start();
  driver.TakeText();
  const std::string why = DIAG_NO_WRITEABLE_DRIVE;
  driver.TypeAndSettle("logfile on\rlogfile off\rlogfile\r");
  const std::string log = driver.TakeText();
  EXPECT_NE(log.find("logfile on\n\rThe log file \\Orvex\\Diags\\err.txt could not be opened: " + why +
                     "\r\nThe switch is not kept for the next start: " + why + "\r\n>"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(">logfile off\n\rLog File disabled\r\nThe switch is not kept for the next start: " + why + "\r\n>"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(">logfile\n\rLog file (\\Orvex\\Diags\\err.txt) is disabled\r\n>"), std::string::npos) << log;
  frame->Desk().PostInput("type 1014 3");
  frame->Desk().PostInput("click 1");
  ASSERT_TRUE(frame->Menu().Choose("Help/Global Settings"));
  EXPECT_NE(driver.Text().find("\r\nThe Global Settings are not saved: " + why + "\r\n"), std::string::npos)
      << driver.Text();
  EXPECT_EQ(frame->Console().Settings().boardRev, 3) << "the values hold for this run";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root.Path())) {
    EXPECT_NE(entry.path().filename(), "err.txt") << entry.path();
    EXPECT_NE(entry.path().filename(), "TestBench.ini") << entry.path();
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
