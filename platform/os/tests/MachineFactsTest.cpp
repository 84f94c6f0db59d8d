/*
 * Checks that OsFillMachineSettings fills missing processor and system facts from the given files,
 * and keeps values already stored.
 */
#include "platform/os/MachineFacts.h"

#include "platform/os/Settings.h"
#include "platform/os/tests/TempRoot.h"

#include <gtest/gtest.h>

namespace {

TEST(MachineFacts, MissingFactsComeFromTheSystemAndGivenOnesStay) {
  TempRoot root;
  root.Put("cpuinfo", "processor\t: 0\nmodel name\t: Test CPU\ncpu MHz\t\t: 2399.998\n");
  root.Put("bios_date", "04/01/2014\n");
  OsFillMachineSettings(root.Path() + "/cpuinfo", root.Path() + "/bios_date");
  u32 megahertz = 0;
  std::string date;
  ASSERT_TRUE(OsSettingsGetNumber(MACHINE_PROCESSOR_KEY, "~MHz", &megahertz));
  // The file's 2399.998 arrives as 2399, so the fraction is dropped.
  EXPECT_EQ(megahertz, 2399u);
  ASSERT_TRUE(OsSettingsGetString(MACHINE_SYSTEM_KEY, "SystemBiosDate", &date));
  EXPECT_EQ(date, "04/01/2014");

  OsSettingsSetNumber(MACHINE_PROCESSOR_KEY, "~MHz", 450);
  OsSettingsDelete(MACHINE_SYSTEM_KEY, "SystemBiosDate");
  // The speed is already set, so 450 stays, and the missing date file leaves the deleted date
  // absent.
  OsFillMachineSettings(root.Path() + "/cpuinfo", root.Path() + "/no-such-file");
  ASSERT_TRUE(OsSettingsGetNumber(MACHINE_PROCESSOR_KEY, "~MHz", &megahertz));
  EXPECT_EQ(megahertz, 450u);
  EXPECT_FALSE(OsSettingsGetString(MACHINE_SYSTEM_KEY, "SystemBiosDate", &date));
}

}  // namespace
