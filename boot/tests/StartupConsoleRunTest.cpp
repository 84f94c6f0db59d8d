// The built StartupConsole on a temporary root: a remote in boot mode on COM1, a silent
// one on COM2.
#include "boot/tests/BootConsoleRun.h"
#include "platform/os/RootLock.h"
#include "platform/os/tests/MachineSettingsText.h"
#include "platform/os/tests/TempRoot.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "remote/link/PelloranId.h"
#include "tests/serial_device/UnopenableDevice.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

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

  // Starts the console with these remotes on COM1 and COM2 (the silent one by default);
  // its standard output is collected.
  pid_t Spawn(cRemotePeer* first, cRemotePeer* second = nullptr) {
    return console.Start(root.Path(), first, second == nullptr ? &silent : second);
  }
  int Wait(pid_t child) { return child <= 0 ? -1 : console.Wait(); }
  bool WaitForOutput(const std::string& text, u32 timeoutMs) { return console.WaitForOutput(text, timeoutMs); }
  std::string Output() { return console.Output(); }

  void HangUpAfterOneMessage(u8 message, const std::vector<u8>& data, u16 answer);

  TempRoot root;
  cRemotePeer silent;
  cBootConsoleRun console;
};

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

// A ZModem sender the settings name but that is no file is told once; txzm.exe is not
// linked to it, and the console serves its remotes as ever.
TEST_F(StartupConsoleRunTest, ZModemSenderSettingNotUnderstoodIsTold) {
  root.Put("Settings.ini", ORVEX_SECTION + "ZModemSender=s:/no/such/sz\n");
  cRemotePeer remote(BootMode(PSYS_PREFER_CBOOT_APP));
  EXPECT_EQ(Wait(console.Start(root.Path(), &remote, &silent, true)), 0);
  const std::string told = root.Path() + "/Settings.ini: [" + ORVEX_SETTINGS_KEY +
                           "] ZModemSender=s:/no/such/sz names no file: txzm.exe is not linked to it\n";
  const std::string output = Output();
  EXPECT_NE(output.find(told), std::string::npos) << output;
  EXPECT_EQ(output.find(told), output.rfind(told)) << output;
  EXPECT_FALSE(std::filesystem::exists(root.Path() + "/D/Orvex/StartDesk/txzm.exe"));
  EXPECT_EQ(root.Read("ran.txt"), "D:\\Orvex\\App\\Zavorirov.exe|" + root.Path());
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

// What a remote was shown, all its records' bytes as text.
std::string Shown(const cRemotePeer& remote) {
  std::string shown;
  for (const std::vector<u8>& record : remote.Records()) shown.append(record.begin(), record.end());
  return shown;
}

// The program to start is not there: the remotes are told, nothing is started and the
// console ends with 1, never with the 0 of a start, so that what started it (a service
// manager restarts on failure) is not told success. With no remote answering the
// application is started; a remote's menu item 5 starts the diagnostics.
TEST_F(StartupConsoleRunTest, StartedNothingEndsWithOne) {
  const std::string app = root.Path() + "/D/Orvex/App/";
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    bool diagnosticsFromTheMenu;
    std::string missing;  // as the remotes are told it
  } cases[] = {
      {"the application is a folder",
       [&] {
         std::filesystem::remove(app + "Zavorirov.exe");
         std::filesystem::create_directory(app + "Zavorirov.exe");
       },
       false, "D:\\Orvex\\App\\Zavorirov.exe"},
      // The built host cannot be linked in its place: the name is taken.
      {"the application is a link to nothing",
       [&] {
         std::filesystem::remove(app + "Zavorirov.exe");
         std::filesystem::create_symlink(root.Path() + "/gone", app + "Zavorirov.exe");
       },
       false, "D:\\Orvex\\App\\Zavorirov.exe"},
      {"the diagnostics are a folder",
       [&] {
         std::filesystem::remove(app + "TestBench.exe");
         std::filesystem::create_directory(app + "TestBench.exe");
       },
       true, "D:\\Orvex\\App\\TestBench.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"Zavorirov.exe", "TestBench.exe"}) {
      std::filesystem::remove_all(app + name);
      std::filesystem::create_symlink(ARGV_RECORDER_PATH, app + name);
    }
    std::filesystem::remove(root.Path() + "/Settings.ini");
    c.breakIt();
    cRemotePeer first(BootMode(PSYS_PREFER_CBOOT_MENU));
    first.SetSilent(!c.diagnosticsFromTheMenu);
    cRemotePeer second;
    second.SetSilent(true);
    cBootConsoleRun run;
    ASSERT_GT(run.Start(root.Path(), &first, &second), 0);
    if (c.diagnosticsFromTheMenu) {
      ASSERT_TRUE(first.WaitUntil([&] { return MenuShown(first); }, 20000)) << run.Output();
      first.SendSystemMessage(PSYS_MENU_SELECTION_DATA, {17, 0});
    }
    EXPECT_EQ(run.Wait(), 1) << run.Output();
    EXPECT_EQ(root.Read("ran.txt"), "");
    const std::string notFound = "Error : " + c.missing + " : File not found\n";
    EXPECT_NE(run.Output().find("Nothing was started: " + c.missing + " : File not found\n"), std::string::npos)
        << run.Output();
    EXPECT_NE(run.Output().find("1   -> " + notFound), std::string::npos) << run.Output();
    EXPECT_NE(run.Output().find("2   -> " + notFound), std::string::npos) << run.Output();
    if (c.diagnosticsFromTheMenu) {
      EXPECT_NE(Shown(first).find(notFound), std::string::npos);
    }
  }
}

// A SystemDrive that names no drive is told once and pins nothing: the console starts the
// application of the partition the machine boots, the drive the host and the installer take
// too.
TEST_F(StartupConsoleRunTest, SystemDriveThatNamesNoDriveStartsTheBootedPartitionsApplication) {
  root.Put("C/boot.ini", "[boot loader]\ndefault=multi(0)disk(0)rdisk(0)partition(3)\\WINNT\n");
  std::filesystem::create_directories(root.Path() + "/E");
  std::filesystem::copy(root.Path() + "/D/Orvex", root.Path() + "/E/Orvex",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
  for (const char* value : {"1", ""}) {
    SCOPED_TRACE(value);
    std::filesystem::remove(root.Path() + "/ran.txt");
    root.Put("Settings.ini", std::string("[Platform]\nSystemDrive=s:") + value + "\n");
    cRemotePeer remote(BootMode(PSYS_PREFER_CBOOT_APP));
    cRemotePeer second;
    second.SetSilent(true);
    cBootConsoleRun run;
    ASSERT_GT(run.Start(root.Path(), &remote, &second, true), 0);
    EXPECT_EQ(run.Wait(), 0) << run.Output();
    EXPECT_EQ(root.Read("ran.txt"), "E:\\Orvex\\App\\Zavorirov.exe|" + root.Path());
    const std::string told = root.Path() + "/Settings.ini: [Platform] SystemDrive=s:" + value +
                             " is not a drive letter: it is ignored and the system drive is the one the machine "
                             "boots, E:\n";
    const std::string output = run.Output();
    EXPECT_NE(output.find(told), std::string::npos) << output;
    EXPECT_EQ(output.find(told), output.rfind(told)) << output;
  }
}

// A remote's device that cannot be opened is named once, with the system's reason. One that
// another program holds is retried (a "." every 10 s, for about 50 minutes; the console is
// ended once the first shows); one that is not there or that the login may not open is given
// up at once, and the boot goes on without that remote.
TEST_F(StartupConsoleRunTest, DeviceThatCannotOpenIsNamedOnceWithTheReason) {
  for (const UNOPENABLE_CASE& c : UNOPENABLE_CASES) {
    SCOPED_TRACE(c.name);
    cUnopenableDevice device(c.kind, root.Path());
    ASSERT_TRUE(device.Made());
    cBootConsoleRun run;
    ASSERT_GT(run.StartOn(root.Path(), device.Path(), silent.DevicePath(), true, c.unprivileged), 0);
    const std::string told = "1 cannot open COM1: (" + device.Path() + "): " + device.Reason() + "\n";
    const bool retried = c.kind == UNOPENABLE::IN_USE;
    EXPECT_TRUE(run.WaitForOutput(told + (retried ? "." : "1 Vexil2 not found\n"), 20000)) << run.Output();
    if (!retried) {
      EXPECT_EQ(run.Wait(), 0) << run.Output();
    }
    const std::string output = run.Output();
    EXPECT_EQ(output.find("cannot open"), output.rfind("cannot open")) << output;
    EXPECT_LT(output.find("1 Starting Communications\n"), output.find(told)) << output;
  }
}

// A remote that says only what the test sends.
REMOTE_PEER_OPTIONS TalkOnly() {
  REMOTE_PEER_OPTIONS options;
  options.applicationRunning = false;
  options.answers = false;
  return options;
}

constexpr u32 kExchangeMs = 20000;
constexpr const char* kLeft = "Vexil2 left: the line was lost";

bool Received(const cRemotePeer& remote, u16 id) {
  return remote.WaitUntil([&] { return remote.SystemMessageCount(id) != 0; }, kExchangeMs);
}

// Once the console's first message shows that it holds the line, the remote sends one
// message and waits for the console's answer to it: what is unread when a line hangs up is
// lost with it.
void SayOneThing(cRemotePeer* remote, u8 message, const std::vector<u8>& data, u16 answer) {
  ASSERT_TRUE(Received(*remote, CSYS_ARE_YOU_THERE));
  ASSERT_TRUE(remote->SendSystemMessage(message, data));
  ASSERT_TRUE(Received(*remote, answer));
}

// The remote on COM1 sends one message and closes its line; nothing is on COM2. The remote
// has left: the boot goes on as for one that was not found, and the application starts.
void StartupConsoleRunTest::HangUpAfterOneMessage(u8 message, const std::vector<u8>& data, u16 answer) {
  auto remote = std::make_unique<cRemotePeer>(TalkOnly());
  const pid_t console = Spawn(remote.get());
  SayOneThing(remote.get(), message, data, answer);
  if (HasFatalFailure()) return;
  remote.reset();  // the line hangs up
  EXPECT_EQ(Wait(console), 0);
  EXPECT_EQ(root.Read("ran.txt"), "D:\\Orvex\\App\\Zavorirov.exe|" + root.Path());
  const std::string output = Output();
  EXPECT_NE(output.find(std::string("1 ") + kLeft), std::string::npos) << output;
  EXPECT_NE(output.find("1 Vexil2 not found\n"), std::string::npos) << output;
  EXPECT_NE(root.Read("F/StartDesk.log").find(std::string("1 ") + kLeft), std::string::npos);
}

TEST_F(StartupConsoleRunTest, HungUpAtBootAfterIAmHereTheApplicationStarts) {
  HangUpAfterOneMessage(PSYS_I_AM_HERE, {}, CSYS_VREBOOT);
}

TEST_F(StartupConsoleRunTest, HungUpAtBootAfterItsVersionTheApplicationStarts) {
  HangUpAfterOneMessage(PSYS_FIRMWARE_VERSION, {2, 0, 'A', 1}, CSYS_REQUEST_BOOT_PREFERENCE);
}

// The first remote reported its version and left; the boot goes on to the second, whose
// choice is what starts.
TEST_F(StartupConsoleRunTest, HungUpAtBootTheBootGoesOnToTheOtherRemote) {
  auto first = std::make_unique<cRemotePeer>(TalkOnly());
  cRemotePeer second(BootFirmwarePeerOptions(PSYS_PREFER_CBOOT_MENU));
  const pid_t console = Spawn(first.get(), &second);
  SayOneThing(first.get(), PSYS_FIRMWARE_VERSION, {2, 0, 'A', 1}, CSYS_REQUEST_BOOT_PREFERENCE);
  if (HasFatalFailure()) return;
  first.reset();
  ASSERT_TRUE(second.WaitUntil([&] { return MenuShown(second); }, kExchangeMs)) << Output();
  second.SendSystemMessage(PSYS_MENU_SELECTION_DATA, {17, 0});
  EXPECT_EQ(Wait(console), 0);
  EXPECT_EQ(root.Read("ran.txt"), "D:\\Orvex\\App\\TestBench.exe|" + root.Path());
  EXPECT_NE(Output().find("1 Vexil2 not found\n"), std::string::npos) << Output();
}

// The first remote chose the application and left while the console waited for the second,
// which had only said it was there: the second is still waited for, and its choice (the
// diagnostics) wins over what the first chose before it left.
TEST_F(StartupConsoleRunTest, HungUpAtBootWhileTheConsoleWaitsForTheOtherRemote) {
  auto first = std::make_unique<cRemotePeer>(BootMode(PSYS_PREFER_CBOOT_APP));
  cRemotePeer second(TalkOnly());
  const pid_t console = Spawn(first.get(), &second);
  SayOneThing(&second, PSYS_I_AM_HERE, {}, CSYS_VREBOOT);
  if (HasFatalFailure()) return;
  first.reset();
  ASSERT_TRUE(WaitForOutput(std::string("1 ") + kLeft, kExchangeMs)) << Output();

  ASSERT_TRUE(second.SendSystemMessage(PSYS_FIRMWARE_VERSION, {2, 0, 'A', 1}));
  ASSERT_TRUE(Received(second, CSYS_REQUEST_BOOT_PREFERENCE));
  ASSERT_TRUE(second.SendSystemMessage(PSYS_PREFER_CBOOT_MENU));
  ASSERT_TRUE(second.WaitUntil([&] { return MenuShown(second); }, kExchangeMs)) << Output();
  ASSERT_TRUE(second.SendSystemMessage(PSYS_MENU_SELECTION_DATA, {17, 0}));
  EXPECT_EQ(Wait(console), 0);
  EXPECT_EQ(root.Read("ran.txt"), "D:\\Orvex\\App\\TestBench.exe|" + root.Path());
  EXPECT_EQ(Output().find("1 Vexil2 not found"), std::string::npos) << Output();
}

// One remote's port names a device the boot cannot use: one that is not there (an unplugged
// or renamed adapter) or that the login may not open. It is named once with the reason and
// given up at once ("N Vexil2 not found"), so the remote on the other port, booting to the
// menu, gets its menu whichever port it is on, and its Run starts the host.
void RunFromTheMenuBesideAnUnusableDevice(const TempRoot& root, PELLORANID working) {
  const bool onCom1 = working == PELLORAN_COM1;
  const std::string unusable = onCom1 ? "2" : "1";
  for (const UNOPENABLE_CASE& c : UNOPENABLE_CASES) {
    if (c.kind == UNOPENABLE::IN_USE) continue;
    SCOPED_TRACE(c.name);
    std::filesystem::remove(root.Path() + "/ran.txt");
    cUnopenableDevice device(c.kind, root.Path());
    ASSERT_TRUE(device.Made());
    cRemotePeer remote(BootFirmwarePeerOptions(PSYS_PREFER_CBOOT_MENU));
    ASSERT_TRUE(remote.Start());
    cBootConsoleRun run;
    ASSERT_GT(run.StartOn(root.Path(), onCom1 ? remote.DevicePath() : device.Path(),
                          onCom1 ? device.Path() : remote.DevicePath(), false, c.unprivileged),
              0);
    ASSERT_TRUE(remote.WaitUntil([&] { return MenuShown(remote); }, kExchangeMs)) << run.Output();
    ASSERT_TRUE(remote.SendSystemMessage(PSYS_MENU_SELECTION_DATA, {8, 0}));  // 1)  Run Orvex
    EXPECT_EQ(run.Wait(), 0) << run.Output();
    EXPECT_EQ(root.Read("ran.txt"), "D:\\Orvex\\App\\Zavorirov.exe|" + root.Path());
    EXPECT_EQ(remote.SystemMessageCount(CSYS_RUN_APP), 1u);
    const std::string output = run.Output();
    const std::string told =
        unusable + " cannot open COM" + unusable + ": (" + device.Path() + "): " + device.Reason() + "\n";
    EXPECT_NE(output.find(told), std::string::npos) << output;
    EXPECT_EQ(output.find("cannot open"), output.rfind("cannot open")) << output;
    EXPECT_EQ(output.find(told + "."), std::string::npos) << output;
    EXPECT_NE(output.find(unusable + " Vexil2 not found\n"), std::string::npos) << output;
  }
}

TEST_F(StartupConsoleRunTest, MissingDeviceHoldsNoBootWhenItIsCom1) {
  RunFromTheMenuBesideAnUnusableDevice(root, PELLORAN_COM2);
}

TEST_F(StartupConsoleRunTest, MissingDeviceHoldsNoBootWhenItIsCom2) {
  RunFromTheMenuBesideAnUnusableDevice(root, PELLORAN_COM1);
}

}  // namespace
