#pragma once
// Two remotes at one floppy on a started core: the test peer on COM1 (`remote`, which the
// fixture's helpers drive) and a second on COM2 (`other`), both on the session library; a
// user interface that holds the floppy thread in a backup's start notice; a remote that
// leaves (it stops answering, so the link monitor takes its link down) and comes back.
#include "platform/os/Clock.h"
#include "remote/pages/tests/SessionFloppyFixture.h"

#include <thread>
#include <utility>

// A user interface that holds the floppy thread at the start of the first backup another
// user interface asked for (its start notice reaches this one last), so that the job keeps
// the floppy until the test lets it go; it hears the end of every backup.
class cFloppyHolder final : public cDRAVuserInterface {
 public:
  explicit cFloppyHolder(iDRAVcommandInterface* core) : cDRAVuserInterface(core) {}
  ~cFloppyHolder() override {
    Release();
    DisconnectFromCommandProcessor();
  }
  bool Attach() { return Startup() == 0 && ConnectToCommandProcessor(); }
  ERRVAL Stdout(const char*) override { return 0; }
  int LocalPrintf(const char*, ...) override { return 0; }
  void SignalAutomationBackup(u32 result, bool) override {
    std::unique_lock<std::mutex> guard(mLock);
    if (result != ERRVAL_BACKUP_STARTED) {
      ++mEnds;
      mChanged.notify_all();
      return;
    }
    if (mHeld) return;
    mHeld = true;
    mChanged.notify_all();
    mChanged.wait(guard, [&] { return mReleased; });
  }
  bool WaitHeld() {
    std::unique_lock<std::mutex> guard(mLock);
    return mChanged.wait_for(guard, std::chrono::seconds(20), [&] { return mHeld; });
  }
  void Release() {
    std::lock_guard<std::mutex> guard(mLock);
    mReleased = true;
    mChanged.notify_all();
  }
  // Waits until so many backups have ended.
  bool WaitEnds(u32 ends) {
    std::unique_lock<std::mutex> guard(mLock);
    return mChanged.wait_for(guard, std::chrono::seconds(20), [&] { return mEnds >= ends; });
  }

 private:
  std::mutex mLock;
  std::condition_variable mChanged;
  bool mHeld = false;
  bool mReleased = false;
  u32 mEnds = 0;
};

// Two remotes on the library, the second on COM2. The fixture's helpers drive `remote`; the
// other remote takes its place (Swap) while the test drives it.
class SessionFloppyTwoRemotesCoreTest : public SessionFloppyOnCore {
 protected:
  void TearDown() override {
    other.Close();
    SessionFloppyOnCore::TearDown();
  }
  void Swap() { std::swap(remote, other); }
  void LinkOther() {
    Swap();
    ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, mCore, kWaitMs, true, PELLORAN_COM2));
    ASSERT_TRUE(Eventually([&] { return TimerRunning(TIMER_MODE_SWITCH); }));
    ASSERT_TRUE(peer->FireTimer(TIMER_MODE_SWITCH));
    ASSERT_NO_FATAL_FAILURE(ShowLibrary());
    Swap();
  }
  // Both remotes on the library of a core whose floppy holds so many bytes, sessions 1 and 2
  // saved; the other remote marks session 2, the driven one session 1.
  void StartWithASessionMarkedOnEach(u32 floppyBytes) {
    ASSERT_NO_FATAL_FAILURE(UseFloppyOf(floppyBytes));
    ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
    ASSERT_NO_FATAL_FAILURE(LinkOther());
    ASSERT_NO_FATAL_FAILURE(SaveSessions({{0, 1, "Reel 4 Mix"}, {0, 2, "Reel 5 Mix"}}));
    Swap();
    ASSERT_TRUE(Eventually([&] { return Settled() && OptionsLabel().find("OPTIONS") != std::string::npos; }));
    ASSERT_NO_FATAL_FAILURE(MarkSession(2));
    Swap();
    ASSERT_NO_FATAL_FAILURE(MarkSession(1));
  }
  // Every backup text a remote's box was given, with how often.
  std::vector<u32> BackupTexts() {
    return Counts({kBackupInProgress, kBackupComplete, kDiskFull, kBackupFailed, kBackupAborted});
  }
  // Any "NN% Complete" notice the box was given.
  u32 ProgressNotices() const {
    u32 count = 0;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      const auto box = screen.Object(OBJECT_MESSAGE_BOX);
      if (!box) return;
      for (const PEER_OBJECT_COMMAND& command : box->commands) {
        const std::string text = AsText(command.part2);
        if (command.command == kBoxText && text.find("% Complete") != std::string::npos) ++count;
      }
    });
    return count;
  }

  // The driven remote leaves: it stops answering, and the link monitor takes its link down
  // and detaches its bridge from the core. A silent peer takes in nothing, so the bridge's
  // own state is watched.
  void Leave() {
    peer->SetSilent(true);
    const u32 begin = OsTickCount();
    while (remote.bridge->IsPanelReady() || remote.bridge->GetConnectionStatus()) {
      ASSERT_LT(OsTickCount() - begin, kWaitMs) << "the link stays up";
      std::this_thread::yield();
    }
  }
  // The driven remote answers again: it is restarted and links up as at first contact; the
  // link-up's mode switch timer is fired, so that a mode key switches at once.
  void ComeBack() {
    peer->SetSilent(false);
    ASSERT_TRUE(Eventually([&] { return remote.bridge->IsPanelReady(); }));
    ASSERT_TRUE(Eventually([&] { return TimerRunning(TIMER_MODE_SWITCH); }));
    ASSERT_TRUE(peer->FireTimer(TIMER_MODE_SWITCH));
  }
  // The driven remote's box shows the text once more, and takes the keys.
  bool ShowsBox(const std::string& text) {
    return Eventually([&] { return Shown(OBJECT_MESSAGE_BOX) && BoxText() == text; });
  }
  // The driven remote's backup and restore of the session are refused as busy (the session
  // is marked again: a restore's bank change lists the bank anew).
  void ExpectBusy(u32 session) {
    const std::vector<std::string> told = {kBusy, kBackupFailed, kRestoreFailed, kDiskFull, kDiskCopied,
                                           kBackupComplete, kRestoreComplete, kNoBackupData};
    ASSERT_TRUE(Eventually([&] { return Settled(); })) << BoxText();
    ASSERT_NO_FATAL_FAILURE(MarkSession(session));
    ASSERT_EQ(0u, FloppyItem(2).find("Backup will require ")) << BoxText();
    ASSERT_EQ(kBusy, PressFor(kOkColumn, told)) << ReadLog();
    ASSERT_TRUE(Dismiss());
    ASSERT_EQ(kRestoreQuestion, FloppyItem(3));
    ASSERT_EQ(kBusy, PressFor(kOkColumn, told)) << ReadLog();
    ASSERT_TRUE(Dismiss());
  }

  REMOTE_ON_CORE other;
};

