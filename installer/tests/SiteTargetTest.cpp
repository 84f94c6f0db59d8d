#include "installer/SiteTarget.h"

#include "platform/os/DriveFacts.h"
#include "platform/os/tests/TempRoot.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(SiteTarget, OnlyTheOtherSystemPartitionIsAccepted) {
  struct Case {
    const char* requested;
    const char* systemDrive;
    char target;
  } cases[] = {
      {"E:", "D:", 'E'}, {"e:", "D:", 'E'}, {"D:", "E:", 'D'}, {"d", "e:", 'D'},
      {"D:", "D:", 0},   // the running system itself
      {"E:", "e:", 0},
      {"C:", "D:", 0},   // the boot drive
      {"F:", "D:", 0},   // the data partition
      {"", "D:", 0},
      {"E:", "", 0},     // the system drive could not be read
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseInstallTarget(c.requested, c.systemDrive), c.target) << c.requested << " on " << c.systemDrive;
  }
}

// The running system's drive is unknown only where "%SystemDrive%" cannot be expanded, which
// here only a test makes happen.
TEST(SiteTarget, RefusalSaysWhichDriveRunsAndWhatIsLeft) {
  EXPECT_EQ(InstallTargetRefusal("D:"),
            "The running system is D: (%SystemDrive%).\nInstall on D: or E:, not the running one: here E:.\n");
  EXPECT_EQ(InstallTargetRefusal(""),
            "The running system's drive (%SystemDrive%) cannot be read.\nInstall on D: or E:, not the running one.\n");
}

TEST(SiteTarget, SourceIsTheFirstCdromDriveElseZ) {
  TempRoot root;
  OsSetCdromDrive('G');
  EXPECT_EQ(FindInstallSource(), 'G');
  OsSetMediaState('G', OsMediaState::Empty);  // a drive without a disc is still a CD-ROM drive
  EXPECT_EQ(FindInstallSource(), 'G');
  OsSetMediaState('G', OsMediaState::Absent);
  EXPECT_EQ(FindInstallSource(), 'Z');
  OsSetMediaState('G', OsMediaState::Ready);
}

}  // namespace
