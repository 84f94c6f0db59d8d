// Session backup and restore across floppies end to end: a started core with one simulated
// card, a bridge linked up with the test peer (its timers fired by the test), the floppy's
// size from the root's settings. A session larger than a disk goes onto several disks and
// comes back whole into another slot; a restore from a cut archive, from a disk out of turn
// or cancelled at a next-disk prompt leaves the slot's session as it was.
#include "remote/pages/tests/SessionFloppyFixture.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A disk that cannot hold Config.arx beside the archive's headers: every session this core
// saves needs several.
constexpr u32 kSmallFloppy = 2048;
constexpr const char* kRestoreFailed =
    "ERROR: A Fatal Error Has Ocurred During Restore. Restore Aborted..\nPress OK to continue";
constexpr const char* kOutOfSequence =
    "Current Disk is Out of Sequence. Please Insert Next Disk in Sequence...\nPress OK to continue backup";

using SessionFloppyCoreTest = SessionFloppyOnCore;

TEST_F(SessionFloppyCoreTest, ASessionLargerThanADiskIsBackedUpAcrossDisksAndRestoredWholeIntoAnotherSlot) {
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(kSmallFloppy));
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
  ASSERT_NO_FATAL_FAILURE(SaveSessions({{0, 1, "Reel 4 Mix"}}));
  ASSERT_TRUE(Eventually([&] { return ListRow(OBJECT_SESSION_LIST, 0) == "Reel 4 Mix"; }));
  ASSERT_NO_FATAL_FAILURE(MarkSession(1));

  const u32 counted = BackUpAcrossDisks();
  EXPECT_GT(DiskCount(), 1u);
  EXPECT_LE(DiskCount(), counted) << "the question counts no fewer disks than the backup takes";

  // Into session 2: the first disk goes in before YES, each next one at its prompt.
  ASSERT_NO_FATAL_FAILURE(MarkSession(2));
  ASSERT_EQ(kRestoreQuestion, FloppyItem(3));
  InsertDisk(0);
  const std::vector<std::string> ends = {kDiskCopied, kRestoreComplete};
  std::vector<u32> before = Counts(ends);
  ASSERT_TRUE(BoxKey(kOkColumn));  // YES
  for (u32 disk = 1; disk <= DiskCount(); ++disk) {
    const std::string shown = NextBox(ends, before);
    ASSERT_NE("", shown) << BoxText() << "\n" << ReadLog();
    if (shown == kRestoreComplete) break;
    ASSERT_LT(disk, DiskCount()) << "a prompt for a disk the backup did not write";
    InsertDisk(disk);
    before = Counts(ends);
    ASSERT_TRUE(BoxKey(kOkColumn));
  }
  EXPECT_EQ(kRestoreComplete, BoxText());
  EXPECT_EQ(SlotFiles(0, 1), SlotFiles(0, 2));
  EXPECT_EQ("Reel 4 Mix", ListRow(OBJECT_SESSION_LIST, 1));
  ASSERT_TRUE(BoxKey(kOkColumn));
  EXPECT_TRUE(Eventually([&] { return !Shown(OBJECT_MESSAGE_BOX); }));
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

TEST_F(SessionFloppyCoreTest, ARestoreKeepsTheSlotsSessionFromACutArchiveAWrongDiskAndACancel) {
  // A host saves two sessions and is killed while it backs the first up: the disk in the
  // drive holds a cut archive.
  CloseCorvathErrorLog();
  EXPECT_EXIT(
      {
        InitCorvathErrorLog();
        cDRAV* core = MakeCore(1);
        if (core->Startup() != 0 || core->RestorePowerupState() != 0) std::exit(1);
        std::filesystem::create_directories(Drive());
        cSessionCommander commander(core, true);
        if (commander.SaveSessions({{0, 1, "Reel 4 Mix"}, {0, 2, "Keep Me"}}) != 0) std::exit(2);
        commander.BackupSessionToFloppy(0, 1);
        for (;;) pause();
      },
      testing::KilledBySignal(SIGKILL), "");
  InitCorvathErrorLog();
  ASSERT_TRUE(std::filesystem::exists(Archive()));

  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(kSmallFloppy));
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
  ASSERT_TRUE(Eventually([&] { return ListRow(OBJECT_SESSION_LIST, 1) == "Keep Me"; }));
  const auto kept = SlotFiles(0, 2);
  ASSERT_NE(SlotFiles(0, 1), kept);

  // The cut archive: the restore says it failed and touches nothing.
  ASSERT_NO_FATAL_FAILURE(MarkSession(2));
  ASSERT_EQ(kRestoreQuestion, FloppyItem(3));
  std::vector<u32> before = Counts({kRestoreFailed});
  ASSERT_TRUE(BoxKey(kOkColumn));  // YES
  ASSERT_EQ(kRestoreFailed, NextBox({kRestoreFailed}, before)) << BoxText() << "\n" << ReadLog();
  EXPECT_EQ(kept, SlotFiles(0, 2));
  ASSERT_TRUE(BoxKey(kOkColumn));
  ASSERT_TRUE(Eventually([&] { return !Shown(OBJECT_MESSAGE_BOX); }));

  // A backup of session 1 across disks, the cut archive taken away first.
  std::filesystem::remove(Archive());
  ASSERT_NO_FATAL_FAILURE(MarkSession(1));
  BackUpAcrossDisks();
  ASSERT_GT(DiskCount(), 1u);

  // The second disk first: out of sequence; the first disk: the prompt for the next. CANCEL
  // gives up each time.
  const struct {
    u32 firstDisk;
    const char* prompt;
  } attempts[] = {{1, kOutOfSequence}, {0, kDiskCopied}};
  for (const auto& attempt : attempts) {
    SCOPED_TRACE(attempt.prompt);
    ASSERT_NO_FATAL_FAILURE(MarkSession(2));
    ASSERT_EQ(kRestoreQuestion, FloppyItem(3));
    InsertDisk(attempt.firstDisk);
    before = Counts({attempt.prompt});
    ASSERT_TRUE(BoxKey(kOkColumn));  // YES
    ASSERT_EQ(attempt.prompt, NextBox({attempt.prompt}, before)) << BoxText() << "\n" << ReadLog();
    before = Counts({kRestoreAborted});
    ASSERT_TRUE(BoxKey(kCancelColumn));
    ASSERT_EQ(kRestoreAborted, NextBox({kRestoreAborted}, before)) << BoxText();
    EXPECT_EQ(kept, SlotFiles(0, 2));
    EXPECT_EQ("Keep Me", ListRow(OBJECT_SESSION_LIST, 1));
    ASSERT_TRUE(BoxKey(kOkColumn));
    ASSERT_TRUE(Eventually([&] { return !Shown(OBJECT_MESSAGE_BOX); }));
  }
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

}  // namespace
