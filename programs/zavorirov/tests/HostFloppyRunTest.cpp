// The host program reads the root's platform settings as every program of the root does:
// with [Platform] SystemDrive set to E it loads the algorithm modules from E's folder (the
// remote's algorithm menu lists the one module put there), and with MediaA set to
// WriteProtected a session backup started on the remote onto the disk in the drive ends in
// the write-protected notice.
// The session was saved on a core that ran on the root before; the remote test peer is
// attached to the host's COM1.
#include "programs/zavorirov/tests/HostRun.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "remote/pages/tests/SessionFloppyFixture.h"

#include <sys/stat.h>

namespace {

class HostFloppyRunTest : public SessionFloppyOnCore {
 protected:
  void TearDown() override {
    if (mHost.pid > 0) {
      kill(mHost.pid, SIGTERM);
      EXPECT_EQ(0, WaitExit(mHost.pid));
      std::fclose(mHost.output);
    }
    SessionFloppyOnCore::TearDown();
    OsSetMediaState('A', OsMediaState::Ready);
    OsSetSystemDrive('D');
  }

  // The root as a person set it up: the platform settings, a disk in the floppy drive, a
  // session saved by a core that ran on it before, the remote's firmware image and one
  // algorithm module on drive E.
  void PrepareRoot() {
    ASSERT_TRUE(OsSettingsSetString(PLATFORM_SETTINGS_KEY, "SystemDrive", "E"));
    ASSERT_TRUE(OsSettingsSetString(PLATFORM_SETTINGS_KEY, "MediaA", "WriteProtected"));
    OsApplyPlatformSettings();
    std::filesystem::create_directories(Drive());  // a disk in the drive
    ASSERT_NO_FATAL_FAILURE(SaveSessionsOnAnEarlierCore(MakeCore(1), {{0, 1, "Reel 4 Mix"}})) << ReadLog();

    WriteFirmwareImage(mRoot, 2, 0, 'A');
    std::filesystem::create_directories(mRoot + "/E/Orvex");
    std::filesystem::rename(mRoot + "/D/Orvex/Vexil2", mRoot + "/E/Orvex/Vexil2");
    const std::string algorithms = mRoot + "/E/Orvex/App/Algorithms";
    std::filesystem::create_directories(algorithms);
    chmod(algorithms.c_str(), 0700);
    std::filesystem::copy_file(std::string(TEST_PLUGIN_DIR) + "/PentaSheet.so", algorithms + "/PentaSheet.so");
    chmod((algorithms + "/PentaSheet.so").c_str(), 0700);
  }

  // The host on one card with the test peer on its COM1, linked up.
  void StartHostWithRemote() {
    REMOTE_PEER_OPTIONS options;
    options.heartbeatMs = 50;
    options.manualTimers = true;
    peer = std::make_unique<cRemotePeer>(options);
    ASSERT_TRUE(peer->Start());
    mHost = StartHost(mRoot, "1", {"--com1", peer->DevicePath()});
    ASSERT_GT(mHost.pid, 0);
    std::string output;
    ASSERT_NE("", ReadUntil(mHost.output, "Running.", &output)) << output;
    ASSERT_TRUE(Eventually([&] { return TimerRunning(TIMER_MODE_SWITCH); }));
    ASSERT_TRUE(peer->FireTimer(TIMER_MODE_SWITCH));
  }

  HostRun mHost;
};

TEST_F(HostFloppyRunTest, TheHostTakesTheSystemDriveAndAWriteProtectedFloppyFromTheRootsSettings) {
  ASSERT_NO_FATAL_FAILURE(PrepareRoot());
  ASSERT_NO_FATAL_FAILURE(StartHostWithRemote());

  // The session saved before is in the library (on E's part of the writeable drive); its
  // backup meets the write-protected disk.
  ASSERT_NO_FATAL_FAILURE(ShowLibrary());
  ASSERT_TRUE(Eventually([&] { return ListRow(OBJECT_SESSION_LIST, 0) == "Reel 4 Mix"; }))
      << ListRow(OBJECT_SESSION_LIST, 0);
  ASSERT_NO_FATAL_FAILURE(MarkSession(1));
  ASSERT_EQ("Backup will require 1 formatted floppy...\nWould you like to continue with backup?", FloppyItem(2));
  const std::string writeProtected = "ERROR: Floppy is Write Protected!\nPress OK to try again";
  const std::vector<u32> before = Counts({writeProtected});
  ASSERT_TRUE(BoxKey(kOkColumn));  // YES
  ASSERT_EQ(writeProtected, NextBox({writeProtected}, before)) << BoxText();
  EXPECT_EQ("Floppy is Write Protected!", Status());
  ASSERT_TRUE(BoxKey(kCancelColumn));
  ASSERT_TRUE(Eventually([&] { return BoxText() == "Backup Aborted...\nPress OK to continue"; })) << BoxText();
  ASSERT_TRUE(BoxKey(kOkColumn));
  ASSERT_TRUE(Eventually([&] { return !Shown(OBJECT_MESSAGE_BOX); }));
  EXPECT_FALSE(std::filesystem::exists(Archive()));

  // Edit mode's algorithm menu lists the module of E's algorithm folder.
  ASSERT_NO_FATAL_FAILURE(OpenAlgorithmMenu("PentaSheet"));
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
}

}  // namespace
