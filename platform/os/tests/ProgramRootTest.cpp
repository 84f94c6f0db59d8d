/*
 * Checks how the program root is chosen and how its folders are made. DefaultHostRoot falls back
 * to XDG_DATA_HOME plus orvex when the root variable is unset or empty, and a --root option, given
 * as a separate word or joined with '=', wins over the variable. The folder test runs
 * CreateRootFolder and CreateFixedDriveFolders under three umasks, then OsCreateFolder through a
 * drive letter, and compares each mode with 0755 minus the mask.
 */
#include "platform/os/ProgramRoot.h"

#include "platform/os/DriveMap.h"
#include "platform/os/tests/TempRoot.h"

#include <sys/stat.h>

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(ProgramRoot, EnvironmentNamesTheRootUnlessTheCommandLineDoes) {
  setenv("XDG_DATA_HOME", "/data", 1);
  unsetenv(ORVEX_ROOT_VARIABLE);
  EXPECT_EQ(DefaultHostRoot(), "/data/orvex");
  // An empty value counts as unset, so the XDG fallback still applies.
  setenv(ORVEX_ROOT_VARIABLE, "", 1);
  EXPECT_EQ(DefaultHostRoot(), "/data/orvex");
  setenv(ORVEX_ROOT_VARIABLE, "/boot/root", 1);
  EXPECT_EQ(DefaultHostRoot(), "/boot/root");

  const std::vector<const char*> arguments = {"SiteSetup", "--root", "/given", "E:"};
  PROGRAM_COMMAND_LINE line;
  std::string error;
  // With a count of 1 only the program name is read and no --root is seen, so the variable
  // supplies the root and the help text shows it.
  ASSERT_EQ(ReadCommandLine(1, arguments.data(), {ROOT_OPTION}, 1, &line, &error), PROGRAM_LINE::RUN);
  EXPECT_EQ(RootFromCommandLine(line), "/boot/root");
  EXPECT_NE(RootOptionHelp().find("(here: /boot/root)"), std::string::npos);
  ASSERT_EQ(ReadCommandLine(4, arguments.data(), {ROOT_OPTION}, 1, &line, &error), PROGRAM_LINE::RUN);
  EXPECT_EQ(RootFromCommandLine(line), "/given");
  const std::vector<const char*> joined = {"SiteSetup", "--root=/joined", "E:"};
  ASSERT_EQ(ReadCommandLine(3, joined.data(), {ROOT_OPTION}, 1, &line, &error), PROGRAM_LINE::RUN);
  EXPECT_EQ(RootFromCommandLine(line), "/joined");
  unsetenv(ORVEX_ROOT_VARIABLE);
}

// The root and the drive folders a program makes hold its programs and modules: under any
// login's umask none is writable by group or others; a folder already there keeps its mode.
TEST(ProgramRoot, RootAndDriveFoldersOnlyTheOwnerMayChangeUnderAnyUmask) {
  const auto mode = [](const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return static_cast<unsigned>(info.st_mode & 07777);
  };
  // 0755 & ~022, & ~002 and & ~000 all give 0755, so group and others never get write, whatever
  // the mask leaves.
  for (const mode_t mask : {mode_t{022}, mode_t{002}, mode_t{000}}) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
    TempRoot temp;
    chmod((temp.Path() + "/D").c_str(), 0775);  // made by the site, not by a program
    const std::string root = temp.Path() + "/site/orvex";
    const mode_t previous = umask(mask);
    std::string error;
    const bool made = CreateRootFolder(root, &error);
    // The drive folders are made under the new root; the root then moves back to the temp folder,
    // so D:\Kept lands in the existing D made with 0775.
    OsSetPlatformRoot(root);
    const bool drives = made && CreateFixedDriveFolders(&error);
    OsSetPlatformRoot(temp.Path());
    const bool linked = OsCreateFolder("D:\\Kept");
    // The umask is restored before any ASSERT can return, so a failure does not leave the mask
    // changed for the tests after it.
    umask(previous);
    ASSERT_TRUE(drives) << error;
    EXPECT_TRUE(linked);
    for (const std::string folder : {"/site", "/site/orvex", "/site/orvex/C", "/site/orvex/D", "/site/orvex/E",
                                     "/site/orvex/F", "/D/Kept"}) {
      EXPECT_EQ(mode(temp.Path() + folder), 0755u & ~mask) << folder;
    }
    EXPECT_EQ(mode(temp.Path() + "/D"), 0775u);
    std::ofstream(temp.Path() + "/plain") << "a file";
    // A path under a regular file fails, and the error carries the system's ENOTDIR text.
    EXPECT_FALSE(CreateRootFolder(temp.Path() + "/plain/orvex", &error));
    EXPECT_EQ(error, "cannot create the root folder " + temp.Path() + "/plain/orvex: Not a directory");
  }
}

}  // namespace
