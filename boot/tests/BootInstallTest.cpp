/*
 * Tests cBootServices against a temporary root where drive letters are host directories. The disc
 * installer and the remote sender are shell scripts or real programs placed there. Checks cover
 * finding the install disc, running the installer on the partition other than the system drive,
 * and treating a failed or killed installer as failure. Other checks cover a built installer's
 * warning, and a remote update that hands the serial line to a sender and takes it back. Sleep
 * hooks replace waits, and some of them act when a particular wait happens.
 */
#include "boot/tests/BootServicesFixture.h"

#include "platform/os/DriveFacts.h"
#include "platform/os/DriveMap.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "tests/pseudo_terminal/PseudoTerminal.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Passed as the spawned receiver's environment.
extern char** environ;

namespace {

void NoSleep(u32) {}

// The exec bit is added so the services can launch the script as a program.
void PutProgram(BootServicesTest* test, const std::string& path, const std::string& script) {
  test->Put(path, "#!/bin/sh\n" + script);
  std::filesystem::permissions(test->Host(path), std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
}

TEST_F(BootServicesTest, InstallDiscSearch) {
  struct Case {
    const char* name;
    OsMediaState cdrom;
    bool installer;
    int found;
    bool emptyNotice;
  } cases[] = {
      {"no CD-ROM drive", OsMediaState::Absent, true, 0, false},
      {"empty drive", OsMediaState::Empty, true, 0, true},
      {"disc without the installer", OsMediaState::Ready, false, 0, false},
      {"disc found", OsMediaState::Ready, true, 2, false},
  };
  // G is rebuilt empty in each pass, so an installer from an earlier case never carries over. Only
  // the ready disc with SiteSetup.exe returns 2, and only the empty drive prints the notice.
  for (const Case& c : cases) {
    std::filesystem::remove_all(Host("G"));
    std::filesystem::create_directories(Host("G"));
    if (c.installer) Put("G/SiteSetup.exe", "installer");
    OsSetMediaState('G', c.cdrom);
    const size_t before = Captured().size();
    EXPECT_EQ(services->FindInstallDisc(), c.found) << c.name;
    EXPECT_EQ(Captured().find("No installation CD in drive.", before) != std::string::npos, c.emptyNotice) << c.name;
  }
  // The drive left from the last case, where the disc was found.
  EXPECT_EQ(services->DiscDrive(), "G:");
  OsSetMediaState('G', OsMediaState::Absent);
  EXPECT_FALSE(services->CheckInstallDisc());
  EXPECT_NE(DisplayedTexts(3).find("Error: CD-ROM containing Orvex Software not found\n"
                                   "Please insert CD-ROM containing Orvex Software\n\n"),
            std::string::npos);
  OsSetMediaState('G', OsMediaState::Ready);
}

TEST_F(BootServicesTest, InstallRunsTheDiscInstallerOnTheOtherPartition) {
  OsSetSleepHook(NoSleep);
  // The script echoes its first argument and ORVEX_ROOT, so the display shows which partition it
  // was given and which root it ran under.
  PutProgram(this, "G/SiteSetup.exe", "echo \"Installing $1 from $ORVEX_ROOT\"\necho Syncing system...\n");
  ASSERT_EQ(services->InstallFromDisc(), 0);
  EXPECT_NE(Captured().find("1 Launching: G:\\SiteSetup.exe E:"), std::string::npos);
  EXPECT_NE(Captured().find("Process returned 0"), std::string::npos);
  const std::string shown = DisplayedTexts(4);
  EXPECT_EQ(shown.find("Installing E: from " + root.Path() + "\nSyncing system...\n"), 0u) << shown;
  EXPECT_NE(shown.find("Install complete.  Please remove CD from drive.\n"), std::string::npos);

  // With E as the system drive the target becomes D:. With C there is no other partition to use,
  // so it returns -1. D is restored afterwards for later tests.
  OsSetSystemDrive('E');
  boot::cBootServices onE(link.get(), Capture);
  ASSERT_EQ(onE.InstallFromDisc(), 0);
  EXPECT_NE(Captured().find("1 Launching: G:\\SiteSetup.exe D:"), std::string::npos);
  OsSetSystemDrive('C');
  boot::cBootServices onC(link.get(), Capture);
  EXPECT_EQ(onC.InstallFromDisc(), -1);
  EXPECT_NE(Captured().find("Error finding install destination.\n"), std::string::npos);
  OsSetSystemDrive('D');
}

TEST_F(BootServicesTest, AFailedOrKilledInstallerIsAFailure) {
  OsSetSleepHook(NoSleep);
  // A nonzero exit reports "Process returned 1". Being killed by a signal reports -1. Both count
  // as failure, and neither shows the completion text.
  for (const char* script : {"echo refused\nexit 1\n", "kill -9 $$\n"}) {
    PutProgram(this, "G/SiteSetup.exe", script);
    const size_t before = Captured().size();
    EXPECT_EQ(services->InstallFromDisc(), -1) << script;
    const std::string said = Captured().substr(before);
    EXPECT_NE(said.find("Error running install program.\n"), std::string::npos) << script;
    EXPECT_EQ(said.find("Install complete."), std::string::npos) << script;
  }
  EXPECT_NE(Captured().find("Process returned 1"), std::string::npos);
  EXPECT_NE(Captured().find("Process returned -1"), std::string::npos);
}

// The built installer from the disc: once C:\boot.ini starts the new system, a step that
// fails after (here the clean-up's batch file, which cannot be written) is a warning, and
// the console goes on as after a completed install.
TEST_F(BootServicesTest, CompletedInstallWithAWarningIsAnInstallThatCompleted) {
  OsSetSleepHook(NoSleep);
  PutProgram(this, "G/Orvex/App/Zavorirov.exe", "echo application\n");
  PutProgram(this, "G/Orvex/App/TestBench.exe", "echo diagnostics\n");
  Put("G/Orvex/App/Algorithms/PentaSheet.so", "module");
  Put("G/Orvex/Vexil2/Vexil2.rom", std::string(64, 'v'));
  Put("G/DriveE/WinNT/system32/kernel.dll", "kernel");
  Put("G/DriveE/boot.ini", "boot E");
  Put("C/boot.ini", "boot D");
  Put("F/Orvex/DriveD/UserPresets/Mine.cfg", "user");
  std::filesystem::create_directories(Host("F/Orvex/DriveD/Auto"));
  std::filesystem::create_directories(Host("E"));
  // A directory in place of C:\Temp4.bat makes the clean-up's write fail after boot.ini has
  // already been replaced.
  std::filesystem::create_directories(Host("C/Temp4.bat"));
  std::filesystem::copy_file(SITE_SETUP_PATH, Host("G/SiteSetup.exe"));
  OsSetMediaState('G', OsMediaState::Ready);

  ASSERT_EQ(services->InstallFromDisc(), 0) << Captured();
  EXPECT_NE(Captured().find("Process returned 0"), std::string::npos);
  const std::string shown = DisplayedTexts(9);
  EXPECT_NE(shown.find("Warning: Can't write C:\\Temp4.bat: Is a directory\nSyncing system...\n"
                       "Installation is completed.\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Install complete.  Please remove CD from drive.\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Error running install program."), std::string::npos) << shown;
  // The new boot.ini from G/DriveE replaced C's, so the failure came after the switch.
  EXPECT_EQ(Read("C/boot.ini"), "boot E");
}

// The fake sender holds the line until it reads a line from it.
BootServicesTest* gTest = nullptr;
// Counts the 10-second sleeps. The second one is where the sender is let go.
u32 gLongSleeps = 0;
// Starts true, so if the device cannot be opened or queried the test still fails.
bool gExclusiveAfterSender = true;

void UpdateSleeps(u32 ms) {
  // At the 2-second sleep, waits up to 5 s until the peer has received the download request, so
  // the order of messages on the line is fixed.
  if (ms == 2000 && gTest->peer->SystemMessageCount(CSYS_DOWNLOAD_SOFTWARE) == 0) {
    gTest->peer->WaitUntil([] { return gTest->peer->SystemMessageCount(CSYS_DOWNLOAD_SOFTWARE) == 1; }, 5000);
  }
  if (ms != 10000 || ++gLongSleeps != 2) return;  // the first is the sender's start
  // The fake sender's `read go` returns on this line, and the wait lets it end before the port is
  // checked.
  gTest->peer->SendRawBytes({'g', 'o', '\n'});
  OsWait(gTest->services->SenderEndedEvent(), 10000);
  const int fd = open(gTest->peer->DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  int exclusive = 1;
  // TIOCGEXCL reports whether the line is still in exclusive mode once the sender has let it go.
  if (fd >= 0 && ioctl(fd, TIOCGEXCL, &exclusive) == 0) gExclusiveAfterSender = exclusive != 0;
  if (fd >= 0) close(fd);
}

TEST_F(BootServicesTest, RemoteUpdateHandsTheLineToTheSenderAndTakesItBack) {
  // An image at version 2.0A gives UpdateRemote a readable header.
  WriteFirmwareImage(root.Path(), 2, 0, 'A');
  PutProgram(this, "D/Orvex/StartDesk/txzm.exe", "echo \"$@\" > " + Host("sender-args") + "\nread go\n");
  gTest = this;
  gLongSleeps = 0;
  OsSetSleepHook(UpdateSleeps);
  ASSERT_EQ(services->UpdateRemote(CSYS_DOWNLOAD_SOFTWARE, boot::BOOT_PATH_REMOTE_SOFTWARE), 0);
  EXPECT_EQ(gLongSleeps, 2u) << Captured();  // one retry of the open while the sender held the line
  EXPECT_FALSE(gExclusiveAfterSender);
  EXPECT_TRUE(link->IsRunning());
  EXPECT_EQ(Read("sender-args"), "-q --binary " + Host("D/Orvex/Vexil2/Vexil2.rom") + "\n");
  const std::string said = Captured();
  size_t at = 0;
  // Each line is looked for after the previous match, so the log must show them in this order.
  for (const char* line : {"1 Shutting down Comm\n", "1 Starting ZModem...\n",
                           "1 Running - start D:\\Orvex\\StartDesk\\txzm.exe COM1 -0 -i -b57600 -s "
                           "D:\\Orvex\\Vexil2\\Vexil2.rom\n",
                           "1 Restarting Comm\n", "1 (wait...)\n", "1 Comm running\n"}) {
    at = said.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << said;
  }
}

TEST_F(BootServicesTest, RemoteUpdateRefusals) {
  OsSetSleepHook(NoSleep);
  // With no sender program under D/Orvex/StartDesk the update fails. Without Windows NT it fails
  // with the displayed error, and the link is left running both times.
  EXPECT_EQ(services->UpdateRemote(CSYS_DOWNLOAD_BOOT_ROM, boot::BOOT_PATH_BOOT_ROM), -1);  // no sender
  OsSetWindowsNT(false);
  EXPECT_EQ(services->UpdateRemote(CSYS_DOWNLOAD_BOOT_ROM, boot::BOOT_PATH_BOOT_ROM), -1);
  OsSetWindowsNT(true);
  EXPECT_NE(DisplayedTexts(4).find("ERROR: must be running WindowsNT(R)\n"), std::string::npos);
  EXPECT_TRUE(link->IsRunning());
}

}  // namespace

namespace {

boot::cBootServices* gRealServices = nullptr;
u32 gRealLongSleeps = 0;

void RealTransferSleeps(u32 ms) {
  // On the second 10-second sleep, waits up to 120 s for the real transfer to end before the link
  // reopens the line.
  if (ms == 10000 && ++gRealLongSleeps == 2) OsWait(gRealServices->SenderEndedEvent(), 120000);
}

TEST_F(BootServicesTest, RealSenderDeliversTheImageToRzByteExactly) {
  // A line of our own: rz on the far end of a pseudo-terminal, the link on COM2.
  int master = -1;
  std::string slave;
  ASSERT_TRUE(OpenPseudoTerminal(&master, &slave));
  // Held open, as the remote's own end holds the line: with no opener left on the slave
  // side the master would read a hang-up while the line changes hands.
  const int heldSlave = open(slave.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(heldSlave, 0);
  SetSerialPortDevice("COM2:", slave.c_str());

  std::string image;
  // A deterministic 70000-byte pattern, long enough to span many transfer blocks and to show any
  // lost or altered byte.
  for (u32 i = 0; i < 70000; ++i) image += static_cast<char>((i * 7919u) >> 3);
  Put("D/Orvex/Vexil2/Vexil2.rom", image);
  std::filesystem::create_directories(Host("received"));
  std::filesystem::create_directories(Host("D/Orvex/StartDesk"));
  // The real sz is placed where the services expect the sender.
  std::filesystem::create_symlink("/usr/bin/sz", Host("D/Orvex/StartDesk/txzm.exe"));

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // rz talks over the master side and writes the received file into "received".
  posix_spawn_file_actions_adddup2(&actions, master, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, master, STDOUT_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, Host("received").c_str());
  const char* argv[] = {"/usr/bin/rz", "-q", "--binary", nullptr};
  pid_t receiver = 0;
  ASSERT_EQ(posix_spawn(&receiver, argv[0], &actions, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  // A second link on COM2, the pseudo-terminal, so the fixture's own link and peer stay untouched.
  boot::cSerialLink secondLink(PELLORAN_COM2, recordsArrived, Capture);
  boot::cBootServices second(&secondLink, Capture);
  ASSERT_EQ(secondLink.Start(nullptr), 0);
  gRealServices = &second;
  gRealLongSleeps = 0;
  OsSetSleepHook(RealTransferSleeps);
  EXPECT_EQ(second.UpdateRemote(CSYS_DOWNLOAD_SOFTWARE, boot::BOOT_PATH_REMOTE_SOFTWARE), 0);
  int status = -1;
  // rz ends once the file is complete. Only then is the link stopped and the terminal's ends
  // closed.
  waitpid(receiver, &status, 0);
  secondLink.Stop();
  close(heldSlave);
  close(master);
  // Clears the COM2 mapping so later tests do not reach the closed pseudo-terminal.
  SetSerialPortDevice("COM2:", nullptr);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Read("received/Vexil2.rom"), image);
}

}  // namespace
