// A floppy job belongs to the remote that asked for it, end to end on a started core with two
// test peers and disks smaller than a session: the job waits for its remote across a link
// that goes down and up (the remote is shown its prompt, or the end it missed, again), the
// other remote is told "Floppy is Busy!" meanwhile, a stale box of the other remote acts on
// nothing, and a disk the backup wrote before is never written over by it.
#include "remote/pages/tests/SessionFloppyTwoRemotesFixture.h"

namespace {

using SessionFloppyCoreTest = SessionFloppyOnCore;

std::string Restoring(const std::string& slot) { return slot + ".restoring"; }

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Remote 1 backs its session up; at the prompt for the second disk it leaves. Remote 2's
// backup and restore are refused as busy; the full disk is taken out meanwhile. Remote 1
// comes back to its prompt, whose OK goes on: the backup finishes and its disks restore
// whole into another slot. Remote 2 is shown nothing of remote 1's job.
TEST_F(SessionFloppyTwoRemotesCoreTest, ABackupWaitsForItsRemoteAcrossALinkDownAndTheOtherIsToldBusy) {
  ASSERT_NO_FATAL_FAILURE(StartWithASessionMarkedOnEach(kSmallFloppy));
  const std::vector<std::string> told = {kDiskFull, kBackupComplete, kBackupFailed, kBusy};

  ASSERT_EQ(0u, FloppyItem(2).find("Backup will require "));
  ASSERT_EQ(kDiskFull, PressFor(kOkColumn, told)) << ReadLog();
  ASSERT_NO_FATAL_FAILURE(Leave());
  Swap();
  ASSERT_NO_FATAL_FAILURE(ExpectBusy(2));
  EXPECT_EQ(0u, BoxTextCount(kDiskFull)) << "the other remote's prompt is not this remote's";
  Swap();
  TakeDiskOut();

  ASSERT_NO_FATAL_FAILURE(ComeBack());
  ASSERT_TRUE(ShowsBox(kDiskFull)) << BoxText();
  ASSERT_EQ(kBackupComplete, OkUntilBackupEnds(told)) << ReadLog();
  ASSERT_TRUE(Dismiss());
  EXPECT_GT(DiskCount(), 2u);

  ASSERT_NO_FATAL_FAILURE(ShowLibrary());
  ASSERT_TRUE(Eventually([&] { return Settled(); }));
  ASSERT_NO_FATAL_FAILURE(MarkSession(3));
  ASSERT_EQ(kDiskCopied, StartRestore(0)) << BoxText() << "\n" << ReadLog();
  ASSERT_EQ(kRestoreComplete, InsertDisksFrom(1)) << BoxText() << "\n" << ReadLog();
  EXPECT_EQ(SlotFiles(0, 1), SlotFiles(0, 3));
  ASSERT_TRUE(Dismiss());
  Swap();
  EXPECT_EQ(0u, BoxTextCount(kBackupComplete));
  EXPECT_EQ(0u, ProgressNotices());
}

// Remote 1 restores a backup of several disks; at the prompt for the second disk it leaves.
// Its restore still waits (the slot's files beside it stay), remote 2 is refused as busy,
// and remote 1 comes back to its prompt and finishes the restore byte for byte.
TEST_F(SessionFloppyTwoRemotesCoreTest, ARestoreWaitsForItsRemoteAcrossALinkDownAndTheOtherIsToldBusy) {
  ASSERT_NO_FATAL_FAILURE(StartWithASessionMarkedOnEach(kSmallFloppy));
  BackUpAcrossDisks();
  ASSERT_GT(DiskCount(), 1u);

  ASSERT_NO_FATAL_FAILURE(MarkSession(3));
  ASSERT_EQ(kDiskCopied, StartRestore(0)) << BoxText() << "\n" << ReadLog();
  ASSERT_NO_FATAL_FAILURE(Leave());
  Swap();
  ASSERT_NO_FATAL_FAILURE(ExpectBusy(2));
  Swap();
  EXPECT_TRUE(std::filesystem::exists(Restoring(SlotFolder(0, 3)))) << "the restore still waits";

  ASSERT_NO_FATAL_FAILURE(ComeBack());
  ASSERT_TRUE(ShowsBox(kDiskCopied)) << BoxText();
  ASSERT_EQ(kRestoreComplete, InsertDisksFrom(1)) << BoxText() << "\n" << ReadLog();
  EXPECT_EQ(SlotFiles(0, 1), SlotFiles(0, 3));
  EXPECT_FALSE(std::filesystem::exists(Restoring(SlotFolder(0, 3))));
  ASSERT_TRUE(Dismiss());
}

// The backup ends while its remote is away (the floppy thread is held at the backup's start
// until the link is down): the remote that comes back is shown the end it missed, once; after
// its OK a further link-up shows nothing.
TEST_F(SessionFloppyTwoRemotesCoreTest, AnEndMissedWhileTheRemoteWasAwayIsShownOnceWhenItComesBack) {
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(OS_FLOPPY_BYTES));
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
  ASSERT_NO_FATAL_FAILURE(SaveSessions({{0, 1, "Reel 4 Mix"}}));
  ASSERT_NO_FATAL_FAILURE(MarkSession(1));
  cFloppyHolder holder(mCore);
  ASSERT_TRUE(holder.Attach());
  ASSERT_EQ(0u, FloppyItem(2).find("Backup will require 1 formatted floppy..."));
  ASSERT_TRUE(BoxKey(kOkColumn));
  ASSERT_TRUE(holder.WaitHeld()) << ReadLog();
  ASSERT_NO_FATAL_FAILURE(Leave());
  holder.Release();
  ASSERT_TRUE(holder.WaitEnds(1)) << ReadLog();

  ASSERT_NO_FATAL_FAILURE(ComeBack());
  ASSERT_TRUE(ShowsBox(kBackupComplete)) << BoxText() << "\n" << ReadLog();
  ASSERT_TRUE(Dismiss());
  ASSERT_NO_FATAL_FAILURE(Leave());
  ASSERT_NO_FATAL_FAILURE(ComeBack());
  ASSERT_TRUE(Eventually([&] { return Settled(); }));
  EXPECT_EQ(0u, BoxTextCount(kBackupComplete)) << "an end seen is not shown again";
  EXPECT_TRUE(std::filesystem::exists(Archive()));
}

// Remote 2's restore start finds no backup data and its box stays up. Remote 1 starts a
// restore, which ends remote 2's (a start that could be tried again holds nothing), and
// reaches the next-disk prompt. Remote 2's CANCEL, and in a second round its OK, only close
// its box: remote 1's restore still waits with its files beside the slot, meets no disk out
// of sequence, and finishes byte for byte.
TEST_F(SessionFloppyTwoRemotesCoreTest, AStaleBoxOfTheOtherRemoteActsOnNothingAndLeavesOnlyItsOwnJob) {
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(kSmallFloppy));
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
  ASSERT_NO_FATAL_FAILURE(LinkOther());
  ASSERT_NO_FATAL_FAILURE(SaveSessions({{0, 1, "Reel 4 Mix"}, {0, 2, "Keep Me"}}));
  Swap();
  ASSERT_TRUE(Eventually([&] { return Settled() && OptionsLabel().find("OPTIONS") != std::string::npos; }));
  Swap();
  const auto kept = SlotFiles(0, 2);
  ASSERT_NO_FATAL_FAILURE(MarkSession(1));
  BackUpAcrossDisks();
  ASSERT_GT(DiskCount(), 1u);
  const std::vector<std::string> others = {kNoBackupData, kRestoreAborted, kRestoreFailed, kBusy,
                                           kOutOfSequence, kDiskCopied, kRestoreComplete};

  for (const u8 answer : {kCancelColumn, kOkColumn}) {
    SCOPED_TRACE(answer == kOkColumn ? "OK" : "CANCEL");
    Swap();
    ASSERT_TRUE(Eventually([&] { return Settled(); })) << BoxText();
    ASSERT_NO_FATAL_FAILURE(MarkSession(2));
    std::filesystem::remove(Archive());
    ASSERT_EQ(kRestoreQuestion, FloppyItem(3));
    ASSERT_EQ(kNoBackupData, PressFor(kOkColumn, {kNoBackupData, kRestoreFailed, kBusy})) << ReadLog();
    const std::vector<u32> otherSaw = Counts(others);
    Swap();

    ASSERT_NO_FATAL_FAILURE(MarkSession(3));
    const std::vector<u32> before = Counts({kOutOfSequence, kRestoreAborted, kRestoreFailed});
    ASSERT_EQ(kDiskCopied, StartRestore(0)) << BoxText() << "\n" << ReadLog();

    Swap();
    ASSERT_TRUE(BoxKey(answer));
    ASSERT_TRUE(Eventually([&] { return Settled(); })) << BoxText();
    EXPECT_EQ(otherSaw, Counts(others)) << "the stale box only closed";
    EXPECT_EQ(kept, SlotFiles(0, 2));
    Swap();

    EXPECT_TRUE(std::filesystem::exists(Restoring(SlotFolder(0, 3)))) << "remote 1's restore still waits";
    EXPECT_EQ(kDiskCopied, BoxText());
    ASSERT_EQ(kRestoreComplete, InsertDisksFrom(1)) << BoxText() << "\n" << ReadLog();
    EXPECT_EQ(before, Counts({kOutOfSequence, kRestoreAborted, kRestoreFailed}));
    EXPECT_EQ(SlotFiles(0, 1), SlotFiles(0, 3));
    ASSERT_TRUE(Dismiss());
  }
}

// At the prompt for the second disk the user leaves disk 0 in: it is refused with the prompt
// again and keeps every byte; at the third disk's prompt disk 0 put back is refused too. The
// backup finishes on empty disks and the set restores whole.
TEST_F(SessionFloppyCoreTest, AnEarlierDiskOfThisBackupAtANextDiskPromptIsRefusedAndKept) {
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(kSmallFloppy));
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
  ASSERT_NO_FATAL_FAILURE(SaveSessions({{0, 1, "Reel 4 Mix"}}));
  ASSERT_NO_FATAL_FAILURE(MarkSession(1));
  const std::vector<std::string> told = {kDiskFull, kBackupComplete, kBackupFailed, kNoRoom};

  ASSERT_EQ(0u, FloppyItem(2).find("Backup will require "));
  ASSERT_EQ(kDiskFull, PressFor(kOkColumn, told)) << ReadLog();
  const std::string first = FileBytes(Archive());
  ASSERT_EQ(kDiskFull, PressFor(kOkColumn, told)) << "disk 0 left in";
  EXPECT_EQ(first, FileBytes(Archive()));
  TakeDiskOut();
  ASSERT_EQ(kDiskFull, PressFor(kOkColumn, told)) << ReadLog();
  TakeDiskOut();
  InsertDisk(0);
  ASSERT_EQ(kDiskFull, PressFor(kOkColumn, told)) << "disk 0 put back";
  EXPECT_EQ(first, FileBytes(Archive()));
  std::filesystem::remove(Archive());
  ASSERT_EQ(kBackupComplete, OkUntilBackupEnds(told)) << ReadLog();
  ASSERT_TRUE(Dismiss());

  ASSERT_NO_FATAL_FAILURE(MarkSession(2));
  ASSERT_EQ(kDiskCopied, StartRestore(0)) << BoxText() << "\n" << ReadLog();
  ASSERT_EQ(kRestoreComplete, InsertDisksFrom(1)) << BoxText() << "\n" << ReadLog();
  EXPECT_EQ(SlotFiles(0, 1), SlotFiles(0, 2));
  ASSERT_TRUE(Dismiss());
  EXPECT_EQ(0u, BoxTextCount(kBackupFailed));
}

}  // namespace
