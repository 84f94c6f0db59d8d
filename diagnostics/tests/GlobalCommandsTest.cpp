#include "diagnostics/engine/DiagVersion.h"
#include "diagnostics/tests/DiagFixture.h"
#include "platform/os/ErrorText.h"

#include <cctype>
#include <cerrno>
#include <fstream>
#include <functional>

namespace {

// A token as the console reads it.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

class GlobalCommandsTest : public DiagFixture {
 protected:
  void WriteTestHelp() {
    for (int i = 0; i <= 10; ++i) {
      WriteFile("D/Orvex/Diags/Tests/Test" + std::to_string(i) + ".txt", "<BR>Script " + std::to_string(i) + "\r\n");
    }
  }
};

TEST_F(GlobalCommandsTest, DirListsTheNumberedScriptsInRootAndHelpAloneIsDir) {
  WriteTestHelp();
  std::string rows;
  for (int i = 0; i <= 10; ++i) rows += std::to_string(i) + (i < 10 ? "  - Script " : " - Script ") + std::to_string(i) + "\r\n";
  EXPECT_EQ(Run("dir"), "dir\n\r" + rows + ">");
  EXPECT_EQ(Run("help"), "help\n\r" + rows + ">");
  EXPECT_EQ(Run("dir x"), "dir x\n\r>");
  EXPECT_EQ(Run("DIR "), "DIR \n\r>");  // the trailing blank is an empty argument
  EXPECT_EQ(Run("help 10"), "help 10\n\rScript 10\r\n>");
  EXPECT_EQ(Run("help dir"), "help dir\n\rCommand not found: DIR\r\n>");  // HELP does not look in GLOBAL
  EXPECT_EQ(Run("help a b"), "help a b\n\rcHelp:m_LocalCommandHandler with args\r\n>");

  std::filesystem::remove(mRoot + "/D/Orvex/Diags/Tests/Test3.txt");
  const std::string listed = Run("dir");
  EXPECT_NE(listed.find("D:\\Orvex\\Diags\\Tests\\Test3.txt file not found\r\n3  - \r\n"), std::string::npos);
}

TEST_F(GlobalCommandsTest, DirInAGroupTableListsItsRows) {
  WriteFile("D/Orvex/Diags/Fake.htm", "<BR>Pretends.\r\n");
  Run("REVERBCARDTESTS");
  EXPECT_EQ(Run("dir"), "dir\n\rFAKE - Pretends.\r\nREVERBCARDTESTS>");
}

TEST_F(GlobalCommandsTest, CdEntersAndLeavesTables) {
  EXPECT_EQ(Run("cd midi"), "cd midi\n\rMIDI>");
  EXPECT_EQ(Run("cd .."), "cd ..\n\r>");
  EXPECT_EQ(Run("cd .."), "cd ..\n\r>");
  EXPECT_EQ(Run("cd dir"), "cd dir\n\r>");
  EXPECT_EQ(Run("cd 3"), "cd 3\n\r>");
  EXPECT_EQ(Run("cd"), "cd\n\rNot enough parameters. Usage: CD [directory name or .. to go up a level]\r\n>");
  EXPECT_EQ(Run("cd serial"), "cd serial\n\rSERIAL>");
}

TEST_F(GlobalCommandsTest, EchoRemExitVersionAndTimeDate) {
  OsSetWallClockSource([](bool, OsUtcTime* time) { *time = OsUtcTime{2024, 3, 5, 8, 15, 7, 9, 0}; });
  EXPECT_EQ(Run("echo hello world"), "echo hello world\n\r HELLO WORLD\r\n>");
  EXPECT_EQ(Run("rem nothing to see"), "rem nothing to see\n\r>");
  EXPECT_EQ(Run("exit"), "exit\n\r>");
  EXPECT_EQ(Run("version"), "version\n\r" + DiagVersionText() + "\r\n>");
  EXPECT_EQ(DiagVersionText().rfind("Version 1.12 ", 0), 0u);
  EXPECT_EQ(Run("timedate"), "timedate\n\r03:07PM Friday, March 08 2024\r\n>");
}

TEST_F(GlobalCommandsTest, LogFileInEveryForm) {
  EXPECT_EQ(Run("logfile"), "logfile\n\rLog file (F:\\Orvex\\Diags\\err.txt) is disabled\r\n>");
  EXPECT_EQ(Run("logfile on"), "logfile on\n\rLog File Enabled\r\n>");
  EXPECT_EQ(Run("logfile"), "logfile\n\rLog file (F:\\Orvex\\Diags\\err.txt) is enabled\r\n>");
  EXPECT_EQ(Run("logfile new.txt"), "logfile new.txt\n\rThe log file has been changed to: NEW.TXT\r\n>");
  EXPECT_EQ(ReadFile("F/Orvex/Diags/err.txt"),
            "Log File Enabled\r\n>logfile\n\rLog file (F:\\Orvex\\Diags\\err.txt) is enabled\r\n>logfile new.txt\n\r");
  // Only files of the console's own folder: the consoles are not authenticated.
  for (const char* name : {"c:\\boot.ini", "..\\x.txt", "f:\\orvex\\x.txt", "/tmp/x", "f:\\orvex\\diags\\..\\x"}) {
    EXPECT_EQ(Run(std::string("logfile ") + name),
              std::string("logfile ") + name + "\n\rThe new log file " + Upper(name) + " could not be opened.\r\n>");
  }
  EXPECT_FALSE(std::filesystem::exists(mRoot + "/C/BOOT.INI"));
  EXPECT_TRUE(console->Log().IsOpen());
  EXPECT_EQ(console->Log().Name(), "NEW.TXT");
  EXPECT_EQ(Run("logfile f:\\orvex\\diags\\full.txt"),
            "logfile f:\\orvex\\diags\\full.txt\n\rThe log file has been changed to: F:\\ORVEX\\DIAGS\\FULL.TXT\r\n>");
  EXPECT_NE(ReadFile("F/Orvex/Diags/NEW.TXT").find("BOOT.INI could not be opened"), std::string::npos);
  EXPECT_EQ(Run("logfile off"), "logfile off\n\rLog File disabled\r\n>");
  EXPECT_EQ(Run("logfile other.txt"), "logfile other.txt\n\rThe new log file OTHER.TXT could not be opened.\r\n>");
  EXPECT_EQ(Run("logfile"), "logfile\n\rLog file (OTHER.TXT) is disabled\r\n>");
  EXPECT_EQ(store.stored, (std::vector<s32>{1, 0}));
}

// The console's settings file (and what the stored-file writer keeps beside it) is no log:
// console text appended to it would damage the console's settings. What counts is the file
// a name leads to on disk, not its text.
enum class Refused { AsSettingsFile, OutsideTheFolder };

struct LOG_NAME_CASE {
  const char* name;
  Refused refused;
};

// Each name fits one token (at most 30 characters).
const LOG_NAME_CASE kSettingsFileSpellings[] = {
    {"testbench.ini", Refused::AsSettingsFile},
    {"f:\\orvex\\diags\\TestBench.ini", Refused::AsSettingsFile},
    {".\\testbench.ini", Refused::AsSettingsFile},
    {"./testbench.ini", Refused::AsSettingsFile},
    {".\\\\testbench.ini", Refused::AsSettingsFile},
    {"testbench.ini\\", Refused::AsSettingsFile},
    {"testbench.ini\\.", Refused::AsSettingsFile},
    {"F:\\Orvex\\Diags\\.\\TestBench.ini", Refused::AsSettingsFile},
    {"here\\TestBench.ini", Refused::AsSettingsFile},           // a link to the folder itself
    {"here\\.\\here\\testbench.ini", Refused::AsSettingsFile},
    {"settings.lnk", Refused::AsSettingsFile},                  // a link to the file
    {"chain.lnk", Refused::AsSettingsFile},                     // a link to that link
    {"around.lnk", Refused::AsSettingsFile},                    // a link through ".."
    {"second.txt", Refused::AsSettingsFile},                    // a second name (hard link)
    {"TestBench.ini.new", Refused::AsSettingsFile},
    {".\\TestBench.ini.new\\", Refused::AsSettingsFile},
    {"temporary.lnk", Refused::AsSettingsFile},                 // a link to the temporary, not there
    {"testbench.ini.damaged.2", Refused::AsSettingsFile},
    {"here\\testbench.ini.damaged", Refused::AsSettingsFile},
    {"kept.txt", Refused::AsSettingsFile},                      // a second name of a damaged copy
    {"sub\\..\\testbench.ini", Refused::OutsideTheFolder},
    {"..\\diags\\testbench.ini", Refused::OutsideTheFolder},
    {"F:/Orvex/Diags/TestBench.ini", Refused::OutsideTheFolder},
    {"F:\\.\\Orvex\\Diags\\TestBench.ini", Refused::OutsideTheFolder},
};

TEST_F(GlobalCommandsTest, LogFileRefusesTheSettingsFileByAnySpelling) {
  const std::string settings = "[GlobalSettings]\r\nLogFileEnable=0100000001\r\n";
  const std::string diags = mRoot + "/F/Orvex/Diags/";
  WriteFile("F/Orvex/Diags/TestBench.ini", settings);
  WriteFile("F/Orvex/Diags/TestBench.ini.damaged", "an old damaged copy");
  std::filesystem::create_directory_symlink(".", diags + "here");
  std::filesystem::create_symlink("TestBench.ini", diags + "Settings.lnk");
  std::filesystem::create_symlink("Settings.lnk", diags + "chain.lnk");
  std::filesystem::create_symlink("../Diags/./TestBench.ini", diags + "around.lnk");
  std::filesystem::create_symlink("TestBench.ini.new", diags + "temporary.lnk");
  std::filesystem::create_hard_link(diags + "TestBench.ini", diags + "second.txt");
  std::filesystem::create_hard_link(diags + "TestBench.ini.damaged", diags + "kept.txt");
  Run("logfile on");
  for (const LOG_NAME_CASE& row : kSettingsFileSpellings) {
    const std::string said = row.refused == Refused::AsSettingsFile
                                 ? "The log file cannot be " + Upper(row.name) + ": it is the console's settings file."
                                 : "The new log file " + Upper(row.name) + " could not be opened.";
    EXPECT_EQ(Run(std::string("logfile ") + row.name), std::string("logfile ") + row.name + "\n\r" + said + "\r\n>");
    EXPECT_EQ(console->Log().Name(), "F:\\Orvex\\Diags\\err.txt") << row.name;
  }
  Run("echo still logged");
  EXPECT_EQ(ReadFile("F/Orvex/Diags/TestBench.ini"), settings);
  EXPECT_EQ(ReadFile("F/Orvex/Diags/TestBench.ini.damaged"), "an old damaged copy");
  EXPECT_FALSE(std::filesystem::exists(diags + "TestBench.ini.new"));
  EXPECT_NE(ReadFile("F/Orvex/Diags/err.txt").find(" STILL LOGGED"), std::string::npos);
  // Names that only look alike are other files.
  for (const char* name : {"testbench.txt", "TestBench.ini2", "here\\x.ini"}) {
    EXPECT_EQ(Run(std::string("logfile ") + name),
              std::string("logfile ") + name + "\n\rThe log file has been changed to: " + Upper(name) + "\r\n>");
  }
}

// Before the settings file is first written no file is there to compare with: the name the
// settings file will have is refused all the same, also through a link that points at it.
TEST_F(GlobalCommandsTest, LogFileRefusesTheSettingsFileByAnySpellingBeforeItExists) {
  const std::string diags = mRoot + "/F/Orvex/Diags/";
  std::filesystem::create_directory_symlink(".", diags + "here");
  std::filesystem::create_symlink("TestBench.ini", diags + "Settings.lnk");
  Run("logfile on");
  for (const char* name : {".\\TESTBENCH.INI", "testbench.ini\\", "here\\testbench.ini", "settings.lnk"}) {
    EXPECT_EQ(Run(std::string("logfile ") + name), std::string("logfile ") + name + "\n\rThe log file cannot be " +
                                                       Upper(name) + ": it is the console's settings file.\r\n>");
  }
  EXPECT_FALSE(std::filesystem::exists(diags + "TestBench.ini"));
  EXPECT_FALSE(std::filesystem::exists(diags + "TESTBENCH.INI"));
}

// A name taken while the log was off may lead to the settings file by the time the log is
// switched on (a link made in between): the open refuses it too.
TEST_F(GlobalCommandsTest, LogFileOnRefusesANameThatCameToLeadToTheSettingsFile) {
  const std::string settings = "[GlobalSettings]\r\nLogFileEnable=0000000000\r\n";
  WriteFile("F/Orvex/Diags/TestBench.ini", settings);
  EXPECT_EQ(Run("logfile mine.txt"), "logfile mine.txt\n\rThe new log file MINE.TXT could not be opened.\r\n>");
  std::filesystem::create_symlink("TestBench.ini", mRoot + "/F/Orvex/Diags/mine.txt");
  EXPECT_EQ(Run("logfile on"), "logfile on\n\rThe log file F:\\Orvex\\Diags\\MINE.TXT could not be opened: it is the "
                               "console's settings file\r\n>");
  EXPECT_FALSE(console->Log().IsOpen());
  EXPECT_EQ(ReadFile("F/Orvex/Diags/TestBench.ini"), settings);
  EXPECT_EQ(store.stored, (std::vector<s32>{0}));
}

// The log is a file of the console's own folder and nobody else's: a link in the folder to
// a file that another part of the system or the machine owns (the registry, the stored
// configuration, the ring log, the boot log, a file outside the root), a second name of such
// a file, or a linked folder that leads out of the console's folder is refused by LOGFILE
// with a name, by LOGFILE ON and by VIEWLOG, and the file keeps its bytes.
TEST_F(GlobalCommandsTest, LogOnlyItsOwnFileNeverOneThroughALink) {
  const std::string outside = mRoot + "-outside.txt";
  std::ofstream(outside) << "outside the root";
  WriteFile("Settings.ini", "[Platform]\nSystemDrive=s:D\n");
  WriteFile("F/Orvex/DriveD/UserPresets/System.cfg", "stored configuration");
  WriteFile("C/Corvath.log", "ring log");
  WriteFile("F/StartDesk.log", "boot log");
  const std::string diags = mRoot + "/F/Orvex/Diags/";
  const std::string link = OsErrorText(OS_ERROR_NOT_OWN_FILE), away = "it lies outside the console's folder";
  const struct {
    const char* what;
    const char* name;  // as typed; below the console's folder
    std::function<void(const std::string& at)> make;
    std::string reason;
  } cases[] = {
      {"Settings.ini", "a.txt", [&](const std::string& at) { std::filesystem::create_symlink(mRoot + "/Settings.ini", at); }, link},
      {"System.cfg", "a.txt",
       [&](const std::string& at) { std::filesystem::create_symlink("../DriveD/UserPresets/System.cfg", at); }, link},
      {"C:\\Corvath.log", "a.txt", [&](const std::string& at) { std::filesystem::create_symlink(mRoot + "/C/Corvath.log", at); }, link},
      {"F:\\StartDesk.log", "a.txt", [&](const std::string& at) { std::filesystem::create_symlink("../../StartDesk.log", at); }, link},
      {"a file outside the root", "a.txt", [&](const std::string& at) { std::filesystem::create_symlink(outside, at); }, link},
      {"a link to nothing outside", "a.txt", [&](const std::string& at) { std::filesystem::create_symlink(outside + ".new", at); }, link},
      {"a second name of Settings.ini", "a.txt",
       [&](const std::string& at) { std::filesystem::create_hard_link(mRoot + "/Settings.ini", at); }, link},
      {"a linked folder to C:", "c\\corvath.log", [&](const std::string& at) {
         std::filesystem::create_directory_symlink(mRoot + "/C", std::filesystem::path(at).parent_path()); }, away},
  };
  const auto files = [&] {
    return ReadFile("Settings.ini") + ReadFile("F/Orvex/DriveD/UserPresets/System.cfg") + ReadFile("C/Corvath.log") +
           ReadFile("F/StartDesk.log") + ReadFile("../" + std::filesystem::path(outside).filename().string());
  };
  const std::string before = files();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = Upper(c.name), path = "F:\\Orvex\\Diags\\" + name;
    const std::string at = diags + (std::string(c.name) == "a.txt" ? "a.txt" : "c/corvath.log");
    Run("logfile err.txt");
    Run("logfile on");
    c.make(at);
    EXPECT_EQ(Run(std::string("logfile ") + c.name),
              std::string("logfile ") + c.name + "\n\rThe log file cannot be " + name + ": " + c.reason + ".\r\n>");
    EXPECT_EQ(console->Log().Name(), "ERR.TXT");
    EXPECT_TRUE(console->Log().IsOpen());
    // A name taken while the log was off that comes to lead there later.
    Run("logfile off");
    std::filesystem::remove(std::string(c.name) == "a.txt" ? at : diags + "c");
    Run(std::string("logfile ") + c.name);
    c.make(at);
    EXPECT_EQ(Run("logfile on"), "logfile on\n\rThe log file " + path + " could not be opened: " + c.reason + "\r\n>");
    EXPECT_FALSE(console->Log().IsOpen());
    EXPECT_EQ(Run("viewlog"), "viewlog\n\rCouldn't open " + path + " as a log file: " + c.reason + "\r\n>");
    EXPECT_EQ(files(), before);
    std::filesystem::remove(std::string(c.name) == "a.txt" ? at : diags + "c");
  }
  std::filesystem::remove(outside);
}

// A log that cannot be opened is not called enabled: the console says why, and the switch
// stays off.
TEST_F(GlobalCommandsTest, LogFileOnThatCannotOpenTheLogSaysWhy) {
  std::filesystem::create_directories(mRoot + "/F/Orvex/Diags/err.txt");
  EXPECT_EQ(Run("logfile on"), "logfile on\n\rThe log file F:\\Orvex\\Diags\\err.txt could not be opened: " +
                                   OsErrorText(EISDIR) + "\r\n>");
  EXPECT_FALSE(console->Log().IsOpen());
  EXPECT_EQ(Run("logfile"), "logfile\n\rLog file (F:\\Orvex\\Diags\\err.txt) is disabled\r\n>");
  EXPECT_EQ(store.stored, (std::vector<s32>{0}));
}

TEST_F(GlobalCommandsTest, ViewLogPagesTheLogWithoutWritingItBack) {
  std::string log;
  std::string shown;
  for (int i = 1; i <= 30; ++i) {
    log += "entry " + std::to_string(i) + "\r\n\n";
    shown += "entry " + std::to_string(i) + "\r\n";
    if (i == 23) shown += "--Press any key to continue--\r\n";
  }
  WriteFile("F/Orvex/Diags/err.txt", log + "last");
  Run("logfile on");
  const std::string before = ReadFile("F/Orvex/Diags/err.txt");
  // The log also holds what "logfile on" wrote and the typed line; the text after the last
  // line feed is shown too.
  EXPECT_EQ(Run("viewlog"), "viewlog\n\r" + shown + "lastLog File Enabled\r\n>viewlog\r\n>");
  EXPECT_EQ(ReadFile("F/Orvex/Diags/err.txt"), before + "viewlog\n\r>");
  EXPECT_EQ(console->Settings().logFileEnable, 1);
  EXPECT_EQ(store.stored, (std::vector<s32>{1, 0, 1}));
}

TEST_F(GlobalCommandsTest, ViewLogOfAMissingLogLeavesTheSettingAsItWas) {
  EXPECT_EQ(Run("viewlog"), "viewlog\n\rCouldn't open F:\\Orvex\\Diags\\err.txt as a log file>");
  EXPECT_EQ(console->Settings().logFileEnable, 0);
}

}  // namespace
