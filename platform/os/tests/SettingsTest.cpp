#include "platform/os/Settings.h"

#include "platform/os/tests/TempRoot.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

const std::string kKey = "HKLM\\Software\\Tervoxa\\Orvex";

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
  EXPECT_NE(stored.str().find("[HKLM\\Software\\Tervoxa\\Orvex]\nWRITEABLE_DRIVE=s:F:\n"), std::string::npos);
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
           "[HKLM\\Software\\Tervoxa\\Orvex]\n"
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
            "[HKLM\\Software\\Tervoxa\\Orvex]\n"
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
      "; my studio's set-up\n"
      "[HKLM\\Software\\Tervoxa\\Orvex]\n"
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
            "; my studio's set-up\n"
            "[HKLM\\Software\\Tervoxa\\Orvex]\n"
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

// Random bytes are no settings file: they read as nothing, and the first store keeps them
// as Settings.ini.damaged before it starts the file anew, and says so.
TEST_F(SettingsTest, ADamagedFileIsKeptAsideBeforeTheDefaultsAreWritten) {
  std::string damage = "[HKLM]\nA=s:1\n";
  for (int i = 0; i < 64; ++i) damage += static_cast<char>((i * 37 + 11) & 0xFF);
  root.Put("Settings.ini", damage);
  gReported.clear();
  OsSetSettingsReporter(&Collect);
  std::string text;
  EXPECT_FALSE(OsSettingsGetString("HKLM", "A", &text));
  EXPECT_EQ(root.Read("Settings.ini"), damage);
  ASSERT_TRUE(OsSettingsDefaultString(kKey, "WRITEABLE_DRIVE", "F:"));
  EXPECT_EQ(root.Read("Settings.ini.damaged"), damage);
  EXPECT_EQ(root.Read("Settings.ini"), "[HKLM\\Software\\Tervoxa\\Orvex]\nWRITEABLE_DRIVE=s:F:\n");
  const std::string file = root.Path() + "/Settings.ini";
  EXPECT_NE(gReported.find(file + ":3: control bytes in '"), std::string::npos) << gReported;
  EXPECT_NE(gReported.find(file + " was damaged: kept as " + file + ".damaged"), std::string::npos) << gReported;
  OsSetSettingsReporter(nullptr);
}

}  // namespace
