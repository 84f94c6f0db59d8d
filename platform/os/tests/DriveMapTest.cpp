/*
 * Tests how Windows paths map to host paths under a temporary root. Drive letters and
 * %SystemDrive% become per-drive folders, and existing names are matched whatever their letter
 * case. Paths and data names that would leave their drive or folder are refused. Each test gets
 * its own TempRoot from the fixture, and tests that change the system drive or make expansion fail
 * set them back at the end.
 */
#include "platform/os/DriveMap.h"

#include "platform/os/tests/TempRoot.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class DriveMapTest : public ::testing::Test {
 protected:
  TempRoot root;
};

TEST_F(DriveMapTest, MapsDrivesAndSystemDriveUnderTheRoot) {
  // Given in lower case, yet the cases expect the folder "D" and the drive 'D'.
  OsSetSystemDrive('d');
  struct Case {
    const char* windows;
    std::string host;
    char drive;
  } cases[] = {
      {"C:\\Corvath.log", root.Path() + "/C/Corvath.log", 'C'},
      {"f:/Presets\\Bank.inf", root.Path() + "/F/Presets/Bank.inf", 'F'},
      {"%SystemDrive%\\Orvex\\App", root.Path() + "/D/Orvex/App", 'D'},
      {"%systemdrive%\\.\\x", root.Path() + "/D/x", 'D'},
      {"A:", root.Path() + "/A", 'A'},
      {"/tmp/host.file", "/tmp/host.file", 0},
  };
  for (const Case& c : cases) {
    std::string host;
    // Starts at 1, not 0, so the host path case proves OsMapPath writes 0 itself.
    char drive = 1;
    ASSERT_TRUE(OsMapPath(c.windows, &host, &drive)) << c.windows;
    EXPECT_EQ(host, c.host) << c.windows;
    EXPECT_EQ(drive, c.drive) << c.windows;
  }
}

TEST_F(DriveMapTest, FindsExistingNamesIgnoringCase) {
  std::filesystem::create_directories(root.Path() + "/F/Orvex/Presets");
  std::string host;
  ASSERT_TRUE(OsMapPath("F:\\ORVEX\\presets\\New.pre", &host));
  EXPECT_EQ(host, root.Path() + "/F/Orvex/Presets/New.pre");
}

TEST_F(DriveMapTest, RefusesPathsThatLeaveTheirDrive) {
  std::string host;
  // The cases climb above C:'s folder, lack a separator after the colon, lack a drive, hold a
  // second colon, or use a digit as the drive.
  for (const char* path : {"C:\\..\\D\\x", "C:\\a\\..\\..\\x", "C:relative", "Corvath.log", "C:\\a:b", "1:\\x"}) {
    EXPECT_FALSE(OsMapPath(path, &host)) << path;
  }
}

TEST_F(DriveMapTest, DataNamesStayInsideTheirFolder) {
  std::string joined;
  ASSERT_TRUE(OsJoinDataName("F:\\Orvex\\Presets\\", "Bank001\\Hall.pre", &joined));
  EXPECT_EQ(joined, "F:\\Orvex\\Presets\\Bank001\\Hall.pre");
  for (const char* name : {"..\\System.cfg", "a/../../b", "\\Windows\\x", "/etc/passwd", "C:\\x", "C:x", "",
                           "bad\nname"}) {
    EXPECT_FALSE(OsJoinDataName("F:\\Orvex", name, &joined)) << name;
  }
}

}  // namespace

TEST_F(DriveMapTest, ExpandsSystemDriveInTextAndCanBeMadeToFail) {
  OsSetSystemDrive('e');
  std::string expanded = "untouched";
  // Both spellings expand, while "%System" with no closing percent sign stays as written.
  ASSERT_TRUE(OsExpandSystemDrive("%SystemDrive%\\Orvex and %SYSTEMDRIVE% %System", &expanded));
  EXPECT_EQ(expanded, "E:\\Orvex and E: %System");

  OsSetSystemDriveExpansionFails(true);
  expanded = "untouched";
  // A failed expansion leaves the output as it was, so callers keep their old text.
  EXPECT_FALSE(OsExpandSystemDrive("%SystemDrive%", &expanded));
  EXPECT_EQ(expanded, "untouched");
  OsSetSystemDriveExpansionFails(false);
  OsSetSystemDrive('d');
}
