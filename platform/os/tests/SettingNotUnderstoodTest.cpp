// A value of Settings.ini that is there but that a program cannot use is told once a run,
// on standard error and to the reporter (the ring log), in one line naming the file, the key,
// the value and what is used instead; what the value does stays what it did.
#include "platform/os/DriveFacts.h"
#include "platform/os/DriveMap.h"
#include "platform/os/Files.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/Settings.h"
#include "platform/os/tests/MachineSettingsText.h"
#include "platform/os/tests/TempRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

std::string gReported;
void Collect(const char* text) { gReported += text; }

// The drive facts as a program starts with them.
void ResetDriveFacts() {
  OsSetCdromDrive('G');
  OsSetSystemDrive('D');
  OsSetSystemDriveExpansionFails(false);
  OsSetWindowsNT(true);
  OsSetVolumeLabel('G', "");
}

struct PLATFORM_CASE {
  const char* line;      // under [Platform]
  const char* told;      // after "FILE: [Platform] "; "" for a value that is understood
  std::function<void()> check;  // what the value does
};

TEST(PlatformSettings, SettingNotUnderstoodIsToldOnceWithWhatIsUsedInstead) {
  const PLATFORM_CASE cases[] = {
      {"MediaA=s:WriteProtect",
       "MediaA=s:WriteProtect is not Ready, Absent, Empty or WriteProtected: the drive is taken as Ready",
       [] { EXPECT_EQ(OsGetMediaState('A'), OsMediaState::Ready); }},
      {"MediaA=s:Bogus", "MediaA=s:Bogus is not Ready, Absent, Empty or WriteProtected: the drive is taken as Ready",
       [] { EXPECT_EQ(OsGetMediaState('A'), OsMediaState::Ready); }},
      {"SystemDrive=s:1",
       "SystemDrive=s:1 is not a drive letter: it is ignored and the system drive is the one the machine boots, D:",
       [] {
         std::string expanded;
         EXPECT_TRUE(OsExpandSystemDrive("%SystemDrive%", &expanded));
         EXPECT_EQ(expanded, "D:");
       }},
      {"SystemDrive=s:", "SystemDrive=s: is not a drive letter: it is ignored and the system drive is the one the "
                         "machine boots, D:",
       [] { EXPECT_EQ(OsGetSystemDrive(), 'D'); }},
      {"SystemDrive=s:E:\\", "SystemDrive=s:E:\\ is not a drive letter: the system drive is E:",
       [] { EXPECT_EQ(OsGetSystemDrive(), 'E'); }},
      {"CdromDrive=s:7", "CdromDrive=s:7 is not a drive letter: the CD-ROM drive is G:",
       [] { EXPECT_EQ(OsGetCdromDrive(), 'G'); }},
      {"CdromDrive=s:Rom", "CdromDrive=s:Rom is not a drive letter: the CD-ROM drive is R:",
       [] { EXPECT_EQ(OsGetCdromDrive(), 'R'); }},
      {"LabelG=s:ORVEX_RELEASE_3_20_LONG_NAME",
       "LabelG=s:ORVEX_RELEASE_3_20_LONG_NAME is longer than 20 characters: the label is ORVEX_RELEASE_3_20_L",
       [] {
         std::string label;
         EXPECT_TRUE(OsGetVolumeLabel('G', &label));
         EXPECT_EQ(label, "ORVEX_RELEASE_3_20_L");
       }},
      {"WindowsNT=n:2", "WindowsNT=n:2 is not 0 or 1: the system is taken as Windows NT",
       [] { EXPECT_TRUE(OsIsWindowsNT()); }},
      {"MeidaA=s:Empty",
       "MeidaA=s:Empty is none of CdromDrive, SystemDrive, Label<X>, Media<X>, Capacity<X> and WindowsNT: it is "
       "ignored",
       [] { EXPECT_EQ(OsGetMediaState('A'), OsMediaState::Ready); }},
      // Understood as written: nothing is said.
      {"CdromDrive=s:h:", "", [] { EXPECT_EQ(OsGetCdromDrive(), 'H'); }},
      {"SystemDrive=s:e", "", [] { EXPECT_EQ(OsGetSystemDrive(), 'E'); }},
      {"mediaa=s:writeprotected", "", [] { EXPECT_EQ(OsGetMediaState('A'), OsMediaState::WriteProtected); }},
      {"LabelG=s:ORVEX_RELEASE_3_20_L", "", [] {}},
      {"WindowsNT=n:0", "", [] { EXPECT_FALSE(OsIsWindowsNT()); }},
      {"CapacityZ=n:0", "", [] { EXPECT_EQ(OsGetMediaCapacity('Z'), 0u); }},
  };
  for (const PLATFORM_CASE& c : cases) {
    SCOPED_TRACE(c.line);
    TempRoot root;
    ResetDriveFacts();
    root.Put("Settings.ini", ORVEX_SECTION + "WRITEABLE_DRIVE=s:F:\n[Platform]\n" + c.line + "\n");
    const std::string told =
        *c.told == '\0' ? "" : root.Path() + "/Settings.ini: [Platform] " + std::string(c.told) + "\n";
    ::testing::internal::CaptureStderr();
    OsApplyPlatformSettings();
    OsApplyPlatformSettings();  // once a run, however often the settings are applied
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), told);
    c.check();
    // The ring log, set later, receives what was told before it opened.
    gReported.clear();
    OsSetSettingsReporter(&Collect);
    OsSetSettingsReporter(nullptr);
    EXPECT_EQ(gReported, told);
  }
  ResetDriveFacts();
}

struct MACHINE_CASE {
  const char* line;  // under the machine's key
  const char* told;  // after "FILE: [KEY] "; "" for none
  std::function<void()> check;
};

TEST(MachineSettings, SettingNotUnderstoodIsToldWithTheDefaultUsed) {
  const MACHINE_CASE cases[] = {
      {"MidiManufacturerId=n:200",
       "MidiManufacturerId=n:200 is not a number from 1 to 127: MidiManufacturerId 125 is taken",
       [] { EXPECT_EQ(OsReadNumberSetting(SETTING_MIDI_MANUFACTURER_ID), 0x7Du); }},
      {"MidiManufacturerId=n:0", "MidiManufacturerId=n:0 is not a number from 1 to 127: MidiManufacturerId 125 is taken",
       [] { EXPECT_EQ(OsReadNumberSetting(SETTING_MIDI_MANUFACTURER_ID), 0x7Du); }},
      {"MidiManufacturerId=n:0x41", "", [] { EXPECT_EQ(OsReadNumberSetting(SETTING_MIDI_MANUFACTURER_ID), 0x41u); }},
      {"TerminalPort=n:9", "TerminalPort=n:9 is not a number from 1 to 2: TerminalPort 2 is taken",
       [] { EXPECT_EQ(OsReadNumberSetting(SETTING_TERMINAL_PORT), 2u); }},
      {"PelloranPort=n:0", "PelloranPort=n:0 is not a number from 1 to 2: PelloranPort 1 is taken",
       [] { EXPECT_EQ(OsReadNumberSetting(SETTING_PELLORAN_PORT), 1u); }},
      {"BoardRev=n:300", "", [] { EXPECT_EQ(OsReadNumberSetting(SETTING_BOARD_REV), 300u); }},
      {"WRITEABLE_DRIVE=s:bogus",
       "WRITEABLE_DRIVE=s:bogus names no drive (such as F:): it is taken as written, and nothing can be stored on it",
       [] {
         std::string drive;
         EXPECT_TRUE(OsReadWriteableDrive(&drive));
         EXPECT_EQ(drive, "bogus");
       }},
      {"WRITEABLE_DRIVE=s:F:\\Orvex\\DataOfTheSite",
       "WRITEABLE_DRIVE=s:F:\\Orvex\\DataOfTheSite is longer than 15 characters: F:\\Orvex\\DataOf is taken",
       [] {
         std::string drive;
         EXPECT_TRUE(OsReadWriteableDrive(&drive));
         EXPECT_EQ(drive, "F:\\Orvex\\DataOf");
       }},
      {"WRITEABLE_DRIVE=s:%SystemDrive%", "",
       [] {
         std::string drive;
         EXPECT_TRUE(OsReadWriteableDrive(&drive));
       }},
  };
  for (const MACHINE_CASE& c : cases) {
    SCOPED_TRACE(c.line);
    TempRoot root;
    root.Put("Settings.ini", ORVEX_SECTION + c.line + "\n");
    const std::string told =
        *c.told == '\0' ? "" : root.Path() + "/Settings.ini: " + ORVEX_SECTION.substr(0, ORVEX_SECTION.size() - 1) + " " +
                                   c.told + "\n";
    ::testing::internal::CaptureStderr();
    c.check();
    c.check();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), told);
  }
}

// A number written as a text, or a text written as a number, is told with that setting's
// own limits and what is used instead, once, by whoever reads it; SimulatedCards alone is
// refused, in its one answer. A value whose reader has no limits of its own to tell is taken
// as not set, and told so.
TEST(SettingsToldOncePerStart, AValueOfTheOtherKindIsToldWithItsOwnLimitsAndWhatIsUsed) {
  struct CASE {
    std::string section;  // the key's line
    const char* line;
    const char* told;     // after "FILE: [KEY] "
    std::function<void()> read;
  } cases[] = {
      {"[Platform]", "WindowsNT=s:1",
       "WindowsNT=s:1 is a text, not 0 or 1 (a number is written WindowsNT=n:NUMBER): the system is taken as "
       "Windows NT",
       [] {
         OsApplyPlatformSettings();
         EXPECT_TRUE(OsIsWindowsNT());
       }},
      {"[Platform]", "CapacityA=s:720k",
       "CapacityA=s:720k is a text, not a number of bytes (0 for no limit) (a number is written CapacityA=n:NUMBER): "
       "the medium holds 1457664 bytes",
       [] {
         OsApplyPlatformSettings();
         EXPECT_EQ(OsGetMediaCapacity('A'), OS_FLOPPY_BYTES);
       }},
      {"[Platform]", "CapacityZ=s:0",
       "CapacityZ=s:0 is a text, not a number of bytes (0 for no limit) (a number is written CapacityZ=n:NUMBER): "
       "the medium holds any number of bytes",
       [] {
         OsApplyPlatformSettings();
         EXPECT_EQ(OsGetMediaCapacity('Z'), 0u);
       }},
      {ORVEX_SECTION_LINE, "MidiManufacturerId=s:65",
       "MidiManufacturerId=s:65 is a text, not a number from 1 to 127 (a number is written "
       "MidiManufacturerId=n:NUMBER): MidiManufacturerId 125 is taken",
       [] { EXPECT_EQ(OsReadNumberSetting(SETTING_MIDI_MANUFACTURER_ID), 0x7Du); }},
      {ORVEX_SECTION_LINE, "TerminalPort=s:COM1",
       "TerminalPort=s:COM1 is a text, not a number from 1 to 2 (a number is written TerminalPort=n:NUMBER): "
       "TerminalPort 2 is taken",
       [] { EXPECT_EQ(OsReadNumberSetting(SETTING_TERMINAL_PORT), 2u); }},
      {ORVEX_SECTION_LINE, "BoardRev=s:2",
       "BoardRev=s:2 is a text, not a number from 0 to 4294967295 (a number is written BoardRev=n:NUMBER): "
       "BoardRev 1 is taken",
       [] { EXPECT_EQ(OsReadNumberSetting(SETTING_BOARD_REV), 1u); }},
      {"[Platform]", "MediaA=n:1",
       "MediaA=n:1 is a number, not Ready, Absent, Empty or WriteProtected (a text is written MediaA=s:TEXT): "
       "the drive is taken as Ready",
       [] {
         OsApplyPlatformSettings();
         EXPECT_EQ(OsGetMediaState('A'), OsMediaState::Ready);
       }},
      {"[Platform]", "SystemDrive=n:5",
       "SystemDrive=n:5 is a number, not a drive letter (a text is written SystemDrive=s:TEXT): it is ignored and "
       "the system drive is the one the machine boots, D:",
       [] {
         OsApplyPlatformSettings();
         EXPECT_EQ(OsGetSystemDrive(), 'D');
       }},
      {"[Platform]", "CdromDrive=n:7",
       "CdromDrive=n:7 is a number, not a drive letter (a text is written CdromDrive=s:TEXT): the CD-ROM drive is G:",
       [] {
         OsApplyPlatformSettings();
         EXPECT_EQ(OsGetCdromDrive(), 'G');
       }},
      {"[Platform]", "LabelG=n:2026",
       "LabelG=n:2026 is a number, not a text (a text is written LabelG=s:TEXT): the drive has no label",
       [] {
         OsApplyPlatformSettings();
         std::string label = "?";
         OsGetVolumeLabel('G', &label);
         EXPECT_EQ(label, "");
       }},
      {ORVEX_SECTION_LINE, "COM1=n:1",
       "COM1=n:1 is a number, not a text (a text is written COM1=s:TEXT): it is taken as not set",
       [] {
         std::string device = "?";
         EXPECT_FALSE(OsSettingsGetString(ORVEX_SETTINGS_KEY, "COM1", &device));
       }},
      // Refused, in the one answer every program gives; nothing else is said.
      {ORVEX_SECTION_LINE, "SimulatedCards=s:3", "",
       [] {
         u32 cards = 0;
         std::string problem;
         EXPECT_FALSE(OsReadSimulatedCards(&cards, &problem));
         EXPECT_NE(problem.find("must be a number from 0 to 3"), std::string::npos) << problem;
       }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.line);
    TempRoot root;
    ResetDriveFacts();
    root.Put("Settings.ini", c.section + "\n" + c.line + "\n");
    const std::string told =
        *c.told == '\0' ? "" : root.Path() + "/Settings.ini: " + c.section + " " + c.told + "\n";
    ::testing::internal::CaptureStderr();
    c.read();
    c.read();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), told);
  }
  ResetDriveFacts();
}

// A program that draws the whole terminal holds what is to be told until its screen is up,
// and its screen receives what was held and what comes after; without a screen after all,
// standard error does. What was told goes on to the program started next.
size_t HandedOverIds() {
  const std::string setting = OsSettingsToldHandOver();
  return setting.empty() ? 0 : static_cast<size_t>(std::count(setting.begin(), setting.end(), ',')) + 1;
}

TEST(SettingsToldOncePerStart, HeldForTheScreenAndHandedOn) {
  const size_t toldBefore = HandedOverIds();
  TempRoot root;
  root.Put("Settings.ini", ORVEX_SECTION + "TerminalPort=n:9\nPelloranPort=n:7\nMidiManufacturerId=n:0\n");
  const std::string file = root.Path() + "/Settings.ini: " + ORVEX_SECTION_LINE + " ";
  const std::string terminal = file + "TerminalPort=n:9 is not a number from 1 to 2: TerminalPort 2 is taken\n";
  const std::string pelloran = file + "PelloranPort=n:7 is not a number from 1 to 2: PelloranPort 1 is taken\n";
  const std::string maker =
      file + "MidiManufacturerId=n:0 is not a number from 1 to 127: MidiManufacturerId 125 is taken\n";
  std::string shown;
  ::testing::internal::CaptureStderr();
  OsHoldSettingsTelling();
  OsReadNumberSetting(SETTING_TERMINAL_PORT);
  OsSetSettingsTeller([&shown](const std::string& text) { shown += text; });
  EXPECT_EQ(shown, terminal);
  OsReadNumberSetting(SETTING_PELLORAN_PORT);
  EXPECT_EQ(shown, terminal + pelloran);
  OsSetSettingsTeller(nullptr);
  OsReadNumberSetting(SETTING_MIDI_MANUFACTURER_ID);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), maker);
  // Held, and the screen never came.
  TempRoot other;
  other.Put("Settings.ini", ORVEX_SECTION + "TerminalPort=n:9\n");
  ::testing::internal::CaptureStderr();
  OsHoldSettingsTelling();
  OsReadNumberSetting(SETTING_TERMINAL_PORT);
  const std::string held = ::testing::internal::GetCapturedStderr();
  ::testing::internal::CaptureStderr();
  OsSetSettingsTeller(nullptr);
  EXPECT_EQ(held, "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            other.Path() + "/Settings.ini: " + ORVEX_SECTION_LINE + " TerminalPort=n:9 is not a number from 1 to 2: "
                           "TerminalPort 2 is taken\n");
  // Four problems told, one id each for the program started next, up to the hand-over's
  // limit (the tests before this one in the same process may have told many).
  EXPECT_EQ(OsSettingsToldHandOver().rfind(std::string(ORVEX_SETTINGS_TOLD_VARIABLE) + "=", 0), 0u);
  EXPECT_EQ(HandedOverIds(), std::min<size_t>(toldBefore + 4, OS_SETTINGS_TOLD_HANDED_OVER));
}

// SimulatedCards has one rule in every program: missing is 3; there but not a number from 0
// to 3 refuses with one text that names the file.
TEST(MachineSettings, SimulatedCardsSettingNotUnderstoodIsRefused) {
  struct CASE {
    const char* settings;  // under the machine's key
    bool taken;
    u32 cards;
  } cases[] = {{"", true, 3},
               {"SimulatedCards=n:0\n", true, 0},
               {"SimulatedCards=n:2\n", true, 2},
               {"SimulatedCards=n:9\n", false, 0},
               {"SimulatedCards=n:4294967295\n", false, 0},
               {"SimulatedCards=s:3\n", false, 0},
               {"SimulatedCards=n:three\n", false, 0}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.settings);
    TempRoot root;
    root.Put("Settings.ini", ORVEX_SECTION + c.settings);
    u32 cards = 99;
    std::string problem;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(OsReadSimulatedCards(&cards, &problem), c.taken);
    ::testing::internal::GetCapturedStderr();
    if (c.taken) {
      EXPECT_EQ(cards, c.cards);
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_EQ(problem, "SimulatedCards in " + root.Path() + "/Settings.ini must be a number from 0 to 3");
    }
    EXPECT_EQ(root.Read("Settings.ini"), ORVEX_SECTION + c.settings);  // nothing written
  }
}

}  // namespace
