/*
 * Checks cRootLock, which lets one program at a time hold a root. The lock file Root.lock holds
 * the holder's pid and name, and a refused Take reports both. A holder killed by SIGKILL leaves
 * the root free. A lock handed over through ORVEX_ROOT_LOCK_VARIABLE for a different root is not
 * adopted: Take clears the variable and marks that descriptor close-on-exec.
 */
#include "platform/os/RootLock.h"

#include "platform/os/tests/TempRoot.h"

#include <cstdlib>
#include <fcntl.h>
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
  // The refused Take leaves the first holder's line untouched.
  EXPECT_EQ(root.Read("Root.lock"), std::to_string(getpid()) + " Zavorirov\n");

  // Destroying the first lock releases the root, so the second Take succeeds.
  first.reset();
  EXPECT_TRUE(second.Take(root.Path(), "TestBench", &error)) << error;
}

TEST(RootLockTest, AKilledHolderLeavesTheRootFree) {
  TempRoot root;
  const pid_t child = fork();
  if (child == 0) {
    std::string error;
    cRootLock lock;
    // SIGKILL means no destructor runs; the Take afterwards shows the lock still ends with the
    // process.
    if (lock.Take(root.Path(), "Zavorirov", &error)) kill(getpid(), SIGKILL);
    // This is reached only when Take failed, and the exit code then fails WIFSIGNALED below.
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  cRootLock lock;
  std::string error;
  EXPECT_TRUE(lock.Take(root.Path(), "Zavorirov", &error)) << error;
}

// A lock handed over for another root is not adopted, and is not passed on either: the
// programs this one starts must not hold the other root.
TEST(RootLockTest, ALockHandedOverForAnotherRootIsNotPassedOn) {
  TempRoot other;
  std::string error;
  cRootLock handing;
  ASSERT_TRUE(handing.Take(other.Path(), "StartupConsole", &error)) << error;
  const std::string setting = handing.HandOverSetting();
  const std::string number = setting.substr(setting.find('=') + 1);
  const int descriptor = std::stoi(number);
  // A handed-over descriptor must survive exec, so close-on-exec is clear here.
  ASSERT_EQ(fcntl(descriptor, F_GETFD) & FD_CLOEXEC, 0);
  setenv(ORVEX_ROOT_LOCK_VARIABLE, number.c_str(), 1);

  TempRoot root;
  cRootLock lock;
  EXPECT_TRUE(lock.Take(root.Path(), "Zavorirov", &error)) << error;
  EXPECT_EQ(std::getenv(ORVEX_ROOT_LOCK_VARIABLE), nullptr);
  // After a Take on another root, the foreign descriptor gets close-on-exec, so programs started
  // next cannot hold the other root.
  EXPECT_NE(fcntl(descriptor, F_GETFD) & FD_CLOEXEC, 0);
}

}  // namespace
