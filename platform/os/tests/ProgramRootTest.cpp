#include "platform/os/ProgramRoot.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(ProgramRoot, EnvironmentNamesTheRootUnlessTheCommandLineDoes) {
  setenv("XDG_DATA_HOME", "/data", 1);
  unsetenv(ORVEX_ROOT_VARIABLE);
  EXPECT_EQ(DefaultHostRoot(), "/data/orvex");
  setenv(ORVEX_ROOT_VARIABLE, "", 1);
  EXPECT_EQ(DefaultHostRoot(), "/data/orvex");
  setenv(ORVEX_ROOT_VARIABLE, "/boot/root", 1);
  EXPECT_EQ(DefaultHostRoot(), "/boot/root");

  const std::vector<const char*> arguments = {"SiteSetup", "--root", "/given", "E:"};
  PROGRAM_COMMAND_LINE line;
  std::string error;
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

}  // namespace
