// Session backup and restore across floppies end to end: a started core with one simulated
// card, a bridge linked up with the test peer (its timers fired by the test), the floppy's
// size from the root's settings. A session larger than a disk goes onto several disks and
// comes back whole into another slot; a restore from a cut archive, from a later disk cut
// short, from a disk out of turn or cancelled at a next-disk prompt leaves the slot's
// session as it was; a restore can
// always be left or carried on, also one started with no disk in the drive; a backup tries a protected disk again, refuses a disk too
// small once, and a floppy request the core refuses is told.
#include "remote/pages/tests/SessionFloppyFixture.h"

#include "DRAV/Algorithm/tests/TestPluginFolder.h"
#include "DRAV/Automation/tests/CompletingUserInterface.h"
#include "DRAV/Presets/PresetFiles.h"
#include "platform/os/FloppyFormat.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kWriteProtected = "ERROR: Floppy is Write Protected!\nPress OK to try again";
constexpr u32 kPentaSheet = 0x104;

using SessionFloppyCoreTest = SessionFloppyOnCore;

TEST_F(SessionFloppyCoreTest, ASessionLargerThanADiskIsBackedUpAcrossDisksAndRestoredWholeIntoAnotherSlot) {
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(kSmallFloppy));
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
  ASSERT_NO_FATAL_FAILURE(SaveSessions({{0, 1, "Reel 4 Mix"}}));
  ASSERT_TRUE(Eventually([&] { return ListRow(OBJECT_SESSION_LIST, 0) == "Reel 4 Mix"; }));
  ASSERT_NO_FATAL_FAILURE(MarkSession(1));

  const u32 counted = BackUpAcrossDisks();
  EXPECT_GT(DiskCount(), 1u);
  EXPECT_EQ(DiskCount(), counted) << "the question counts the disks the backup takes";

  // Into session 2: the first disk goes in before YES, each next one at its prompt.
  ASSERT_NO_FATAL_FAILURE(RestoreWhole(1, 2, "Reel 4 Mix"));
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
  ASSERT_TRUE(Eventually([&] { return ListRow(OBJECT_SESSION_LIST, 1) == "Keep Me" && Settled(); }));
  const auto kept = SlotFiles(0, 2);
  ASSERT_NE(SlotFiles(0, 1), kept);

  // The cut archive: the restore says it failed and touches nothing.
  ASSERT_NO_FATAL_FAILURE(MarkSession(2));
  ASSERT_EQ(kRestoreQuestion, FloppyItem(3));
  ASSERT_EQ(kRestoreFailed, PressFor(kOkColumn, {kRestoreFailed, kDiskCopied})) << BoxText() << "\n" << ReadLog();
  EXPECT_EQ(kept, SlotFiles(0, 2));
  ASSERT_TRUE(Dismiss());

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
    ASSERT_EQ(attempt.prompt, StartRestore(attempt.firstDisk)) << BoxText() << "\n" << ReadLog();
    ASSERT_EQ(kRestoreAborted, PressFor(kCancelColumn, {kRestoreAborted})) << BoxText();
    EXPECT_EQ(kept, SlotFiles(0, 2));
    EXPECT_EQ("Keep Me", ListRow(OBJECT_SESSION_LIST, 1));
    ASSERT_TRUE(Dismiss());
  }
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

// The second of three disks cut short after the backup (a bad floppy): a disk's room proves
// nothing, so that disk is copied and the next one asked for, as a disk that ended full; the
// third disk, which does not go on with what the second left, tells the failure. The slot
// keeps its session, nothing waits, and with the disk whole again the set restores.
TEST_F(SessionFloppyCoreTest, ALaterDiskDamagedIsToldAtTheNextDiskAndTheSlotKeepsItsSession) {
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(OS_FLOPPY_BYTES));
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
  ASSERT_NO_FATAL_FAILURE(SaveSessions({{0, 1, "Reel 4 Mix"}, {0, 2, "Keep Me"}}));
  const auto kept = SlotFiles(0, 2);
  // Disks of half the session's bytes: with the archive's headers it takes three.
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(static_cast<u32>(SlotBytes(0, 1) / 2)));
  ASSERT_NO_FATAL_FAILURE(MarkSession(1));
  ASSERT_EQ(3u, BackUpAcrossDisks());
  ASSERT_EQ(3u, DiskCount());
  const std::string second = mRoot + "/disks/1";
  const std::string whole = mRoot + "/whole";
  std::filesystem::copy_file(second, whole);
  std::filesystem::resize_file(second, std::filesystem::file_size(second) / 2);

  ASSERT_NO_FATAL_FAILURE(MarkSession(2));
  ASSERT_EQ(kDiskCopied, StartRestore(0)) << BoxText() << "\n" << ReadLog();
  ASSERT_EQ(kRestoreFailed, InsertDisksFrom(1)) << BoxText() << "\n" << ReadLog();
  EXPECT_EQ("A Fatal Error Has Ocurred", Status());
  EXPECT_EQ(2u, BoxTextCount(kDiskCopied)) << "the first and the cut disk were copied";
  EXPECT_NE(ReadLog().find("disk 2 was cut short"), std::string::npos) << ReadLog();
  ASSERT_TRUE(Dismiss());
  EXPECT_EQ(kept, SlotFiles(0, 2));
  EXPECT_EQ("Keep Me", ListRow(OBJECT_SESSION_LIST, 1));
  EXPECT_FALSE(std::filesystem::exists(SlotFolder(0, 2) + ".restoring"));

  std::filesystem::rename(whole, second);
  ASSERT_NO_FATAL_FAILURE(RestoreWhole(1, 2, "Reel 4 Mix"));
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

// A set of three disks written in a drive of the root's size, whose disks held the floppy
// banks the remote stored before the backup, restores on the remote byte for byte after the
// banks were stored again with a bank emptied, after a program file was taken off the disk,
// and with the root's drive back at its default size: the disks' free room changed, their
// archives did not.
TEST_F(SessionFloppyCoreTest, AGoodSetNeverDamagedByTheDisksOtherFilesOrALargerDriveRestoresWhole) {
  TestPluginFolder(mRoot).Add("PentaSheet", "PentaSheet.so");
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(OS_FLOPPY_BYTES));
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
  ASSERT_NO_FATAL_FAILURE(SaveSessions({{0, 1, "Reel 4 Mix"}}));
  // Programs in three floppy banks, stored by a user interface of the test's own on the
  // machine that runs the plug-in's algorithm; the remote stores the banks to the disk.
  cCompletingUserInterface hand(mCore);
  ASSERT_EQ(0, hand.Startup());
  ASSERT_TRUE(hand.ConnectToCommandProcessor());
  ASSERT_EQ(0, hand.LoadRawAlgorithm(0, 0, kPentaSheet)) << ReadLog();
  for (u32 bank = 0; bank < 3; ++bank) {
    for (u32 program = 0; program < 2; ++program) {
      const std::string name = "Bank " + std::to_string(bank) + " Room " + std::to_string(program);
      ASSERT_EQ(0, hand.SaveProgram(0, 0, FIRST_FLOPPY_BANK + bank, program, name.c_str(), "", REGISTER_USER, true))
          << ReadLog();
    }
  }
  ASSERT_NO_FATAL_FAILURE(StoreBanksToFloppy());
  const u64 banks = DriveBytes();
  // Disks whose room beside the banks holds half the session: three of them.
  const u32 size = static_cast<u32>(banks + SlotBytes(0, 1) / 2);
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(size));
  ASSERT_NO_FATAL_FAILURE(MarkSession(1));
  BackUpAcrossDisks();
  ASSERT_EQ(3u, DiskCount());
  const std::string disk = mRoot + "/disk-files";
  std::filesystem::copy(Drive(), disk, std::filesystem::copy_options::recursive);

  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"the banks stored again with a bank emptied",
       [&] {
         ASSERT_EQ(0, hand.ClearBank(FIRST_FLOPPY_BANK + 1, REGISTER_USER)) << ReadLog();
         ASSERT_NO_FATAL_FAILURE(StoreBanksToFloppy());
         ASSERT_LT(DriveBytes(), banks);
       }},
      {"a program file taken off the disk",
       [&] { ASSERT_TRUE(std::filesystem::remove(Drive() + "/002.bnk/000.pre")); }},
      {"the drive back at its default size",
       [&] {
         ASSERT_TRUE(OsSettingsDelete(PLATFORM_SETTINGS_KEY, "CapacityA"));
         OsApplyPlatformSettings();
         ASSERT_EQ(OS_FLOPPY_BYTES, OsGetMediaCapacity('A'));
       }},
  };
  u32 target = 1;
  for (const auto& one : cases) {
    SCOPED_TRACE(one.what);
    // The disks' other files and the drive as the backup left them, then the change.
    std::filesystem::remove_all(Drive());
    std::filesystem::copy(disk, Drive(), std::filesystem::copy_options::recursive);
    ASSERT_NO_FATAL_FAILURE(UseFloppyOf(size));
    ASSERT_NO_FATAL_FAILURE(one.change());
    ASSERT_NO_FATAL_FAILURE(RestoreWhole(1, ++target, "Reel 4 Mix"));
    EXPECT_EQ(0u, BoxTextCount(kRestoreFailed)) << ReadLog();
  }
  EXPECT_EQ(std::string::npos, ReadLog().find("cut short")) << ReadLog();
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

// At a next-disk prompt the drive holds no backup data (nothing, a folder or a FIFO where the
// archive belongs), then the disk before: each is told with OK and CANCEL, and the restore
// still waits, so the right disks finish it.
TEST_F(SessionFloppyCoreTest, RestoreCanBeLeftWaitingThroughAnEmptyDriveAndAWrongDiskUntilTheRightDisksFinishIt) {
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(kSmallFloppy));
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
  ASSERT_NO_FATAL_FAILURE(SaveSessions({{0, 1, "Reel 4 Mix"}}));
  ASSERT_NO_FATAL_FAILURE(MarkSession(1));
  BackUpAcrossDisks();
  ASSERT_GT(DiskCount(), 2u);

  ASSERT_NO_FATAL_FAILURE(MarkSession(2));
  ASSERT_EQ(kDiskCopied, StartRestore(0)) << BoxText() << "\n" << ReadLog();
  const std::vector<std::string> told = {kNoBackupData, kOutOfSequence, kRestoreFailed, kDiskCopied};
  const struct {
    const char* drive;
    std::function<void()> put;
  } drives[] = {
      {"nothing", [&] { std::filesystem::remove(Archive()); }},
      {"a folder", [&] { std::filesystem::create_directory(Archive()); }},
      {"a FIFO",
       [&] {
         std::filesystem::remove(Archive());
         ASSERT_EQ(0, mkfifo(Archive().c_str(), 0600));
       }},
  };
  for (const auto& drive : drives) {
    SCOPED_TRACE(drive.drive);
    drive.put();
    ASSERT_EQ(kNoBackupData, PressFor(kOkColumn, told)) << ReadLog();
  }
  InsertDisk(0);
  ASSERT_EQ(kOutOfSequence, PressFor(kOkColumn, told)) << ReadLog();
  ASSERT_EQ(kRestoreComplete, InsertDisksFrom(1)) << BoxText() << "\n" << ReadLog();
  EXPECT_EQ(SlotFiles(0, 1), SlotFiles(0, 2));
  EXPECT_EQ("Reel 4 Mix", ListRow(OBJECT_SESSION_LIST, 1));
  EXPECT_TRUE(Dismiss());
  EXPECT_FALSE(std::filesystem::exists(SlotFolder(0, 2) + ".restoring"));
}

// CANCEL at the box that tells of no backup data ends the restore in the core: the slot is as
// it was, nothing is left beside it, and the slot backs up again.
TEST_F(SessionFloppyCoreTest, RestoreCanBeLeftWithCancelLeavingTheSlotAsItWasAndTheFloppyFree) {
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(kSmallFloppy));
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
  ASSERT_NO_FATAL_FAILURE(SaveSessions({{0, 1, "Reel 4 Mix"}, {0, 2, "Keep Me"}}));
  const auto kept = SlotFiles(0, 2);
  ASSERT_NO_FATAL_FAILURE(MarkSession(1));
  BackUpAcrossDisks();
  ASSERT_GT(DiskCount(), 1u);

  ASSERT_NO_FATAL_FAILURE(MarkSession(2));
  ASSERT_EQ(kDiskCopied, StartRestore(0)) << BoxText() << "\n" << ReadLog();
  std::filesystem::remove(Archive());
  ASSERT_EQ(kNoBackupData, PressFor(kOkColumn, {kNoBackupData, kRestoreFailed})) << ReadLog();
  ASSERT_EQ(kRestoreAborted, PressFor(kCancelColumn, {kRestoreAborted, kRestoreFailed})) << ReadLog();
  ASSERT_TRUE(Dismiss());
  EXPECT_EQ(kept, SlotFiles(0, 2));
  EXPECT_EQ("Keep Me", ListRow(OBJECT_SESSION_LIST, 1));
  EXPECT_FALSE(std::filesystem::exists(SlotFolder(0, 2) + ".restoring"));

  const u32 before = DiskCount();
  ASSERT_NO_FATAL_FAILURE(MarkSession(2));
  const u32 counted = BackUpAcrossDisks();
  EXPECT_EQ(DiskCount() - before, counted);
  EXPECT_EQ(kept, SlotFiles(0, 2));
}

// A restore with no disk in the drive (the drive's folder missing, as in a fresh root) is
// told "No Floppy in Drive!" with OK and CANCEL, as a backup and a format are;
// OK with the drive still empty tells it again and makes no disk; an empty disk put in has
// no backup data; the first disk of the backup then starts the restore, which finishes.
TEST_F(SessionFloppyCoreTest, ARestoreWithNoDiskIsToldNoFloppyInDriveAndGoesOnOnceADiskIsIn) {
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(kSmallFloppy));
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
  ASSERT_NO_FATAL_FAILURE(SaveSessions({{0, 1, "Reel 4 Mix"}}));
  ASSERT_NO_FATAL_FAILURE(MarkSession(1));
  BackUpAcrossDisks();
  ASSERT_GT(DiskCount(), 1u);
  std::filesystem::remove_all(Drive());

  ASSERT_NO_FATAL_FAILURE(MarkSession(2));
  ASSERT_EQ(kRestoreQuestion, FloppyItem(3));
  const std::vector<std::string> told = {kNoFloppy, kNoBackupData, kRestoreFailed, kDiskCopied};
  ASSERT_EQ(kNoFloppy, PressFor(kOkColumn, told)) << ReadLog();
  EXPECT_EQ("No Floppy in Drive!", Status());
  ASSERT_EQ(kNoFloppy, PressFor(kOkColumn, told)) << ReadLog();
  EXPECT_FALSE(std::filesystem::exists(Drive())) << "no restore makes a disk";

  ASSERT_TRUE(std::filesystem::create_directory(Drive()));
  ASSERT_EQ(kNoBackupData, PressFor(kOkColumn, told)) << ReadLog();
  InsertDisk(0);
  ASSERT_EQ(kDiskCopied, PressFor(kOkColumn, told)) << ReadLog();
  ASSERT_EQ(kRestoreComplete, InsertDisksFrom(1)) << BoxText() << "\n" << ReadLog();
  EXPECT_EQ(SlotFiles(0, 1), SlotFiles(0, 2));
  EXPECT_EQ("Reel 4 Mix", ListRow(OBJECT_SESSION_LIST, 1));
  EXPECT_TRUE(Dismiss());
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
}

// A write-protected disk waits: OK writes the disk in the drive again, CANCEL would give up.
TEST_F(SessionFloppyCoreTest, ABackupOnAWriteProtectedDiskTriesThatDiskAgainAtOk) {
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(OS_FLOPPY_BYTES));
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
  ASSERT_NO_FATAL_FAILURE(SaveSessions({{0, 1, "Reel 4 Mix"}}));
  ASSERT_NO_FATAL_FAILURE(MarkSession(1));
  OsSetMediaState('A', OsMediaState::WriteProtected);
  const std::vector<std::string> told = {kWriteProtected, kBackupComplete, kBackupFailed, kDiskFull};
  ASSERT_EQ(0u, FloppyItem(2).find("Backup will require 1 formatted floppy..."));
  ASSERT_EQ(kWriteProtected, PressFor(kOkColumn, told)) << ReadLog();
  ASSERT_EQ(kWriteProtected, PressFor(kOkColumn, told)) << "still protected: told again";
  OsSetMediaState('A', OsMediaState::Ready);
  ASSERT_EQ(kBackupComplete, PressFor(kOkColumn, told)) << ReadLog();
  ASSERT_TRUE(Dismiss());
  EXPECT_TRUE(std::filesystem::exists(Archive()));
}

// A disk that cannot take the archive's headers and a byte of the session ends the backup with
// one message, and the next backup is refused the same way.
TEST_F(SessionFloppyCoreTest, ADiskTooSmallForTheHeadersEndsTheBackupWithOneMessage) {
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(100));
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
  ASSERT_NO_FATAL_FAILURE(SaveSessions({{0, 1, "Reel 4 Mix"}}));
  ASSERT_NO_FATAL_FAILURE(MarkSession(1));
  const std::vector<std::string> told = {kNoRoom, kDiskFull, kBackupFailed, kBackupComplete};
  for (u32 attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_EQ(0u, FloppyItem(2).find("Backup will require 1 formatted floppy..."));
    ASSERT_EQ(kNoRoom, PressFor(kOkColumn, told)) << ReadLog();
    ASSERT_TRUE(Dismiss());
    EXPECT_EQ(attempt, BoxTextCount(kNoRoom));
    EXPECT_EQ(0u, BoxTextCount(kDiskFull));
  }
}

// The floppy busy with a format another user interface asked for: a backup from the library
// and a load from the Registers page are refused after the floppy's wait, and each page says
// so; once the format has ended, the floppy items work again.
TEST_F(SessionFloppyCoreTest, AFloppyRefusalIsToldOnTheLibraryAndTheRegistersPageWhichStayUsable) {
  ASSERT_NO_FATAL_FAILURE(UseFloppyOf(OS_FLOPPY_BYTES));
  ASSERT_NO_FATAL_FAILURE(StartCore());
  cSessionCommander commander(mCore);
  ASSERT_EQ(0, commander.SaveSessions({{0, 1, "Reel 4 Mix"}})) << ReadLog();
  // The format runs before the remote links, so no notice of it covers the pages.
  cHeldFormat format;
  ASSERT_EQ(0, commander.FormatFloppy());
  ASSERT_TRUE(format.WaitEntered());
  ASSERT_NO_FATAL_FAILURE(LinkUp());
  ASSERT_NO_FATAL_FAILURE(ShowLibrary());
  ASSERT_TRUE(Eventually([&] { return ListRow(OBJECT_SESSION_LIST, 0) == "Reel 4 Mix" && Settled(); }));
  ASSERT_NO_FATAL_FAILURE(MarkSession(1));

  ASSERT_EQ(0u, FloppyItem(2).find("Backup will require 1 formatted floppy..."));
  ASSERT_EQ(kBusy, PressFor(kOkColumn, {kBusy, kBackupFailed})) << ReadLog();
  EXPECT_EQ("Floppy is Busy!", Status());
  ASSERT_TRUE(Dismiss());

  constexpr u8 kRegisterFloppyItems = 4;
  ASSERT_NO_FATAL_FAILURE(ModeKey(KEY_REGISTER));
  ASSERT_TRUE(Eventually([&] { return Status() == "Register Mode"; })) << Status();
  ASSERT_TRUE(SoftKey(kOptionsColumn));
  ASSERT_TRUE(Eventually([&] { return Status() == "Register Options Enabled" && OptionsLabel() == "<<OPTIONS"; }))
      << Status() << " / " << OptionsLabel();
  ASSERT_EQ("WARNING: Operation Will Overwrite Floppy Register Banks!\nWould you like to continue?",
            OptionMenuItem(kFloppyColumn, kRegisterFloppyItems, 1));
  ASSERT_EQ(kBusy, PressFor(kOkColumn, {kBusy})) << ReadLog();
  ASSERT_TRUE(Dismiss());

  // The format ends and tells its result to the user interface that asked for it only; the
  // floppy takes the next job.
  format.Release();
  ASSERT_TRUE(commander.WaitFormatEnd()) << ReadLog();
  ASSERT_EQ("WARNING: Operation Will Overwrite all Data on Floppy!\nWould you like to continue?",
            OptionMenuItem(kFloppyColumn, kRegisterFloppyItems, 2));
  ASSERT_EQ("Floppy Write Complete.\nPress OK to continue",
            PressFor(kOkColumn, {"Floppy Write Complete.\nPress OK to continue", kBusy,
                                 "ERROR: Writing Floppy!\nPress OK to continue"}))
      << ReadLog();
  ASSERT_TRUE(Dismiss());
  EXPECT_EQ(0u, BoxTextCount("Floppy Format Complete.\nPress OK to continue")) << "another's format";
  EXPECT_EQ(0u, BoxTextCount("Formatting Floppy. Please wait..."));
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
}

}  // namespace
