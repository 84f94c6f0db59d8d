#include "platform/os/DriveFacts.h"

#include "platform/os/DriveMap.h"
#include "platform/os/Settings.h"
#include "platform/os/tests/TempRoot.h"

#include <gtest/gtest.h>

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

  OsSettingsSetString(PLATFORM_SETTINGS_KEY, "SystemDrive", "");
  OsSettingsSetNumber(PLATFORM_SETTINGS_KEY, "CapacityA", 0);
  OsSettingsSetNumber(PLATFORM_SETTINGS_KEY, "CapacityF", 4096);
  OsApplyPlatformSettings();
  EXPECT_FALSE(OsExpandSystemDrive("%SystemDrive%", &expanded));
  EXPECT_EQ(OsGetMediaCapacity('A'), 0u);
  EXPECT_EQ(OsGetMediaCapacity('F'), 4096u);
  OsSetMediaCapacity('F', 0);

  OsSetWindowsNT(true);
  OsSetSystemDriveExpansionFails(false);
  OsSetSystemDrive('D');
  OsSetCdromDrive('G');
}

}  // namespace
