#include "platform/os/DriveFacts.h"

#include "platform/os/DriveMap.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/Settings.h"
#include "platform/os/tests/TempRoot.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(DriveFacts, TypesLabelsAndReleaseFollowTheMedia) {
  TempRoot root;  // drive folders A, C, D, F
  OsSetCdromDrive('G');
  EXPECT_EQ(OsGetDriveType('A'), OsDriveType::Removable);
  EXPECT_EQ(OsGetDriveType('c'), OsDriveType::Fixed);
  EXPECT_EQ(OsGetDriveType('G'), OsDriveType::Cdrom);  // no folder needed for the CD-ROM drive
  EXPECT_EQ(OsGetDriveType('H'), OsDriveType::None);
  EXPECT_EQ(OsGetDriveType('1'), OsDriveType::None);

  OsSetVolumeLabel('G', "ORVEX_RELEASE_3_20_LONG_NAME");
  std::string label;
  ASSERT_TRUE(OsGetVolumeLabel('G', &label));
  EXPECT_EQ(label, "ORVEX_RELEASE_3_20_L");
  EXPECT_TRUE(OsReleaseMedia('G'));

  OsSetMediaState('G', OsMediaState::Empty);
  EXPECT_EQ(OsGetDriveType('G'), OsDriveType::Cdrom);
  EXPECT_FALSE(OsGetVolumeLabel('G', &label));
  EXPECT_FALSE(OsReleaseMedia('G'));
  OsSetMediaState('G', OsMediaState::Absent);
  EXPECT_EQ(OsGetDriveType('G'), OsDriveType::None);
  OsSetMediaState('G', OsMediaState::Ready);
  EXPECT_FALSE(OsReleaseMedia('H'));
}

TEST(DriveFacts, SettingsOfTheRootApply) {
  TempRoot root;
  OsSettingsSetString(PLATFORM_SETTINGS_KEY, "CdromDrive", "r");
  OsSettingsSetString(PLATFORM_SETTINGS_KEY, "LabelR", "DISC");
  OsSettingsSetString(PLATFORM_SETTINGS_KEY, "MediaA", "WriteProtected");
  OsSettingsSetString(PLATFORM_SETTINGS_KEY, "SystemDrive", "E");
  OsSettingsSetNumber(PLATFORM_SETTINGS_KEY, "WindowsNT", 0);
  OsApplyPlatformSettings();
  EXPECT_EQ(OsGetCdromDrive(), 'R');
  std::string label, expanded;
  EXPECT_TRUE(OsGetVolumeLabel('R', &label));
  EXPECT_EQ(label, "DISC");
  EXPECT_EQ(OsGetMediaState('A'), OsMediaState::WriteProtected);
  EXPECT_TRUE(OsExpandSystemDrive("%SystemDrive%", &expanded));
  EXPECT_EQ(expanded, "E:");
  EXPECT_FALSE(OsIsWindowsNT());
  // The floppy holds a formatted 1.44 MB disk unless the settings give it another size.
  EXPECT_EQ(OsGetMediaCapacity('A'), OS_FLOPPY_BYTES);
  EXPECT_EQ(OsGetMediaCapacity('F'), 0u);

  OsSettingsSetNumber(PLATFORM_SETTINGS_KEY, "CapacityA", 0);
  OsSettingsSetNumber(PLATFORM_SETTINGS_KEY, "CapacityF", 4096);
  OsApplyPlatformSettings();
  EXPECT_EQ(OsGetMediaCapacity('A'), 0u);
  EXPECT_EQ(OsGetMediaCapacity('F'), 4096u);
  OsSetMediaCapacity('F', 0);

  OsSetWindowsNT(true);
  OsSetSystemDriveExpansionFails(false);
  OsSetSystemDrive('D');
  OsSetCdromDrive('G');
}

// The system drive every program takes: the partition C:\boot.ini boots unless the
// settings pin one; no boot.ini, or an entry that names no partition of the disk, boots D:
// and says why once, for the ring log.
std::string BootIni(const std::string& defaultEntry) {
  return "[boot loader]\r\ntimeout=0\r\ndefault=" + defaultEntry +
         "\r\n[operating systems]\r\n" + defaultEntry + "=\"Orvex\" /fastdetect\r\n";
}

TEST(DriveFacts, SystemDriveFromBootIni) {
  struct CASE {
    const char* what;
    const char* bootIni;  // nullptr: no C:\boot.ini
    const char* pinned;   // [Platform] SystemDrive, nullptr: not set
    char drive;
    const char* note;  // what the note for the log starts with; "" for none
  };
  const std::string first = BootIni("multi(0)disk(0)rdisk(0)partition(1)\\WINNT");
  const std::string second = BootIni("multi(0)disk(0)rdisk(0)partition(2)\\WINNT");
  const std::string third = BootIni("multi(0)disk(0)rdisk(0)partition(3)\\WINNT");
  const std::string otherCase = "[Boot Loader]\ndefault = MULTI(0)disk(0)RDISK(0)partition(3)\\winnt\n";
  const std::string fourth = BootIni("multi(0)disk(0)rdisk(0)partition(4)\\WINNT");
  const std::string otherDisk = BootIni("multi(0)disk(0)rdisk(1)partition(3)\\WINNT");
  const std::string outsideSection = "[operating systems]\ndefault=multi(0)disk(0)rdisk(0)partition(3)\\WINNT\n";
  const CASE cases[] = {
      {"partition 1", first.c_str(), nullptr, 'C', ""},
      {"partition 2", second.c_str(), nullptr, 'D', ""},
      {"partition 3", third.c_str(), nullptr, 'E', ""},
      {"names and section in other cases", otherCase.c_str(), nullptr, 'E', ""},
      {"no boot.ini", nullptr, nullptr, 'D', "No C:\\boot.ini; the system drive is D:"},
      {"a damaged entry", "boot E", nullptr, 'D', "C:\\boot.ini has no default= entry in [boot loader]"},
      {"the entry outside [boot loader]", outsideSection.c_str(), nullptr, 'D', "C:\\boot.ini has no default="},
      {"a partition the disk lacks", fourth.c_str(), nullptr, 'D', "C:\\boot.ini's default entry"},
      {"another disk", otherDisk.c_str(), nullptr, 'D', "C:\\boot.ini's default entry"},
      {"pinned by the settings", third.c_str(), "D", 'D', ""},
      {"pinned, no boot.ini", nullptr, "E", 'E', ""},
      // A SystemDrive that names no drive pins nothing: every program runs on the booted one.
      {"pinned to no drive", third.c_str(), "1", 'E', ""},
      {"pinned to nothing", third.c_str(), "", 'E', ""},
      {"pinned to no drive, no boot.ini", nullptr, "%", 'D', "No C:\\boot.ini; the system drive is D:"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    TempRoot root;
    // What a first start writes into the settings pins nothing.
    OsSettingsSetString(ORVEX_SETTINGS_KEY, SETTING_WRITEABLE_DRIVE.name, "F:");
    if (c.bootIni != nullptr) root.Put("C/boot.ini", c.bootIni);
    if (c.pinned != nullptr) OsSettingsSetString(PLATFORM_SETTINGS_KEY, "SystemDrive", c.pinned);
    OsApplyPlatformSettings();
    std::string expanded;
    ASSERT_TRUE(OsExpandSystemDrive("%SystemDrive%\\Orvex", &expanded));
    EXPECT_EQ(expanded, std::string(1, c.drive) + ":\\Orvex");
    EXPECT_EQ(OsSystemDriveNote().rfind(c.note, 0), 0u) << OsSystemDriveNote();
    EXPECT_EQ(OsSystemDriveNote().empty(), *c.note == '\0') << OsSystemDriveNote();
  }
  OsSetSystemDrive('D');
}

// Every start reads boot.ini again: an install that points it at the other partition, and a
// later one that points it back, are followed at each restart; a boot.ini that can no
// longer be read falls back to D: again.
TEST(DriveFacts, SystemDriveFromBootIniFollowsEveryRestart) {
  TempRoot root;
  for (const char partition : {'3', '2', '3', '1', '3'}) {
    root.Put("C/boot.ini", BootIni(std::string("multi(0)disk(0)rdisk(0)partition(") + partition + ")\\WINNT"));
    OsApplyPlatformSettings();
    EXPECT_EQ(OsGetSystemDrive(), "CDE"[partition - '1']) << partition;
    EXPECT_EQ(OsSystemDriveNote(), "");
  }
  std::filesystem::remove(root.Path() + "/C/boot.ini");
  std::filesystem::create_directory(root.Path() + "/C/boot.ini");
  OsApplyPlatformSettings();
  EXPECT_EQ(OsGetSystemDrive(), 'D');
  EXPECT_EQ(OsSystemDriveNote().rfind("Can't read C:\\boot.ini: ", 0), 0u) << OsSystemDriveNote();
}

}  // namespace
