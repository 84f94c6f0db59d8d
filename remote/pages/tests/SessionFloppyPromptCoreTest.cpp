// The floppy's prompts end to end, on a started core with the test peer: a remote shows the
// progress and end of only the floppy jobs it asked for (two remotes at one floppy), a disk
// of other files given at a next-disk prompt is asked for again and the backup finishes, and
// an answer to a prompt that the core refuses brings the prompt back, so the job that waits
// always has its box.
#include "remote/pages/tests/SessionFloppyTwoRemotesFixture.h"

namespace {

using SessionFloppyCoreTest = SessionFloppyOnCore;

// Each remote backs up its own slot, YES on the second while the first's job holds the
// floppy: the second is refused and keeps its refusal while the first's job runs to its end;
// then the second backs up and the first is told nothing of it.
TEST_F(SessionFloppyTwoRemotesCoreTest, TwoRemotesOneFloppyTheRefusedRemoteIsNeverShownTheOthersBackup) {
  ASSERT_NO_FATAL_FAILURE(StartWithASessionMarkedOnEach(OS_FLOPPY_BYTES));
  cFloppyHolder holder(mCore);
  ASSERT_TRUE(holder.Attach());

  // The first remote's backup starts and holds the floppy.
  ASSERT_EQ(0u, FloppyItem(2).find("Backup will require 1 formatted floppy..."));
  ASSERT_TRUE(BoxKey(kOkColumn));
  ASSERT_TRUE(holder.WaitHeld()) << ReadLog();

  // The second's YES is refused after the floppy's wait.
  Swap();
  ASSERT_EQ(0u, FloppyItem(2).find("Backup will require 1 formatted floppy..."));
  ASSERT_EQ(kBusy, PressFor(kOkColumn, {kBusy, kBackupInProgress, kBackupComplete})) << ReadLog();
  EXPECT_EQ("Floppy is Busy!", Status());
  const std::vector<u32> refusedSaw = BackupTexts();
  Swap();

  // The first's job ends; the holder, which hears it after both remotes, has heard it too.
  const std::vector<u32> before = Counts({kBackupComplete});
  holder.Release();
  ASSERT_EQ(kBackupComplete, NextBox({kBackupComplete}, before)) << BoxText() << "\n" << ReadLog();
  ASSERT_TRUE(holder.WaitEnds(1));
  ASSERT_TRUE(Dismiss());

  Swap();
  ASSERT_TRUE(Eventually([&] { return remote.bridge->QueuedNotifications() == 0; }));
  EXPECT_EQ(refusedSaw, BackupTexts()) << "the refused remote is shown nothing of the other's backup";
  EXPECT_EQ(0u, ProgressNotices());
  EXPECT_EQ(kBusy, BoxText());
  EXPECT_EQ("Floppy is Busy!", Status());

  // Now the second backs its slot up; the first hears nothing of it.
  ASSERT_TRUE(Dismiss());
  ASSERT_EQ(0u, FloppyItem(2).find("Backup will require 1 formatted floppy..."));
  ASSERT_EQ(kBackupComplete, PressFor(kOkColumn, {kBackupComplete, kBusy, kBackupFailed})) << ReadLog();
  ASSERT_TRUE(holder.WaitEnds(2));
  ASSERT_TRUE(Dismiss());
  Swap();
  ASSERT_TRUE(Eventually([&] { return Settled(); }));
  EXPECT_EQ(1u, BoxTextCount(kBackupComplete)) << "only its own backup";
  EXPECT_EQ(1u, BoxTextCount(kBackupInProgress));
  EXPECT_EQ(0, other.bridge->Stop());
  EXPECT_EQ(0, remote.bridge->Stop());
}

// At the prompt for the next disk a disk of other files goes in: too full for the backup,
// it is asked for again (not the end of the backup), keeps its files, and an empty disk
// finishes the backup, whose disks restore whole into another slot.
TEST_F(SessionFloppyCoreTest, AUsedDiskAtANextDiskPromptIsAskedForAgainAndTheBackupFinishes) {
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(kSmallFloppy));
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
  ASSERT_NO_FATAL_FAILURE(SaveSessions({{0, 1, "Reel 4 Mix"}}));
  ASSERT_NO_FATAL_FAILURE(MarkSession(1));
  const std::string other = Drive() + "/Other.dat";
  const std::vector<std::string> told = {kDiskFull, kBackupComplete, kNoRoom, kBackupFailed};

  ASSERT_EQ(0u, FloppyItem(2).find("Backup will require "));
  ASSERT_EQ(kDiskFull, PressFor(kOkColumn, told)) << ReadLog();
  TakeDiskOut();
  {
    std::ofstream used(other, std::ios::binary);
    used << std::string(kSmallFloppy - 100, 'x');
  }
  ASSERT_EQ(kDiskFull, PressFor(kOkColumn, told)) << ReadLog();
  EXPECT_FALSE(std::filesystem::exists(Archive())) << "the used disk keeps only its own files";
  EXPECT_EQ(kSmallFloppy - 100, std::filesystem::file_size(other));
  std::filesystem::remove(other);
  ASSERT_EQ(kBackupComplete, OkUntilBackupEnds(told)) << ReadLog();
  ASSERT_TRUE(Dismiss());
  EXPECT_EQ(0u, BoxTextCount(kNoRoom));

  ASSERT_NO_FATAL_FAILURE(MarkSession(2));
  ASSERT_EQ(kDiskCopied, StartRestore(0)) << BoxText() << "\n" << ReadLog();
  ASSERT_EQ(kRestoreComplete, InsertDisksFrom(1)) << BoxText() << "\n" << ReadLog();
  EXPECT_EQ(SlotFiles(0, 1), SlotFiles(0, 2));
  EXPECT_TRUE(Dismiss());
}

// At the prompt for the next disk the floppy is busy with a format another user interface
// asked for: OK and CANCEL are each refused and told, and OK on the refusal brings the
// prompt back (the backup still waits); once the format has ended (told to the other user
// interface only) OK at the prompt goes on and the backup finishes, or CANCEL ends it.
TEST_F(SessionFloppyCoreTest, ARefusedContinueBringsThePromptBackUntilTheBackupEnds) {
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(kSmallFloppy));
  ASSERT_NO_FATAL_FAILURE(StartCore());
  cSessionCommander commander(mCore);
  ASSERT_EQ(0, commander.SaveSessions({{0, 1, "Reel 4 Mix"}})) << ReadLog();
  ASSERT_NO_FATAL_FAILURE(LinkUp());
  ASSERT_NO_FATAL_FAILURE(ShowLibrary());
  ASSERT_TRUE(Eventually([&] { return ListRow(OBJECT_SESSION_LIST, 0) == "Reel 4 Mix" && Settled(); }));
  const std::vector<std::string> told = {kDiskFull, kBusy, kBackupComplete, kBackupAborted, kBackupFailed};

  for (const bool end : {false, true}) {
    SCOPED_TRACE(end ? "CANCEL ends the backup" : "OK finishes the backup");
    ASSERT_NO_FATAL_FAILURE(MarkSession(1));
    ASSERT_EQ(0u, FloppyItem(2).find("Backup will require "));
    ASSERT_EQ(kDiskFull, PressFor(kOkColumn, told)) << ReadLog();
    TakeDiskOut();
    {
      cHeldFormat format;
      ASSERT_EQ(0, commander.FormatFloppy());
      ASSERT_TRUE(format.WaitEntered());
      for (const u8 answer : {kOkColumn, kCancelColumn}) {
        ASSERT_EQ(kBusy, PressFor(answer, told)) << ReadLog();
        EXPECT_EQ("Floppy is Busy!", Status());
        ASSERT_EQ(kDiskFull, PressFor(kOkColumn, told)) << "the prompt comes back";
      }
      format.Release();
      ASSERT_TRUE(commander.WaitFormatEnd()) << ReadLog();
    }
    if (end) {
      ASSERT_EQ(kBackupAborted, PressFor(kCancelColumn, told)) << ReadLog();
      ASSERT_TRUE(Dismiss());
      break;
    }
    ASSERT_EQ(kBackupComplete, OkUntilBackupEnds(told)) << ReadLog();
    ASSERT_TRUE(Dismiss());
  }
  // No job waits: the slot takes a save again.
  ASSERT_NO_FATAL_FAILURE(SaveSessions({{0, 1, "Reel 4 Again"}}));
  EXPECT_EQ(0u, BoxTextCount("Floppy Format Complete.\nPress OK to continue"));
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

}  // namespace
