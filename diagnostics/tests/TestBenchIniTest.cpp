/*
 * Tests the TestBench.ini settings path, each test in its own TestBenchRoot. It covers numbers
 * stored as checksummed hex, the first read that fills the registry and creates the folders, and a
 * golden write with its read-back. It also covers fallback to registry defaults for damaged or
 * out-of-range values, and files that cannot be read and are then never written. In-place line
 * edits keep foreign lines, and a killed write leaves the old settings whole. A second group
 * checks that help pages are installed once without replacing a page already there.
 */
#include "diagnostics/app/TestBenchIni.h"
#include "diagnostics/engine/cDiagLogFile.h"
#include "diagnostics/tests/TestBenchRoot.h"

#include "platform/os/tests/KilledMidWrite.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(TestBenchIni, NumbersAreHexBytesWithTheirSum) {
  // Four value bytes come low byte first, then the low byte of their sum: 0x12345678 gives 78 56
  // 34 12, whose sum 0x114 leaves 14; -1 gives four FF bytes summing to 0x3FC, so FC.
  EXPECT_EQ(EncodeIniNumber(1), "0100000001");
  EXPECT_EQ(EncodeIniNumber(-1), "FFFFFFFFFC");
  EXPECT_EQ(EncodeIniNumber(0x12345678), "7856341214");
  s32 value = 0;
  EXPECT_TRUE(DecodeIniNumber("FFFFFFFFFC", &value));
  EXPECT_EQ(value, -1);
  EXPECT_TRUE(DecodeIniNumber("0200000002", &value));
  EXPECT_EQ(value, 2);
  // Rejected in turn: a wrong sum byte, too few and too many digits, a non-hex digit, an empty
  // value and a space inside.
  for (const char* bad : {"0100000002", "01000000", "010000000100", "01000000G1", "", "01 0000001"}) {
    EXPECT_FALSE(DecodeIniNumber(bad, &value)) << bad;
  }
}

TEST(TestBenchSettings, FirstStartCreatesTheRegistryValuesAndTheFolders) {
  TestBenchRoot root;
  const DIAG_SETTINGS_FILES files = ReadDiagSettingsFiles();
  std::string text;
  u32 number = 0;
  EXPECT_TRUE(OsSettingsGetString(ORVEX_SETTINGS_KEY, SETTING_HELP_FILE_PATH.name, &text));
  // The registry keeps the unexpanded %SystemDrive% form, while the settings read below are
  // expected to carry it as D:.
  EXPECT_EQ(text, "%SystemDrive%\\Orvex\\Diags");
  EXPECT_TRUE(OsSettingsGetString(ORVEX_SETTINGS_KEY, SETTING_LOG_FILE.name, &text));
  EXPECT_EQ(text, "log.txt");
  const std::pair<const char*, u32> numbers[] = {{"ShowKeyData", 0}, {"TerminalEnable", 0}, {"TerminalPort", 2},
                                                  {"PelloranEnable", 1}, {"PelloranPort", 1}, {"BoardRev", 1},
                                                  {"HaltScript", 0}};
  for (const auto& [name, value] : numbers) {
    EXPECT_TRUE(OsSettingsGetNumber(ORVEX_SETTINGS_KEY, name, &number)) << name;
    EXPECT_EQ(number, value) << name;
  }
  // LogFileEnable gets no registry value, yet the settings still read it as 0.
  EXPECT_FALSE(OsSettingsGetNumber(ORVEX_SETTINGS_KEY, "LogFileEnable", &number));
  EXPECT_EQ(files.iniPath, "F:\\Orvex\\Diags\\TestBench.ini");
  EXPECT_EQ(files.settings.helpFilePath, "D:\\Orvex\\Diags");
  EXPECT_EQ(files.settings.logFileEnable, 0);
  EXPECT_TRUE(std::filesystem::is_directory(root.Path() + "/F/Orvex/Diags"));
  DIAG_SETTINGS settings = files.settings;
  // The log file object names err.txt in the ini's folder, not the LogFile value log.txt.
  EXPECT_EQ(cDiagLogFile(settings).Path(), "F:\\Orvex\\Diags\\err.txt");
}

TEST(TestBenchSettings, WithoutAWriteableDriveNoFileIsUsed) {
  TestBenchRoot root(false);
  const DIAG_SETTINGS_FILES files = ReadDiagSettingsFiles();
  // With no writeable drive there is no ini path, and a write then creates no folder.
  EXPECT_TRUE(files.iniPath.empty());
  WriteDiagSettingsFile(files);
  EXPECT_FALSE(std::filesystem::exists(root.Path() + "/F/Orvex"));
}

TEST(TestBenchSettings, TheFileIsWrittenAsGoldenAndReadBack) {
  TestBenchRoot root;
  DIAG_SETTINGS_FILES files = ReadDiagSettingsFiles();
  files.settings.logFileEnable = 1;
  files.settings.boardRev = -1;
  files.settings.terminalPort = 1;
  files.settings.pelloranPort = 2;
  WriteDiagSettingsFile(files);
  // Keys come in a fixed order in one [GlobalSettings] section with CRLF line ends; numbers use
  // the checksummed hex form, so BoardRev -1 reads FFFFFFFFFC.
  EXPECT_EQ(root.Read("F/Orvex/Diags/TestBench.ini"),
            "[GlobalSettings]\r\n"
            "HelpFilePath=D:\\Orvex\\Diags\r\n"
            "LogFile=log.txt\r\n"
            "ShowKeyData=0000000000\r\n"
            "LogFileEnable=0100000001\r\n"
            "TerminalEnable=0000000000\r\n"
            "TerminalPort=0100000001\r\n"
            "PelloranEnable=0100000001\r\n"
            "PelloranPort=0200000002\r\n"
            "BoardRev=FFFFFFFFFC\r\n"
            "HaltScript=0000000000\r\n");
  const DIAG_SETTINGS_FILES again = ReadDiagSettingsFiles();
  EXPECT_EQ(again.settings.logFileEnable, 1);
  EXPECT_EQ(again.settings.boardRev, -1);
  EXPECT_EQ(again.settings.terminalPort, 1);
  EXPECT_EQ(again.settings.pelloranPort, 2);

  // A line rewritten in place keeps the others where they are.
  std::string problem;
  // Storing one value rewrites just its line: the check finds the new LogFileEnable line still
  // between its neighbours.
  EXPECT_TRUE(cDiagIniStore(files.iniPath).StoreLogFileEnable(0, &problem)) << problem;
  EXPECT_NE(root.Read("F/Orvex/Diags/TestBench.ini").find("LogFile=log.txt\r\nShowKeyData=0000000000\r\nLogFileEnable=0000000000\r\n"),
            std::string::npos);
}

TEST(TestBenchSettings, ConfirmingEqualPortsMovesTheTerminalToTheOtherPort) {
  TestBenchRoot root;
  DIAG_SETTINGS_FILES files = ReadDiagSettingsFiles();
  const std::pair<s32, s32> cases[] = {{1, 2}, {2, 1}};  // the remote's port, the terminal's after OK
  for (const auto& [remotePort, terminalPort] : cases) {
    files.settings.pelloranPort = remotePort;
    files.settings.terminalPort = remotePort;
    // Equal ports on OK move the terminal to the other one of the two ports, and the change is
    // written so a fresh read sees it; unequal ports stay as set.
    ConfirmDiagSettings(files);
    EXPECT_EQ(files.settings.terminalPort, terminalPort);
    EXPECT_EQ(ReadDiagSettingsFiles().settings.terminalPort, terminalPort);
  }
  files.settings.terminalPort = 1;
  files.settings.pelloranPort = 2;
  ConfirmDiagSettings(files);
  EXPECT_EQ(ReadDiagSettingsFiles().settings.terminalPort, 1);
}

TEST(TestBenchSettings, DamagedValuesAndPortsOutsideTheTwoTakeTheDefaults) {
  TestBenchRoot root;
  ReadDiagSettingsFiles();
  // BoardRev in [Other] is ignored and the GlobalSettings BoardRev fails its sum (05 against 06),
  // so the registry value 0x107 is used and reads as 7. TerminalPort 3 and PelloranPort 0 fall
  // outside 1 and 2 and take 2 and 1; the valid HaltScript gives 1.
  root.Write("F/Orvex/Diags/TestBench.ini",
             "[Other]\r\nBoardRev=0500000005\r\n[GlobalSettings]\r\nBoardRev=0500000006\r\nTerminalPort=0300000003\r\n"
             "PelloranPort=0000000000\r\nHaltScript=0100000001\r\n");
  OsSettingsSetNumber(ORVEX_SETTINGS_KEY, SETTING_BOARD_REV.name, 0x107);  // the first byte counts
  const DIAG_SETTINGS_FILES files = ReadDiagSettingsFiles();
  EXPECT_EQ(files.settings.boardRev, 7);
  EXPECT_EQ(files.settings.terminalPort, 2);
  EXPECT_EQ(files.settings.pelloranPort, 1);
  EXPECT_EQ(files.settings.haltScript, 1);

  OsSettingsSetNumber(ORVEX_SETTINGS_KEY, SETTING_TERMINAL_PORT.name, 9);
  // A registry TerminalPort outside the two is not taken as a default either: the defaults keep
  // port 2.
  EXPECT_EQ(ReadDiagSettingsFiles().defaults.terminalPort, 2);
}

// A zero byte inside a name or a section line (a damaged or hand-edited file) is part of
// it: neither line names LogFile's entry or the section, and a write leaves both alone.
TEST(TestBenchIni, AZeroByteInsideANameIsPartOfTheName) {
  TestBenchRoot root;
  using namespace std::string_literals;
  // The s suffix builds a std::string from the whole literal with its length, so the embedded zero
  // bytes are kept rather than ending the text.
  root.Write("F/TestBench.ini", "[GlobalSettings]\r\nLogFile\0old=hidden.txt\r\nLogFile=log.txt\r\n"
                                "[GlobalSettings]\0x\r\nHaltScript=0100000001\r\n"s);
  cTestBenchIni ini("F:\\TestBench.ini");
  EXPECT_EQ(ini.GetString("LogFile", "none"), "log.txt");
  // HaltScript sits after the section line that holds a zero byte, so it is not in GlobalSettings
  // and the fallback 7 comes back.
  EXPECT_EQ(ini.GetNumber("HaltScript", 7), 7);
  ASSERT_TRUE(ini.SetString("LogFile", "new.txt"));
  // Only the plain LogFile line changes; the zero-byte lines come back byte for byte.
  EXPECT_EQ(root.Read("F/TestBench.ini"), "[GlobalSettings]\r\nLogFile\0old=hidden.txt\r\nLogFile=new.txt\r\n"
                                          "[GlobalSettings]\0x\r\nHaltScript=0100000001\r\n"s);
}

// A site's file far longer than 64 KiB is read to its end, and a write keeps every line of it.
TEST(TestBenchIni, ALongFileIsReadWholeAndAWriteKeepsItsEnd) {
  TestBenchRoot root;
  std::string site = "[Site]\r\n";
  for (u32 i = 0; site.size() < 200 * 1024; ++i) site += "Note" + std::to_string(i) + "=kept\r\n";
  const std::string written = site + "[GlobalSettings]\r\nLogFile=log.txt\r\n";
  root.Write("F/TestBench.ini", written);
  cTestBenchIni ini("F:\\TestBench.ini");
  EXPECT_EQ(ini.GetString("LogFile", "none"), "log.txt");
  ASSERT_TRUE(ini.SetString("LogFile", "new.txt"));
  EXPECT_EQ(root.Read("F/TestBench.ini"), site + "[GlobalSettings]\r\nLogFile=new.txt\r\n");
}

// A TestBench.ini that is there but cannot be read (a FIFO, a link to a device, a file longer
// than any settings file) gives the registry's defaults and is never written over: what it
// holds is not known. The reason reaches the console.
TEST(TestBenchIni, NotAFileOrAFileTooLongIsNeverWrittenOver) {
  TestBenchRoot root;
  DIAG_SETTINGS_FILES files = ReadDiagSettingsFiles();
  const std::string file = root.Path() + "/F/Orvex/Diags/TestBench.ini";
  // One MiB of semicolons after valid lines is expected to be refused as too large, even though
  // its start parses.
  const std::string tooLong = "[GlobalSettings]\r\nBoardRev=0500000005\r\n" + std::string(1024 * 1024, ';');
  const std::pair<const char*, const char*> cases[] = {
      {"a FIFO", "not a regular file"}, {"a link to /dev/zero", "not a regular file"}, {"too long", "File too large"}};
  for (const auto& [what, reason] : cases) {
    SCOPED_TRACE(what);
    std::filesystem::remove(file);
    if (std::string(what) == "a FIFO") {
      ASSERT_EQ(mkfifo(file.c_str(), 0666), 0);
    } else if (std::string(what) == "too long") {
      root.Write("F/Orvex/Diags/TestBench.ini", tooLong);
    } else {
      std::filesystem::create_symlink("/dev/zero", file);
    }
    const std::string problem = "cannot read " + files.iniPath + ": " + reason;
    const DIAG_SETTINGS_FILES read = ReadDiagSettingsFiles();
    EXPECT_EQ(read.iniProblem, problem);
    // The settings fall back to the defaults, shown here by BoardRev, and iniProblem carries the
    // reason.
    EXPECT_EQ(read.settings.boardRev, read.defaults.boardRev);
    std::string said;
    files.settings.boardRev = 9;
    // Confirming a change and a direct SetString both refuse to write, and the confirm reports the
    // same problem text.
    EXPECT_FALSE(ConfirmDiagSettings(files, &said));
    EXPECT_EQ(said, problem);
    EXPECT_FALSE(cTestBenchIni(files.iniPath).SetString("LogFile", "x.txt"));
  }
  // After the last case the too-long file is still intact and no .new file was left beside it.
  EXPECT_EQ(root.Read("F/Orvex/Diags/TestBench.ini"), tooLong);
  EXPECT_FALSE(std::filesystem::exists(file + ".new"));
}

// One OK is one write of the whole file with every key: a crash can leave the old settings
// or the new ones, never half of them.
TEST(TestBenchSettings, TheSettingsAreWrittenInOneWholeWrite) {
  TestBenchRoot root;
  DIAG_SETTINGS_FILES files = ReadDiagSettingsFiles();
  // Static so the capture-less hook lambda can reach it; reset because a static keeps its count
  // across runs of the test.
  static u32 writes = 0;
  writes = 0;
  OsSetStoredFileWriteHook([](const std::string&) { ++writes; });
  ASSERT_TRUE(WriteDiagSettingsFile(files));
  OsSetStoredFileWriteHook(nullptr);
  // Every key goes out in exactly one stored-file write.
  EXPECT_EQ(writes, 1u);

  files.settings.boardRev = 5;
  files.settings.logFile = "old.txt";
  ASSERT_TRUE(WriteDiagSettingsFile(files));
  files.settings.boardRev = 6;
  files.settings.logFile = "new.txt";
  files.settings.haltScript = 1;
  // The write carrying BoardRev 6, new.txt and HaltScript 1 is killed midway, so the read after it
  // must see all three old values together.
  ExpectKilledMidWrite("TestBench.ini", [&] { WriteDiagSettingsFile(files); });
  const DIAG_SETTINGS_FILES after = ReadDiagSettingsFiles();
  EXPECT_EQ(after.settings.boardRev, 5);
  EXPECT_EQ(after.settings.logFile, "old.txt");
  EXPECT_EQ(after.settings.haltScript, 0);
}

}  // namespace

#include "diagnostics/app/DiagHelpPages.h"

namespace {

TEST(DiagHelpPages, MissingPagesAreWrittenAndASitesOwnPageStays) {
  TestBenchRoot root;
  std::filesystem::create_directories(root.Path() + "/D/Orvex/Diags");
  root.Write("D/Orvex/Diags/Dir.htm", "<BR>the site's own\r\n");
  // The installer returns how many pages it wrote and leaves the existing Dir.htm alone.
  const unsigned written = InstallDiagHelpPages("D:\\Orvex\\Diags");
  unsigned files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root.Path() + "/D/Orvex/Diags")) {
    files += entry.is_regular_file() ? 1 : 0;
  }
  EXPECT_EQ(written + 1, files);  // every page but the site's own
  // A second install finds every page present and writes none.
  EXPECT_EQ(InstallDiagHelpPages("D:\\Orvex\\Diags"), 0u);
  // Pages of a group table go into its subfolder.
  EXPECT_NE(root.Read("D/Orvex/Diags/ReverbCard/PeekZ80.htm").find("<BR>Reads bytes"), std::string::npos);
  EXPECT_EQ(root.Read("D/Orvex/Diags/Dir.htm"), "<BR>the site's own\r\n");
  EXPECT_NE(root.Read("D/Orvex/Diags/Script.htm").find("<BR>Runs the command lines of a file"), std::string::npos);
}

TEST(TestBenchSettingsKilledMidWrite, TheFileBeforeTheWriteIsReadAfterARestart) {
  TestBenchRoot root;
  DIAG_SETTINGS_FILES files = ReadDiagSettingsFiles();
  files.settings.boardRev = 5;
  WriteDiagSettingsFile(files);
  files.settings.boardRev = 6;
  ExpectKilledMidWrite("TestBench.ini", [&] { WriteDiagSettingsFile(files); });
  EXPECT_EQ(ReadDiagSettingsFiles().settings.boardRev, 5);
}

}  // namespace
