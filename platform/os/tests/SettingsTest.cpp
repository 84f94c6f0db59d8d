#include "platform/os/Settings.h"

#include "platform/os/DriveFacts.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Handles.h"
#include "platform/os/StoredFile.h"
#include "platform/os/tests/MachineSettingsText.h"
#include "platform/os/tests/TempRoot.h"
#include "tests/unprivileged/Unprivileged.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kKey = ORVEX_SETTINGS_KEY;

class SettingsTest : public ::testing::Test {
 protected:
  TempRoot root;
};

TEST_F(SettingsTest, StoresStringsAndNumbersByCaseInsensitiveNames) {
  std::string text;
  u32 number = 0;
  EXPECT_FALSE(OsSettingsGetString(kKey, "WRITEABLE_DRIVE", &text));
  ASSERT_TRUE(OsSettingsSetString(kKey, "WRITEABLE_DRIVE", "F:"));
  ASSERT_TRUE(OsSettingsSetNumber("HKLM\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "~MHz", 200));
  ASSERT_TRUE(OsSettingsGetString("hklm\\software\\tervoxa\\orvex", "writeable_drive", &text));
  EXPECT_EQ(text, "F:");
  ASSERT_TRUE(OsSettingsGetNumber("HKLM\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "~mhz", &number));
  EXPECT_EQ(number, 200u);
  EXPECT_FALSE(OsSettingsGetNumber(kKey, "WRITEABLE_DRIVE", &number));  // a string, not a number

  std::ifstream file(root.Path() + "/Settings.ini");
  std::stringstream stored;
  stored << file.rdbuf();
  EXPECT_NE(stored.str().find(ORVEX_SECTION + "WRITEABLE_DRIVE=s:F:\n"), std::string::npos);
}

TEST_F(SettingsTest, DefaultsAreWrittenOnlyWhenMissing) {
  ASSERT_TRUE(OsSettingsDefaultString(kKey, "WRITEABLE_DRIVE", "F:"));
  ASSERT_TRUE(OsSettingsDefaultString(kKey, "WRITEABLE_DRIVE", "G:"));
  std::string text;
  ASSERT_TRUE(OsSettingsGetString(kKey, "WRITEABLE_DRIVE", &text));
  EXPECT_EQ(text, "F:");
  ASSERT_TRUE(OsSettingsSetString(kKey, "WRITEABLE_DRIVE", "E:"));
  ASSERT_TRUE(OsSettingsGetString(kKey, "WRITEABLE_DRIVE", &text));
  EXPECT_EQ(text, "E:");
  EXPECT_TRUE(OsSettingsDelete(kKey, "writeable_drive"));
  EXPECT_FALSE(OsSettingsGetString(kKey, "WRITEABLE_DRIVE", &text));
}

// A control byte (a tab aside) is what makes reading call the file damaged, so a store
// refuses one in a key path, a name or a text alike: a stored value never costs the file.
TEST_F(SettingsTest, RefusesValuesThatWouldBreakTheFile) {
  ASSERT_TRUE(OsSettingsSetString(kKey, "NAME", "kept"));
  const std::string controls[] = {"\x1b[0m", "a\x01", "\x7f", "two\nlines", "a\rb", std::string("a\0b", 3)};
  for (const std::string& control : controls) {
    EXPECT_FALSE(OsSettingsSetString(kKey, "NAME", control)) << root.Read("Settings.ini");
    EXPECT_FALSE(OsSettingsSetString(kKey, "NAME" + control, "x")) << root.Read("Settings.ini");
    EXPECT_FALSE(OsSettingsSetString(kKey + control, "NAME", "x")) << root.Read("Settings.ini");
  }
  EXPECT_FALSE(OsSettingsSetString(kKey, "A=B", "x"));
  EXPECT_FALSE(OsSettingsSetString("Key]", "NAME", "x"));
  EXPECT_FALSE(OsSettingsSetString(kKey, " NAME ", "x"));  // blanks around a name are no part of it
  ASSERT_TRUE(OsSettingsSetString(kKey, "TAB", "a\tb"));

  std::string text;
  ASSERT_TRUE(OsSettingsGetString(kKey, "NAME", &text));
  EXPECT_EQ(text, "kept");
  ASSERT_TRUE(OsSettingsGetString(kKey, "TAB", &text));
  EXPECT_EQ(text, "a\tb");
  EXPECT_EQ(root.Read("Settings.ini.damaged"), "");
}

// Blanks around a hand-written name are no part of it, as in any INI file: the value is
// read, not defaulted beside, and a change rewrites its line.
TEST_F(SettingsTest, ReadsNamesWithoutTheBlanksAroundThem) {
  root.Put("Settings.ini",
           ORVEX_SECTION +
           "  MidiIn=s:alsa:#2\n"
           "SimulatedCards =n:2\r\n"
           "\tMidiOut\t=s:alsa:#1\n");
  std::string text;
  u32 number = 0;
  ASSERT_TRUE(OsSettingsGetString(kKey, "MidiIn", &text));
  EXPECT_EQ(text, "alsa:#2");
  ASSERT_TRUE(OsSettingsGetNumber(kKey, "SimulatedCards", &number));
  EXPECT_EQ(number, 2u);
  ASSERT_TRUE(OsSettingsGetString(kKey, "midiout", &text));
  EXPECT_EQ(text, "alsa:#1");
  EXPECT_TRUE(OsSettingsDefaultString(kKey, "MidiIn", "alsa:#0"));
  ASSERT_TRUE(OsSettingsSetNumber(kKey, "SimulatedCards", 1));
  EXPECT_EQ(root.Read("Settings.ini"),
            ORVEX_SECTION +
            "  MidiIn=s:alsa:#2\n"
            "SimulatedCards=n:1\n"
            "\tMidiOut\t=s:alsa:#1\n");
}

std::string gReported;
void Collect(const char* text) { gReported += text; }

ino_t FileIdentity(const std::string& path) {
  struct stat status{};
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// What a person wrote stays: reading and defaults for present values write nothing, a
// change rewrites only its own line, and a line that cannot be read is reported with the
// file, its number and what was expected, and keeps its name from getting a default.
TEST_F(SettingsTest, KeepsWhatAPersonWroteAndReportsWhatItCannotRead) {
  const std::string written =
      "; my studio's set-up\n" + ORVEX_SECTION +
      "WRITEABLE_DRIVE=s:F:\n"
      "# the second ALSA port\n"
      "MidiIn=alsa:#2\n"
      "SimulatedCards=n:2\n"
      "\n"
      "[Other]\n"
      "Cards=n:many\n";
  root.Put("Settings.ini", written);
  const std::string file = root.Path() + "/Settings.ini";
  const ino_t identity = FileIdentity(file);
  gReported.clear();
  OsSetSettingsReporter(&Collect);

  std::string text;
  u32 number = 0;
  EXPECT_FALSE(OsSettingsGetString(kKey, "MidiIn", &text));
  EXPECT_FALSE(OsSettingsGetNumber("Other", "Cards", &number));
  ASSERT_TRUE(OsSettingsGetNumber(kKey, "SimulatedCards", &number));
  EXPECT_EQ(number, 2u);
  EXPECT_TRUE(OsSettingsDefaultString(kKey, "MidiIn", "alsa:#0"));
  EXPECT_TRUE(OsSettingsDefaultNumber(kKey, "SimulatedCards", 3));
  EXPECT_TRUE(OsSettingsSetString(kKey, "WRITEABLE_DRIVE", "F:"));
  EXPECT_EQ(root.Read("Settings.ini"), written);
  EXPECT_EQ(FileIdentity(file), identity);  // never rewritten

  ASSERT_TRUE(OsSettingsSetNumber(kKey, "SimulatedCards", 1));
  ASSERT_TRUE(OsSettingsDefaultString(kKey, "MidiOut", "alsa:#1"));
  ASSERT_TRUE(OsSettingsDefaultString("New", "Name", "x"));
  EXPECT_EQ(root.Read("Settings.ini"),
            "; my studio's set-up\n" + ORVEX_SECTION +
            "WRITEABLE_DRIVE=s:F:\n"
            "# the second ALSA port\n"
            "MidiIn=alsa:#2\n"
            "SimulatedCards=n:1\n"
            "MidiOut=s:alsa:#1\n"
            "\n"
            "[Other]\n"
            "Cards=n:many\n"
            "\n"
            "[New]\n"
            "Name=s:x\n");

  EXPECT_EQ(gReported, file + ":5: cannot read 'MidiIn=alsa:#2': expected MidiIn=s:TEXT or MidiIn=n:NUMBER\n" +
                           file + ":9: cannot read 'Cards=n:many': expected Cards=n:NUMBER with a number from 0 to "
                                  "4294967295\n");
  OsSetSettingsReporter(nullptr);
}

// The reports are of the root's settings file: a reporter set after the root changed
// receives none of the old file's, and the new file's bad lines are reported even when the
// old file held the same.
TEST_F(SettingsTest, AReporterReceivesTheReportsOfTheRootsOwnFile) {
  const std::string bad = ORVEX_SECTION + "MidiIn=alsa:#2\n";
  root.Put("Settings.ini", bad);
  std::string text;
  EXPECT_FALSE(OsSettingsGetString(kKey, "MidiIn", &text));  // reported, no reporter yet
  {
    TempRoot other;
    other.Put("Settings.ini", bad);
    gReported.clear();
    OsSetSettingsReporter(&Collect);
    EXPECT_EQ(gReported, "");
    EXPECT_FALSE(OsSettingsGetString(kKey, "MidiIn", &text));
    EXPECT_EQ(gReported, other.Path() + "/Settings.ini:2: cannot read 'MidiIn=alsa:#2': expected MidiIn=s:TEXT or "
                                        "MidiIn=n:NUMBER\n");
    OsSetSettingsReporter(nullptr);
  }
}

// A line with control bytes is damage: it is reported with its file and number and
// skipped, and every other line is read; a damaged [KEY PATH] line takes the lines under it
// along, so they are never taken for values of the key above it. The first store keeps the
// file as it was under a new damaged name (each damage its own) and writes it back without
// the damaged lines.
TEST_F(SettingsTest, ADamagedLineIsSkippedAndTheFileKeptAsItWasBeforeTheFirstStore) {
  const std::string damaged =
      ORVEX_SECTION +
      "COM1=s:/dev/ttyS0\n"
      "\x01\x02\x7f\xff garbage\n"
      "MidiIn=s:alsa:#2\n"
      "[Lost\x1b]\n"
      "COM2=s:/dev/ttyS9\n"
      "[Other]\n"
      "Cards=n:2\n";
  root.Put("Settings.ini", damaged);
  const std::string file = root.Path() + "/Settings.ini";
  gReported.clear();
  OsSetSettingsReporter(&Collect);

  std::string text;
  u32 number = 0;
  ASSERT_TRUE(OsSettingsGetString(kKey, "COM1", &text));
  EXPECT_EQ(text, "/dev/ttyS0");
  ASSERT_TRUE(OsSettingsGetString(kKey, "MidiIn", &text));
  EXPECT_EQ(text, "alsa:#2");
  ASSERT_TRUE(OsSettingsGetNumber("Other", "Cards", &number));
  EXPECT_EQ(number, 2u);
  EXPECT_FALSE(OsSettingsGetString(kKey, "COM2", &text));
  EXPECT_EQ(root.Read("Settings.ini"), damaged);  // reading writes nothing
  EXPECT_NE(gReported.find(file + ":3: control bytes in '"), std::string::npos) << gReported;
  EXPECT_NE(gReported.find(file + ":5: control bytes in '"), std::string::npos) << gReported;
  EXPECT_NE(gReported.find("with the lines under it up to the next [KEY PATH] line"), std::string::npos) << gReported;

  ASSERT_TRUE(OsSettingsDefaultString(kKey, "MidiOut", "alsa:#1"));
  EXPECT_EQ(root.Read("Settings.ini.damaged"), damaged);
  const std::string clean =
      ORVEX_SECTION +
      "COM1=s:/dev/ttyS0\n"
      "MidiIn=s:alsa:#2\n"
      "MidiOut=s:alsa:#1\n"
      "[Other]\n"
      "Cards=n:2\n";
  EXPECT_EQ(root.Read("Settings.ini"), clean);
  EXPECT_NE(gReported.find(file + " held damaged lines: the file as it was is kept as " + file + ".damaged;"),
            std::string::npos)
      << gReported;

  // A second damage keeps its own copy beside the first.
  root.Put("Settings.ini", damaged + "\x04\n");
  ASSERT_TRUE(OsSettingsSetNumber("Other", "Cards", 3));
  EXPECT_EQ(root.Read("Settings.ini.damaged"), damaged);
  EXPECT_EQ(root.Read("Settings.ini.damaged.2"), damaged + "\x04\n");
  EXPECT_NE(gReported.find(file + ".damaged.2;"), std::string::npos) << gReported;
  OsSetSettingsReporter(nullptr);
}

// A process killed while it writes Settings.ini leaves the old file whole, a damaged one
// included (its copy is made before and the file stays in place until replaced).
TEST_F(SettingsTest, KilledMidWriteLeavesTheOldFileWhole) {
  const std::string files[] = {ORVEX_SECTION + "COM1=s:/dev/ttyS0\n",
                               ORVEX_SECTION + "COM1=s:/dev/ttyS0\n\x01\x02\n"};
  for (const std::string& old : files) {
    SCOPED_TRACE(old);
    root.Put("Settings.ini", old);
    OsSetStoredFileWriteHook([](const std::string& path) {
      if (path.ends_with("/Settings.ini")) raise(SIGKILL);
    });
    EXPECT_EXIT(OsSettingsSetString(kKey, "COM1", "/dev/ttyS1"), ::testing::KilledBySignal(SIGKILL), "");
    OsSetStoredFileWriteHook(nullptr);
    EXPECT_EQ(root.Read("Settings.ini"), old);
    std::string text;
    ASSERT_TRUE(OsSettingsGetString(kKey, "COM1", &text));
    EXPECT_EQ(text, "/dev/ttyS0");
    ASSERT_TRUE(OsSettingsSetString(kKey, "COM1", "/dev/ttyS1"));
    ASSERT_TRUE(OsSettingsGetString(kKey, "COM1", &text));
    EXPECT_EQ(text, "/dev/ttyS1");
  }
}

// What a child that cannot read the file finds; empty when all is as it should be.
std::string UnreadableFileFindings(const std::string& file, int expected) {
  std::string findings, error, text;
  const u32 code = static_cast<u32>(expected);
  if (OsSettingsReadable(&error) || OsGetLastError() != code) findings += "readable; ";
  if (error != "cannot read the settings file " + file + ": " + OsErrorText(code))
    findings += "message '" + error + "'; ";
  if (OsSettingsGetString(kKey, "COM1", &text) || OsGetLastError() != code) findings += "read; ";
  if (OsSettingsDefaultString(kKey, "COM1", "/dev/ttyS0") || OsGetLastError() != code) findings += "default; ";
  if (OsSettingsSetNumber(kKey, "SimulatedCards", 1) || OsGetLastError() != code) findings += "stored; ";
  return findings;
}

// A settings file that is there but cannot be read (a folder, or no read permission) is no
// empty file: a value reads as missing with the system's error (a missing value leaves
// none), every store refuses and changes nothing, and OsSettingsReadable says why.
TEST_F(SettingsTest, AFolderInPlaceOfTheFileIsRefusedAndLeftAsItIs) {
  const std::string file = root.Path() + "/Settings.ini";
  std::string text;
  root.Put("Settings.ini", ORVEX_SECTION + "COM1=s:/dev/ttyS0\n");
  EXPECT_FALSE(OsSettingsGetString(kKey, "MidiIn", &text));
  EXPECT_EQ(OsGetLastError(), 0u);

  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_EXIT(
      {
        const std::string findings = UnreadableFileFindings(file, EISDIR);
        std::fputs(findings.c_str(), stderr);
        std::exit(findings.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_TRUE(std::filesystem::is_empty(file));
}

TEST_F(SettingsTest, AFileThatMayNotBeReadIsRefusedAndLeftAsItIs) {
  const std::string file = root.Path() + "/Settings.ini";
  const std::string written = ORVEX_SECTION + "COM1=s:/dev/ttyS0\n";
  root.Put("Settings.ini", written);
  std::filesystem::permissions(file, std::filesystem::perms::owner_write);
  EXPECT_EXIT(
      {
        // A test that runs as root reads past the file's permissions: it meets them without
        // its capabilities.
        if (!DropEveryCapability()) std::exit(2);
        const std::string findings = UnreadableFileFindings(file, EACCES);
        std::fputs(findings.c_str(), stderr);
        std::exit(findings.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(root.Read("Settings.ini"), written);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.Path()), {}), 5);  // A, C, D, F, Settings.ini
}

// A FIFO, a link to a device, a link loop and a file far longer than any settings file are
// refused with their reason at once (a FIFO is never waited on, a device never read without
// end, a loop never taken for a missing file and replaced), and stay as they were.
TEST_F(SettingsTest, NotAFileOrAFileTooLongIsRefusedAndLeftAsItIs) {
  const std::string file = root.Path() + "/Settings.ini";
  struct CASE {
    const char* what;
    u32 error;
  };
  const CASE cases[] = {{"a FIFO", OS_ERROR_NOT_A_FILE},
                        {"a link to /dev/zero", OS_ERROR_NOT_A_FILE},
                        {"a link loop", ELOOP},
                        {"a file of more than 1 MiB", EFBIG}};
  const std::string tooLong = ORVEX_SECTION + std::string(1024 * 1024, ';') + "\n";
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file);
    if (std::string(c.what) == "a FIFO") {
      ASSERT_EQ(mkfifo(file.c_str(), 0666), 0);
    } else if (c.error == OS_ERROR_NOT_A_FILE) {
      std::filesystem::create_symlink("/dev/zero", file);
    } else if (c.error == ELOOP) {
      std::filesystem::create_symlink("Settings.ini", file);
    } else {
      root.Put("Settings.ini", tooLong);
    }
    EXPECT_EQ(UnreadableFileFindings(file, static_cast<int>(c.error)), "");
    if (c.error == ELOOP) {
      EXPECT_EQ(std::filesystem::read_symlink(file).string(), "Settings.ini");
    }
  }
  EXPECT_EQ(root.Read("Settings.ini"), tooLong);
  std::filesystem::remove(file);
  ASSERT_EQ(mkfifo(file.c_str(), 0666), 0);
  EXPECT_FALSE(OsSettingsSetString(kKey, "COM1", "x"));
  EXPECT_TRUE(std::filesystem::is_fifo(file));
}

// A store that would make the file longer than the programs read is refused (EFBIG) and
// reported once, and leaves the file as it was: written, no program could read it again.
TEST_F(SettingsTest, AStorePastWhatIsReadIsRefusedAndReported) {
  constexpr size_t kLimit = 1024 * 1024;
  const std::string file = root.Path() + "/Settings.ini";
  const std::string head = ORVEX_SECTION + "COM1=s:/dev/ttyS0\n;";
  const std::string written = head + std::string(kLimit - 20 - head.size(), 'x') + "\n";
  root.Put("Settings.ini", written);
  gReported.clear();
  OsSetSettingsReporter(&Collect);
  const std::string longer = " and a much longer name for it";
  EXPECT_FALSE(OsSettingsSetString(kKey, "COM1", "/dev/ttyS0" + longer));
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(EFBIG));
  EXPECT_FALSE(OsSettingsDefaultString(kKey, "MidiIn", "alsa:#0 and more"));
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(EFBIG));
  EXPECT_EQ(gReported, file + ": storing COM1 would make the file " + std::to_string(written.size() + longer.size()) +
                           " bytes, more than the 1048576 that are read: not stored, the file is left as it was\n");
  EXPECT_EQ(root.Read("Settings.ini"), written);
  EXPECT_FALSE(std::filesystem::exists(file + ".new"));
  ASSERT_TRUE(OsSettingsSetString(kKey, "COM1", "/dev/ttyS1"));  // what fits is stored
  std::string text;
  ASSERT_TRUE(OsSettingsGetString(kKey, "COM1", &text));
  EXPECT_EQ(text, "/dev/ttyS1");
  OsSetSettingsReporter(nullptr);
}

// A value of the other kind than the one read (a text where a number is wanted) reads as
// missing and is reported, once: CapacityA=s:abc leaves the floppy its own size (its reader
// tells it with the setting's limits and that size), as CapacityF=n:abc, a line that cannot
// be read, leaves F: without a limit; a text read where a number is (LabelA=n:7) is told
// with what is used instead.
TEST_F(SettingsTest, AValueOfTheOtherKindIsReportedAsABadNumberIs) {
  const std::string file = root.Path() + "/Settings.ini";
  root.Put("Settings.ini", "[Platform]\nCapacityA=s:abc\nCapacityF=n:abc\nLabelA=n:7\n");
  gReported.clear();
  OsSetSettingsReporter(&Collect);
  OsApplyPlatformSettings();
  OsApplyPlatformSettings();
  EXPECT_EQ(OsGetMediaCapacity('A'), OS_FLOPPY_BYTES);
  EXPECT_EQ(OsGetMediaCapacity('F'), 0u);
  const std::string number = " with a number from 0 to 4294967295\n";
  EXPECT_EQ(gReported, file + ":3: cannot read 'CapacityF=n:abc': expected CapacityF=n:NUMBER" + number +  //
                           file + ": [Platform] LabelA=n:7 is a number, not a text (a text is written "
                                  "LabelA=s:TEXT): the drive has no label\n" +
                           file + ": [Platform] CapacityA=s:abc is a text, not a number of bytes (0 for no "
                                  "limit) (a number is written CapacityA=n:NUMBER): the medium holds 1457664 bytes\n");
  OsSetSettingsReporter(nullptr);
}

// A Settings.ini that is a symbolic link stays one: a store replaces the file it points at,
// and the copy of a damaged file is kept beside that file with the bytes it held.
TEST_F(SettingsTest, ASettingsFileThatIsASymbolicLinkStaysALink) {
  const std::string link = root.Path() + "/Settings.ini";
  root.Put("site/orvex.ini", ORVEX_SECTION + "COM1=s:/dev/ttyS0\n");
  std::filesystem::create_symlink("site/orvex.ini", link);
  ASSERT_TRUE(OsSettingsSetString(kKey, "COM1", "/dev/ttyS1"));
  EXPECT_EQ(std::filesystem::read_symlink(link).string(), "site/orvex.ini");
  EXPECT_EQ(root.Read("site/orvex.ini"), ORVEX_SECTION + "COM1=s:/dev/ttyS1\n");

  const std::string damaged = ORVEX_SECTION + "COM1=s:/dev/ttyS1\nbad\x01line\n";
  root.Put("site/orvex.ini", damaged);
  ASSERT_TRUE(OsSettingsSetString(kKey, "COM1", "/dev/ttyS2"));
  EXPECT_EQ(std::filesystem::read_symlink(link).string(), "site/orvex.ini");
  EXPECT_EQ(root.Read("site/orvex.ini"), ORVEX_SECTION + "COM1=s:/dev/ttyS2\n");
  EXPECT_EQ(root.Read("site/orvex.ini.damaged"), damaged);
}

// However often the file is read, each bad line is reported once on standard error; the
// reporter (the ring log) takes at most 256 reports of a run and then one line that says
// where the others went, so that a file full of bad lines cannot wipe the log.
TEST_F(SettingsTest, EachBadLineIsReportedOncePerRun) {
  std::string written = ORVEX_SECTION + "SimulatedCards=n:2\n";
  constexpr u32 kBadLines = 2000;
  for (u32 i = 0; i < kBadLines; ++i) written += "bad line " + std::to_string(i) + "\n";
  root.Put("Settings.ini", written);
  const std::string file = root.Path() + "/Settings.ini";
  gReported.clear();
  OsSetSettingsReporter(&Collect);
  ::testing::internal::CaptureStderr();
  u32 number = 0;
  for (int read = 0; read < 5; ++read) EXPECT_TRUE(OsSettingsGetNumber(kKey, "SimulatedCards", &number));
  EXPECT_TRUE(OsSettingsSetNumber(kKey, "SimulatedCards", 3));
  const std::string errors = ::testing::internal::GetCapturedStderr();
  OsSetSettingsReporter(nullptr);

  std::istringstream lines(errors);
  std::string line;
  u32 reports = 0;
  while (std::getline(lines, line)) {
    const std::string expected = file + ":" + std::to_string(reports + 3) + ": cannot read 'bad line " +
                                 std::to_string(reports) + "'";
    EXPECT_EQ(line.rfind(expected, 0), 0u) << line;
    ++reports;
  }
  EXPECT_EQ(reports, kBadLines);
  const size_t logged = static_cast<size_t>(std::count(gReported.begin(), gReported.end(), '\n'));
  EXPECT_LE(logged, 257u);
  EXPECT_NE(gReported.find(file + ": more than 256 problems: the others are reported on standard error only\n"),
            std::string::npos);
}

}  // namespace
