// The built StartupConsole on a temporary root: a remote in boot mode on COM1, a silent
// one on COM2.
#include "platform/os/RootLock.h"
#include "platform/os/tests/TempRoot.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "remote/link/SystemMessages.h"
#include "tests/remote_peer/cRemotePeer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

class StartupConsoleRunTest : public ::testing::Test {
 protected:
  StartupConsoleRunTest() {
    WriteFirmwareImage(root.Path(), 2, 0, 'A');  // the peer's own version
    std::filesystem::create_directories(root.Path() + "/D/Orvex/App");
    for (const char* name : {"Zavorirov.exe", "TestBench.exe"}) {
      std::filesystem::create_symlink(ARGV_RECORDER_PATH, root.Path() + "/D/Orvex/App/" + name);
    }
    silent.SetSilent(true);
  }

  pid_t Spawn(cRemotePeer* first) {
    first->Start();
    silent.Start();
    std::vector<std::string> words = {STARTUP_CONSOLE_PATH, "--root", root.Path(), "--com1", first->DevicePath(),
                                      "--com2", silent.DevicePath()};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    posix_spawn(&child, STARTUP_CONSOLE_PATH, nullptr, nullptr, argv.data(), environ);
    return child;
  }

  int Wait(pid_t child) {
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TempRoot root;
  cRemotePeer silent;
};

REMOTE_PEER_OPTIONS BootMode(u8 preference) {
  REMOTE_PEER_OPTIONS options;
  options.heartbeatMs = 3600000;
  options.bootPreference = preference;
  return options;
}

TEST_F(StartupConsoleRunTest, RemotePreferringTheApplicationStartsIt) {
  cRemotePeer remote(BootMode(PSYS_PREFER_CBOOT_APP));
  const pid_t console = Spawn(&remote);
  EXPECT_EQ(Wait(console), 0);
  EXPECT_EQ(root.Read("ran.txt"), "D:\\Orvex\\App\\Zavorirov.exe|" + root.Path());
  // The console's lock of the root and its serial devices passed to the program it started.
  EXPECT_EQ(root.Read("lock.txt"), "locked");
  EXPECT_EQ(root.Read("ports.txt"), remote.DevicePath() + "|" + silent.DevicePath());
  EXPECT_EQ(remote.SystemMessageCount(CSYS_RUN_APP), 1u);
  EXPECT_TRUE(std::filesystem::is_symlink(root.Path() + "/D/Orvex/StartDesk/txzm.exe"));
  EXPECT_NE(root.Read("F/StartDesk.log").find("1 Got PSYS_FIRMWARE_VERSION message"), std::string::npos);
}

// A fresh root holds only what an install put on the system drive: the console makes the
// other fixed drives, so its first start already writes the boot log.
TEST_F(StartupConsoleRunTest, AFreshRootsFirstStartWritesTheBootLog) {
  for (const char* drive : {"/C", "/F"}) std::filesystem::remove_all(root.Path() + drive);
  cRemotePeer remote(BootMode(PSYS_PREFER_CBOOT_APP));
  EXPECT_EQ(Wait(Spawn(&remote)), 0);
  EXPECT_EQ(root.Read("ran.txt"), "D:\\Orvex\\App\\Zavorirov.exe|" + root.Path());
  EXPECT_NE(root.Read("F/StartDesk.log").find("1 Got PSYS_FIRMWARE_VERSION message"), std::string::npos);
}

bool MenuShown(const cRemotePeer& remote) {
  for (const std::vector<u8>& record : remote.Records()) {
    const std::string text(record.begin(), record.end());
    if (text.find("8)  Copy internal log to Floppy") != std::string::npos) return true;
  }
  return false;
}

TEST_F(StartupConsoleRunTest, MenuItemFiveStartsTheDiagnostics) {
  cRemotePeer remote(BootMode(PSYS_PREFER_CBOOT_MENU));
  const pid_t console = Spawn(&remote);
  ASSERT_TRUE(remote.WaitUntil([&] { return MenuShown(remote); }, 20000));
  remote.SendSystemMessage(PSYS_MENU_SELECTION_DATA, {17, 0});
  EXPECT_EQ(Wait(console), 0);
  EXPECT_EQ(root.Read("ran.txt"), "D:\\Orvex\\App\\TestBench.exe|" + root.Path());
  EXPECT_EQ(root.Read("lock.txt"), "locked");
  EXPECT_EQ(root.Read("ports.txt"), remote.DevicePath() + "|" + silent.DevicePath());
  EXPECT_EQ(remote.SystemMessageCount(CSYS_RUN_APP), 0u);
}

TEST_F(StartupConsoleRunTest, ARootInUseIsRefusedBeforeAnyRemoteIsServed) {
  cRootLock host;
  std::string error;
  ASSERT_TRUE(host.Take(root.Path(), "Zavorirov", &error)) << error;
  cRemotePeer remote(BootMode(PSYS_PREFER_CBOOT_APP));
  EXPECT_EQ(Wait(Spawn(&remote)), 1);
  EXPECT_EQ(root.Read("ran.txt"), "");
  EXPECT_EQ(remote.SystemMessageCount(CSYS_RUN_APP), 0u);
}

}  // namespace
