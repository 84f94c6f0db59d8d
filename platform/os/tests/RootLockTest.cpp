#include "platform/os/RootLock.h"

#include "platform/os/tests/TempRoot.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(RootLockTest, OneHolderAtATimeAndTheRefusalNamesRootAndHolder) {
  TempRoot root;
  std::string error;
  auto first = std::make_unique<cRootLock>();
  ASSERT_TRUE(first->Take(root.Path(), "Zavorirov", &error)) << error;
  EXPECT_EQ(root.Read("Root.lock"), std::to_string(getpid()) + " Zavorirov\n");

  cRootLock second;
  EXPECT_FALSE(second.Take(root.Path(), "TestBench", &error));
  EXPECT_EQ(error, "the root " + root.Path() + " is in use by Zavorirov (process " + std::to_string(getpid()) +
                       "); only one program runs on a root at a time");
  EXPECT_EQ(root.Read("Root.lock"), std::to_string(getpid()) + " Zavorirov\n");

  first.reset();
  EXPECT_TRUE(second.Take(root.Path(), "TestBench", &error)) << error;
}

TEST(RootLockTest, AKilledHolderLeavesTheRootFree) {
  TempRoot root;
  const pid_t child = fork();
  if (child == 0) {
    std::string error;
    cRootLock lock;
    if (lock.Take(root.Path(), "Zavorirov", &error)) kill(getpid(), SIGKILL);
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  cRootLock lock;
  std::string error;
  EXPECT_TRUE(lock.Take(root.Path(), "Zavorirov", &error)) << error;
}

}  // namespace
