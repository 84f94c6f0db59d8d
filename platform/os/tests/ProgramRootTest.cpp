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

  std::vector<const char*> arguments = {"SiteSetup", "E:", nullptr};
  int argc = 2;
  std::string root, error;
  ASSERT_TRUE(TakeRootArgument(&argc, const_cast<char**>(arguments.data()), &root, &error));
  EXPECT_EQ(root, "/boot/root");
  EXPECT_EQ(argc, 2);

  arguments = {"SiteSetup", "--root", "/given", "E:", nullptr};
  argc = 4;
  ASSERT_TRUE(TakeRootArgument(&argc, const_cast<char**>(arguments.data()), &root, &error));
  EXPECT_EQ(root, "/given");
  ASSERT_EQ(argc, 2);
  EXPECT_STREQ(arguments[1], "E:");
  EXPECT_EQ(arguments[2], nullptr);
  unsetenv(ORVEX_ROOT_VARIABLE);
}

TEST(ProgramRoot, RootOptionWithoutAFolderIsRefused) {
  for (std::vector<const char*> arguments : {std::vector<const char*>{"P", "--root", nullptr},
                                             std::vector<const char*>{"P", "--root", "", nullptr}}) {
    int argc = static_cast<int>(arguments.size()) - 1;
    std::string root, error;
    EXPECT_FALSE(TakeRootArgument(&argc, const_cast<char**>(arguments.data()), &root, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
