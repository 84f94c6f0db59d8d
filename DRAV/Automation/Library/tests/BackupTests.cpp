// Backing sessions up to simulated floppies of limited size and restoring them.
#include "DRAV/Automation/Library/BackupArchive.h"
#include "DRAV/Automation/Library/cAutomationLibrary.h"
#include "DRAV/Automation/Library/tests/LibraryFixture.h"
#include "platform/enums/Errval.h"
#include "platform/os/DriveFacts.h"
#include "platform/os/Files.h"
#include "platform/os/Random.h"

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace {

class RecordedProgress final : public iFloppyProgress {
 public:
  void Progress(u32 percent) override { percents.push_back(percent); }
  std::vector<u32> percents;
};

class BackupTest : public LibraryFixture {
 protected:
  static constexpr u32 kBank = 1, kSession = 2;

  void SetUp() override {
    LibraryFixture::SetUp();
    OsSetRandomSource([] { return 0x5EED1234u; });
    mLibrary = std::make_unique<cAutomationLibrary>(mMachines, 0);
    mLibrary->MakeFolders("D:", "F:");
    ASSERT_EQ(mLibrary->LoadBanks(), 0);
    mJobs = mLibrary->GetFloppyJobs();
  }
  void TearDown() override {
    OsSetRandomSource(nullptr);
    OsSetMediaCapacity('A', 0);
    LibraryFixture::TearDown();
  }

  // A valid session whose machine files have the given sizes.
  void MakeSession(u32 bank, u32 session, std::vector<size_t> machineBytes) {
    mLibrary->WorkingConfig() = SampleConfig();
    ASSERT_EQ(mLibrary->SaveSessionRegisters(bank, session), 0);
    ASSERT_EQ(mLibrary->SaveSessionConfig(bank, session, nullptr, nullptr), 0);
    for (size_t i = 0; i < machineBytes.size(); ++i) {
      char name[48];
      std::snprintf(name, sizeof name, "/Prog_%02zu_%02zu.mvx", i / 4, i % 4);
      WriteBytes(SessionHost(bank, session) + name, Pattern(machineBytes[i], static_cast<u8>(i)));
    }
    ASSERT_EQ(mLibrary->MarkSessionValid(bank, session), 0);
  }
  std::map<std::string, std::vector<u8>> Contents(u32 bank, u32 session) {
    std::map<std::string, std::vector<u8>> files;
    for (const std::string& name : Names(SessionHost(bank, session)))
      files[name] = ReadBytes(SessionHost(bank, session) + "/" + name);
    return files;
  }
  std::vector<u8> DiskArchive() { return ReadBytes(Host("A/Back.arx")); }
  void InsertDisk(const std::vector<u8>& archive) {
    ASSERT_TRUE(OsFormatDrive('A'));
    WriteBytes(Host("A/Back.arx"), archive);
  }
  // Backs the slot up, taking each full disk out and putting an empty one in (the first
  // disk too).
  std::vector<std::vector<u8>> BackUp(u32 bank, u32 session) {
    std::vector<std::vector<u8>> disks;
    EXPECT_TRUE(OsFormatDrive('A'));
    ERRVAL result = mJobs->StartBackup(bank, session, mProgress);
    while (result == ERRVAL_NEXT_FLOPPY && disks.size() < 50) {
      disks.push_back(DiskArchive());
      EXPECT_TRUE(OsFormatDrive('A'));
      result = mJobs->ContinueBackup(true, mProgress);
    }
    EXPECT_EQ(result, 0);
    disks.push_back(DiskArchive());
    return disks;
  }
  // The waiting backup continued on empty disks until it ends; the disks it writes are
  // added to those given.
  ERRVAL FinishOnEmptyDisks(std::vector<std::vector<u8>>* disks) {
    ERRVAL result = ERRVAL_NEXT_FLOPPY;
    while (result == ERRVAL_NEXT_FLOPPY && disks->size() < 20) {
      EXPECT_TRUE(OsFormatDrive('A'));
      result = mJobs->ContinueBackup(true, mProgress);
      disks->push_back(DiskArchive());
    }
    return result;
  }
  // The slot's session of 3,000 machine bytes backed up onto disks of 3,000 bytes (two and
  // more); the drive takes any size again afterwards.
  std::vector<std::vector<u8>> SetOnSmallDisks() {
    MakeSession(kBank, kSession, {3000});
    OsSetMediaCapacity('A', 3000);
    std::vector<std::vector<u8>> disks = BackUp(kBank, kSession);
    OsSetMediaCapacity('A', 0);
    return disks;
  }
  ERRVAL Restore(u32 bank, u32 session, const std::vector<std::vector<u8>>& disks) {
    InsertDisk(disks[0]);
    ERRVAL result = mJobs->StartRestore(bank, session, mProgress);
    for (size_t disk = 1; disk < disks.size() && result == ERRVAL_NEXT_FLOPPY; ++disk) {
      InsertDisk(disks[disk]);
      result = mJobs->ContinueRestore(true, mProgress);
    }
    return result;
  }
  static BACKUP_ARCHIVE_HEADER HeaderOf(const std::vector<u8>& archive) {
    BACKUP_ARCHIVE_HEADER header{};
    std::memcpy(&header, archive.data(), sizeof header);
    return header;
  }
  // An archive of one disk holding the given files whole.
  static std::vector<u8> ArchiveOf(const std::vector<std::pair<std::string, std::vector<u8>>>& files) {
    u32 total = 0;
    for (const auto& file : files) total += static_cast<u32>(file.second.size());
    const BACKUP_ARCHIVE_HEADER header{BACKUP_ARCHIVE_MAGIC, 0, 77, 0, total};
    std::vector<u8> bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    for (const auto& [name, content] : files) {
      BACKUP_FILE_HEADER fileHeader{};
      std::memcpy(fileHeader.name, name.data(), std::min<size_t>(name.size(), sizeof fileHeader.name));
      fileHeader.bytes = static_cast<u32>(content.size());
      const u8* raw = reinterpret_cast<const u8*>(&fileHeader);
      bytes.insert(bytes.end(), raw, raw + sizeof fileHeader);
      bytes.insert(bytes.end(), content.begin(), content.end());
    }
    return bytes;
  }

  cProgramFileMachineSet mMachines;
  std::unique_ptr<cAutomationLibrary> mLibrary;
  iFloppySessionJobs* mJobs = nullptr;
  RecordedProgress mProgress;
};

TEST_F(BackupTest, ASessionOverTwoFloppiesRestoresByteForByteIntoAnEmptySlot) {
  MakeSession(kBank, kSession, {700000, 700000, 600000, 500000});
  OsSetMediaCapacity('A', 1400000);
  const std::vector<std::vector<u8>> disks = BackUp(kBank, kSession);
  ASSERT_EQ(disks.size(), 2u);
  EXPECT_EQ(HeaderOf(disks[0]).identifier, 0x5EED1234u);
  EXPECT_EQ(HeaderOf(disks[1]).identifier, 0x5EED1234u);
  EXPECT_EQ(HeaderOf(disks[0]).disk, 0u);
  EXPECT_EQ(HeaderOf(disks[1]).disk, 1u);
  EXPECT_EQ(mProgress.percents.back(), 100u);

  ASSERT_EQ(Restore(4, 7, disks), 0);
  EXPECT_EQ(Contents(4, 7), Contents(kBank, kSession));
  EXPECT_EQ(mLibrary->CheckSessionSlot(4, 7), 0);
  for (const auto& [name, bytes] : Contents(4, 7))
    EXPECT_TRUE(OsIsFileReadOnly(SessionHost(4, 7) + "/" + name)) << name << " is read-only as saved files are";
  EXPECT_EQ(mJobs->ContinueRestore(true, mProgress), ERRVAL_UNDEFINED) << "nothing waits after a whole restore";
  EXPECT_EQ(mLibrary->CheckSessionSlot(4, 7), 0);
}

TEST_F(BackupTest, EveryPlaceADiskCanEndAtRestoresByteForByte) {
  MakeSession(kBank, kSession, {3000, 100});
  // The archive header, Config.arx's file header and its 2044 bytes come first.
  const u32 afterConfig = 20 + 132 + 2044;
  const std::pair<const char*, u32> capacities[] = {
      {"at a file header", afterConfig},
      {"inside a file header", afterConfig + 50},
      {"inside a piece", afterConfig + 132 + 500},
      {"at a piece boundary", afterConfig + 132 + 1024},
  };
  for (const auto& [where, capacity] : capacities) {
    SCOPED_TRACE(where);
    OsSetMediaCapacity('A', capacity);
    const std::vector<std::vector<u8>> disks = BackUp(kBank, kSession);
    EXPECT_GT(disks.size(), 1u);
    // Read in a drive of the disks' size (each full disk judged whole) and of no set size.
    for (const u32 drive : {capacity, 0u}) {
      OsSetMediaCapacity('A', drive);
      EXPECT_EQ(Restore(5, 5, disks), 0) << "drive of " << drive << " bytes";
      EXPECT_EQ(Contents(5, 5), Contents(kBank, kSession));
    }
  }
}

TEST_F(BackupTest, DisksOfAnotherBackupOrOutOfTurnAreRefused) {
  const std::vector<std::vector<u8>> disks = SetOnSmallDisks();
  ASSERT_GE(disks.size(), 2u);
  InsertDisk(disks[1]);
  EXPECT_EQ(mJobs->StartRestore(6, 0, mProgress), ERRVAL_WRONG_FLOPPY);

  InsertDisk(disks[0]);
  ASSERT_EQ(mJobs->ContinueRestore(true, mProgress), ERRVAL_NEXT_FLOPPY) << "a continue retries the start";
  std::vector<u8> foreign = disks[1];
  foreign[8] ^= 0xFF;  // another backup's identifier
  InsertDisk(foreign);
  EXPECT_EQ(mJobs->ContinueRestore(true, mProgress), ERRVAL_WRONG_FLOPPY);
  InsertDisk(disks[0]);
  EXPECT_EQ(mJobs->ContinueRestore(true, mProgress), ERRVAL_WRONG_FLOPPY);
  InsertDisk(disks[1]);
  ERRVAL result = mJobs->ContinueRestore(true, mProgress);
  for (size_t disk = 2; disk < disks.size() && result == ERRVAL_NEXT_FLOPPY; ++disk) {
    InsertDisk(disks[disk]);
    result = mJobs->ContinueRestore(true, mProgress);
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Contents(6, 0), Contents(kBank, kSession));
}

TEST_F(BackupTest, ARestoreTakesOnlyTheSessionsOwnFiles) {
  const std::vector<u8> config = ConfigFile(SampleConfig());
  for (const char* name : {"..\\x", "Z:x", "sub\\Config.arx", "Evil.dll", "Prog_03_00.mvx", "../Config.arx"}) {
    SCOPED_TRACE(name);
    InsertDisk(ArchiveOf({{"Config.arx", config}, {name, {1, 2, 3}}}));
    EXPECT_EQ(mJobs->StartRestore(3, 3, mProgress), ERRVAL_FLOPPY_CORRUPTED);
    EXPECT_EQ(Names(SessionHost(3, 3)), std::vector<std::string>{"InvalidSession.txt"});
    EXPECT_EQ(Names(BankHost(3)).size(), 11u) << "Bank.inf and the ten session folders";
  }
  std::vector<u8> unterminated = ArchiveOf({{std::string(128, 'R'), {1}}});
  InsertDisk(unterminated);
  EXPECT_EQ(mJobs->StartRestore(3, 3, mProgress), ERRVAL_FLOPPY_CORRUPTED);
  std::vector<u8> oversized = ArchiveOf({{"Config.arx", config}});
  oversized[20 + 128] = 0xFF;  // more bytes than the backup holds
  InsertDisk(oversized);
  EXPECT_EQ(mJobs->StartRestore(3, 3, mProgress), ERRVAL_FLOPPY_CORRUPTED);
  EXPECT_EQ(mJobs->ContinueRestore(true, mProgress), ERRVAL_UNDEFINED) << "a damaged archive ends the restore";
  EXPECT_EQ(Names(SessionHost(3, 3)), std::vector<std::string>{"InvalidSession.txt"});
}

TEST_F(BackupTest, ARestoredSessionThatFailsItsTestIsRefusedAndTheSlotKeepsItsSession) {
  InsertDisk(ArchiveOf({{"Config.arx", ConfigFile(SampleConfig(), SESSION_CONFIG_MAGIC, 5)},
                        {"Registers.arx", Pattern(8, 1)}}));
  EXPECT_EQ(mJobs->StartRestore(2, 8, mProgress), ERRVAL_FILE_TRUNCATED);
  EXPECT_EQ(mLibrary->CheckSessionSlot(2, 8), ERRVAL_INVALID_SESSION);
  EXPECT_EQ(Names(SessionHost(2, 8)), std::vector<std::string>{"InvalidSession.txt"});

  MakeSession(2, 9, {500});
  const auto before = Contents(2, 9);
  EXPECT_EQ(mJobs->StartRestore(2, 9, mProgress), ERRVAL_FILE_TRUNCATED);
  EXPECT_EQ(mLibrary->CheckSessionSlot(2, 9), 0);
  EXPECT_EQ(Contents(2, 9), before);
  EXPECT_EQ(Names(BankHost(2)).size(), 11u) << "nothing is left beside the slots";
}

TEST_F(BackupTest, ContinuingWithNothingWaitingAndAbortingChangeNothing) {
  MakeSession(kBank, kSession, {3000});
  const auto before = Contents(kBank, kSession);
  EXPECT_EQ(mJobs->ContinueBackup(true, mProgress), ERRVAL_UNDEFINED);
  EXPECT_EQ(mJobs->ContinueRestore(true, mProgress), ERRVAL_UNDEFINED);
  EXPECT_EQ(mJobs->ContinueBackup(false, mProgress), ERRVAL_RESTORE_ABORTED);
  EXPECT_EQ(mJobs->ContinueRestore(false, mProgress), ERRVAL_RESTORE_ABORTED);
  EXPECT_EQ(Contents(kBank, kSession), before);

  // An aborted backup leaves the session alone; so does an aborted restore over it.
  OsSetMediaCapacity('A', 3000);
  ASSERT_TRUE(OsFormatDrive('A'));
  ASSERT_EQ(mJobs->StartBackup(kBank, kSession, mProgress), ERRVAL_NEXT_FLOPPY);
  const std::vector<u8> first = DiskArchive();
  EXPECT_EQ(mJobs->ContinueBackup(false, mProgress), ERRVAL_RESTORE_ABORTED);
  EXPECT_EQ(mJobs->ContinueBackup(true, mProgress), ERRVAL_UNDEFINED);
  EXPECT_EQ(Contents(kBank, kSession), before);
  OsSetMediaCapacity('A', 0);
  MakeSession(7, 1, {200, 300});
  const auto target = Contents(7, 1);
  InsertDisk(first);
  ASSERT_EQ(mJobs->StartRestore(7, 1, mProgress), ERRVAL_NEXT_FLOPPY);
  EXPECT_EQ(mLibrary->CheckSessionSlot(7, 1), 0) << "the slot lists its session while the restore waits";
  EXPECT_EQ(mJobs->ContinueRestore(false, mProgress), ERRVAL_RESTORE_ABORTED);
  EXPECT_EQ(Contents(7, 1), target);
  EXPECT_EQ(mLibrary->CheckSessionSlot(7, 1), 0);
  EXPECT_EQ(Names(BankHost(7)).size(), 11u) << "nothing is left beside the slots";
  EXPECT_NE(ReadLog().find("Aborted session restore from floppy"), std::string::npos);
}

TEST_F(BackupTest, TheSlotOfAWaitingBackupRefusesSavesAndDeletes) {
  MakeSession(kBank, kSession, {3000});
  const auto before = Contents(kBank, kSession);
  OsSetMediaCapacity('A', 3000);
  ASSERT_TRUE(OsFormatDrive('A'));
  ASSERT_EQ(mJobs->StartBackup(kBank, kSession, mProgress), ERRVAL_NEXT_FLOPPY);
  std::vector<std::vector<u8>> disks{DiskArchive()};
  EXPECT_EQ(mLibrary->SaveSessionRegisters(kBank, kSession), ERRVAL_FILESYSTEM);
  EXPECT_EQ(mLibrary->SaveSessionConfig(kBank, kSession, "x", "y"), ERRVAL_FILESYSTEM);
  EXPECT_EQ(mLibrary->MarkSessionValid(kBank, kSession), ERRVAL_FILESYSTEM);
  EXPECT_EQ(mLibrary->DeleteSession(kBank, kSession), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(mLibrary->ClearAutomationBank(kBank), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(mLibrary->SaveSessionRegisters(kBank, kSession + 1), 0) << "other slots are free";
  EXPECT_EQ(mJobs->StartRestore(0, 0, mProgress), ERRVAL_FILESYSTEM) << "one job at a time";
  ERRVAL result = ERRVAL_NEXT_FLOPPY;
  while (result == ERRVAL_NEXT_FLOPPY) {
    ASSERT_TRUE(OsFormatDrive('A'));
    result = mJobs->ContinueBackup(true, mProgress);
    disks.push_back(DiskArchive());
  }
  ASSERT_EQ(result, 0);
  EXPECT_EQ(mLibrary->DeleteSession(kBank, kSession + 1), 0);
  OsSetMediaCapacity('A', 0);
  ASSERT_EQ(Restore(8, 8, disks), 0);
  EXPECT_EQ(Contents(8, 8), before);
}

// A restore started with no disk in the drive (the drive's folder missing, as in a fresh
// root, or the drive reporting none) is told so, as a backup and a format are,
// and waits: a continue with the drive still empty is told again and makes no disk, one
// after the disk is put in restores it. A disk that is in but holds no archive has no
// backup data, and waits the same way.
TEST_F(BackupTest, ARestoreWithNoDiskIsToldNoFloppyAndGoesOnOnceADiskIsIn) {
  MakeSession(kBank, kSession, {100});
  const std::vector<std::vector<u8>> disks = BackUp(kBank, kSession);
  const struct {
    const char* drive;
    std::function<void()> empty;
    std::function<void()> putIn;
    ERRVAL told;
  } drives[] = {
      {"the drive's folder missing", [&] { std::filesystem::remove_all(Host("A")); },
       [&] { std::filesystem::create_directory(Host("A")); }, ERRVAL_NO_FLOPPY},
      {"the drive's folder missing, the drive write-protected",
       [&] {
         std::filesystem::remove_all(Host("A"));
         OsSetMediaState('A', OsMediaState::WriteProtected);
       },
       [&] { std::filesystem::create_directory(Host("A")); }, ERRVAL_NO_FLOPPY},
      {"the drive reporting no disk", [] { OsSetMediaState('A', OsMediaState::Empty); },
       [] { OsSetMediaState('A', OsMediaState::Ready); }, ERRVAL_NO_FLOPPY},
      {"a disk without an archive", [&] { ASSERT_TRUE(OsFormatDrive('A')); }, [] {}, ERRVAL_FILE_FORMAT},
  };
  u32 slot = 0;
  for (const auto& drive : drives) {
    SCOPED_TRACE(drive.drive);
    ++slot;
    drive.empty();
    const bool folder = Exists(Host("A"));
    EXPECT_EQ(mJobs->StartRestore(9, slot, mProgress), drive.told);
    EXPECT_EQ(mJobs->ContinueRestore(true, mProgress), drive.told) << "told again while nothing changed";
    EXPECT_EQ(Exists(Host("A")), folder) << "no restore makes a disk";
    drive.putIn();
    OsSetMediaState('A', OsMediaState::Ready);
    InsertDisk(disks[0]);
    EXPECT_EQ(mJobs->ContinueRestore(true, mProgress), 0) << ReadLog();
    EXPECT_EQ(Contents(9, slot), Contents(kBank, kSession));
  }
}

// A disk write-protected or missing: the backup waits, a continue writes that disk again
// (told again while the drive is no better), and the set restores whole.
TEST_F(BackupTest, ABackupWaitsForADiskProtectedOrMissingAndWritesItAgain) {
  MakeSession(kBank, kSession, {3000, 100});
  OsSetMediaCapacity('A', 3000);
  ASSERT_TRUE(OsFormatDrive('A'));
  OsSetMediaState('A', OsMediaState::WriteProtected);
  ASSERT_EQ(mJobs->StartBackup(kBank, kSession, mProgress), ERRVAL_FLOPPY_WRITE_PROTECTED);
  EXPECT_EQ(mLibrary->DeleteSession(kBank, kSession), ERRVAL_OUT_OF_RANGE) << "the backup waits";
  EXPECT_EQ(mJobs->ContinueBackup(true, mProgress), ERRVAL_FLOPPY_WRITE_PROTECTED) << "told again";
  OsSetMediaState('A', OsMediaState::Ready);
  ASSERT_EQ(mJobs->ContinueBackup(true, mProgress), ERRVAL_NEXT_FLOPPY);
  std::vector<std::vector<u8>> disks{DiskArchive()};
  OsSetMediaState('A', OsMediaState::Empty);
  ASSERT_EQ(mJobs->ContinueBackup(true, mProgress), ERRVAL_NO_FLOPPY);
  OsSetMediaState('A', OsMediaState::Ready);
  ASSERT_EQ(FinishOnEmptyDisks(&disks), 0);
  EXPECT_EQ(HeaderOf(disks[0]).disk, 0u);
  EXPECT_EQ(HeaderOf(disks[1]).disk, 1u);
  OsSetMediaCapacity('A', 0);
  ASSERT_EQ(Restore(5, 6, disks), 0);
  EXPECT_EQ(Contents(5, 6), Contents(kBank, kSession));
}

// A disk that cannot take the archive header, a file header and a byte of the session even
// when empty ends the backup once with 48; nothing waits afterwards.
TEST_F(BackupTest, ADiskTooSmallForTheHeadersEndsTheBackup) {
  MakeSession(kBank, kSession, {3000});
  const struct {
    const char* what;
    u32 capacity;
  } disks[] = {
      {"100 bytes", 100},
      {"the headers without a byte", 20 + 132},
  };
  for (const auto& disk : disks) {
    SCOPED_TRACE(disk.what);
    OsSetMediaCapacity('A', 0);
    ASSERT_TRUE(OsFormatDrive('A'));
    OsSetMediaCapacity('A', disk.capacity);
    EXPECT_EQ(mJobs->StartBackup(kBank, kSession, mProgress), ERRVAL_FLOPPY_FULL);
    EXPECT_EQ(mJobs->ContinueBackup(true, mProgress), ERRVAL_UNDEFINED) << "the backup has ended";
  }
  EXPECT_NE(ReadLog().find("has no room for the backup's headers"), std::string::npos);
}

// A disk too full of other files to take anything (the first one, or one given at a
// next-disk prompt) is asked for again: it keeps its files and no archive, the backup waits
// with the same disk number, and empty disks finish it; the set restores whole.
TEST_F(BackupTest, AUsedDiskTooFullForTheBackupAsksForAnotherDisk) {
  MakeSession(kBank, kSession, {3000, 100});
  constexpr u32 kDisk = 3000;
  const auto putUsedDisk = [&] {
    OsSetMediaCapacity('A', 0);
    ASSERT_TRUE(OsFormatDrive('A'));
    WriteBytes(Host("A/Other.dat"), std::vector<u8>(kDisk - 100, 7));
    OsSetMediaCapacity('A', kDisk);
  };
  ASSERT_NO_FATAL_FAILURE(putUsedDisk());
  ASSERT_EQ(mJobs->StartBackup(kBank, kSession, mProgress), ERRVAL_NEXT_FLOPPY);
  EXPECT_FALSE(std::filesystem::exists(Host("A/Back.arx")));
  EXPECT_EQ(ReadBytes(Host("A/Other.dat")).size(), kDisk - 100u);
  ASSERT_TRUE(OsFormatDrive('A'));
  ASSERT_EQ(mJobs->ContinueBackup(true, mProgress), ERRVAL_NEXT_FLOPPY);
  std::vector<std::vector<u8>> disks{DiskArchive()};
  ASSERT_NO_FATAL_FAILURE(putUsedDisk());
  ASSERT_EQ(mJobs->ContinueBackup(true, mProgress), ERRVAL_NEXT_FLOPPY) << "a used disk at a next-disk prompt";
  EXPECT_EQ(mLibrary->DeleteSession(kBank, kSession), ERRVAL_OUT_OF_RANGE) << "the backup waits";
  ASSERT_EQ(FinishOnEmptyDisks(&disks), 0);
  for (u32 disk = 0; disk < disks.size(); ++disk) EXPECT_EQ(HeaderOf(disks[disk]).disk, disk);
  EXPECT_NE(ReadLog().find("too full of other files"), std::string::npos);
  OsSetMediaCapacity('A', 0);
  ASSERT_EQ(Restore(5, 6, disks), 0);
  EXPECT_EQ(Contents(5, 6), Contents(kBank, kSession));
}

// At a next-disk prompt a disk this backup wrote before (left in, or put back) is refused
// with the prompt again and keeps its bytes; a disk of an older backup is written over; the
// set restores whole.
TEST_F(BackupTest, AnEarlierDiskOfThisBackupIsRefusedAndKept) {
  MakeSession(kBank, kSession, {3000, 3000});
  OsSetMediaCapacity('A', 3000);
  ASSERT_TRUE(OsFormatDrive('A'));
  ASSERT_EQ(mJobs->StartBackup(kBank, kSession, mProgress), ERRVAL_NEXT_FLOPPY);
  std::vector<std::vector<u8>> disks{DiskArchive()};
  ASSERT_EQ(mJobs->ContinueBackup(true, mProgress), ERRVAL_NEXT_FLOPPY) << "disk 0 left in";
  EXPECT_EQ(DiskArchive(), disks[0]);
  ASSERT_TRUE(OsFormatDrive('A'));
  ASSERT_EQ(mJobs->ContinueBackup(true, mProgress), ERRVAL_NEXT_FLOPPY);
  disks.push_back(DiskArchive());
  ASSERT_EQ(HeaderOf(disks[1]).disk, 1u);
  for (const size_t earlier : {0u, 1u}) {
    SCOPED_TRACE(earlier);
    InsertDisk(disks[earlier]);
    ASSERT_EQ(mJobs->ContinueBackup(true, mProgress), ERRVAL_NEXT_FLOPPY);
    EXPECT_EQ(DiskArchive(), disks[earlier]);
  }
  std::vector<u8> older = disks[0];
  older[8] ^= 0xFF;  // another backup's identifier
  InsertDisk(older);
  const ERRVAL third = mJobs->ContinueBackup(true, mProgress);
  ASSERT_TRUE(third == 0 || third == ERRVAL_NEXT_FLOPPY) << third;
  disks.push_back(DiskArchive());
  EXPECT_EQ(HeaderOf(disks[2]).disk, 2u) << "a disk of an older backup is written over";
  EXPECT_EQ(HeaderOf(disks[2]).identifier, HeaderOf(disks[0]).identifier);
  if (third == ERRVAL_NEXT_FLOPPY) {
    ASSERT_EQ(FinishOnEmptyDisks(&disks), 0);
  }
  OsSetMediaCapacity('A', 0);
  ASSERT_EQ(Restore(5, 6, disks), 0);
  EXPECT_EQ(Contents(5, 6), Contents(kBank, kSession));
}

// The drive's folder taken away at a next-disk prompt is a missing disk: the backup waits,
// and the disk put back is written.
TEST_F(BackupTest, ADriveFolderTakenAwayAtANextDiskPromptIsAMissingDisk) {
  MakeSession(kBank, kSession, {3000, 100});
  OsSetMediaCapacity('A', 3000);
  ASSERT_TRUE(OsFormatDrive('A'));
  ASSERT_EQ(mJobs->StartBackup(kBank, kSession, mProgress), ERRVAL_NEXT_FLOPPY);
  std::vector<std::vector<u8>> disks{DiskArchive()};
  std::filesystem::remove_all(Host("A"));
  ASSERT_EQ(mJobs->ContinueBackup(true, mProgress), ERRVAL_NO_FLOPPY);
  std::filesystem::create_directories(Host("A"));
  ASSERT_EQ(FinishOnEmptyDisks(&disks), 0);
  OsSetMediaCapacity('A', 0);
  ASSERT_EQ(Restore(5, 6, disks), 0);
  EXPECT_EQ(Contents(5, 6), Contents(kBank, kSession));
}

// At a next-disk prompt a drive without backup data (no archive, a folder or a FIFO in its
// place, a file too short or of another kind), an empty drive and a disk out of turn leave
// the restore waiting with the slot as it was; a disk whose backup was cut short ends it.
TEST_F(BackupTest, RestoreCanBeLeftWaitingOrEndedAtANextDiskPrompt) {
  const std::vector<std::vector<u8>> disks = SetOnSmallDisks();
  ASSERT_GE(disks.size(), 2u);
  MakeSession(7, 1, {200});
  const auto target = Contents(7, 1);
  InsertDisk(disks[0]);
  ASSERT_EQ(mJobs->StartRestore(7, 1, mProgress), ERRVAL_NEXT_FLOPPY);
  const struct {
    const char* drive;
    std::function<void()> put;
    ERRVAL told;
  } drives[] = {
      {"no archive", [&] { ASSERT_TRUE(OsFormatDrive('A')); }, ERRVAL_FILE_FORMAT},
      {"a folder", [&] { ASSERT_TRUE(std::filesystem::create_directory(Host("A/Back.arx"))); }, ERRVAL_FILE_FORMAT},
      {"a FIFO",
       [&] {
         ASSERT_TRUE(OsFormatDrive('A'));
         ASSERT_EQ(mkfifo(Host("A/Back.arx").c_str(), 0600), 0);
       },
       ERRVAL_FILE_FORMAT},
      {"a short file", [&] { InsertDisk({1, 2, 3}); }, ERRVAL_FILE_FORMAT},
      {"another file", [&] { InsertDisk(std::vector<u8>(64, 9)); }, ERRVAL_FILE_FORMAT},
      {"an empty drive", [&] { OsSetMediaState('A', OsMediaState::Empty); }, ERRVAL_NO_FLOPPY},
      {"the disk before",
       [&] {
         OsSetMediaState('A', OsMediaState::Ready);
         InsertDisk(disks[0]);
       },
       ERRVAL_WRONG_FLOPPY},
  };
  for (const auto& drive : drives) {
    SCOPED_TRACE(drive.drive);
    drive.put();
    EXPECT_EQ(mJobs->ContinueRestore(true, mProgress), drive.told);
    EXPECT_EQ(mLibrary->DeleteSession(7, 1), ERRVAL_OUT_OF_RANGE) << "the restore still waits";
    EXPECT_EQ(Contents(7, 1), target);
  }
  std::vector<u8> cut = disks[1];
  std::memcpy(cut.data() + offsetof(BACKUP_ARCHIVE_HEADER, zero), &BACKUP_DISK_UNFINISHED, sizeof(u32));
  InsertDisk(cut);
  EXPECT_EQ(mJobs->ContinueRestore(true, mProgress), ERRVAL_FILE_TRUNCATED);
  EXPECT_EQ(mJobs->ContinueRestore(true, mProgress), ERRVAL_UNDEFINED) << "the restore has ended";
  EXPECT_EQ(Contents(7, 1), target);
  EXPECT_EQ(mLibrary->CheckSessionSlot(7, 1), 0);
  EXPECT_EQ(Names(BankHost(7)).size(), 11u) << "nothing is left beside the slots";
  ASSERT_EQ(Restore(7, 1, disks), 0);
  EXPECT_EQ(Contents(7, 1), Contents(kBank, kSession));
}

// A disk of three cut short after the backup (a bad floppy: its archive lost its end) asks
// for the next disk as a disk that ended full does: its room proves nothing. The next disk,
// which does not go on with the file the cut disk left unfinished, or not with the bytes it
// left of it, ends the restore with damage (28). The last disk cut short leaves the set short
// of the session: the restore asks for a further disk, refuses the disks of the set, and
// never completes. A later disk whose header gives another session size is damage at that
// disk. The slot keeps its session throughout, and the whole set restores afterwards.
TEST_F(BackupTest, ALaterDiskDamagedEndsTheRestoreAndTheSlotKeepsItsSession) {
  MakeSession(kBank, kSession, {3000, 3000});
  constexpr u32 kDisk = 3000;
  OsSetMediaCapacity('A', kDisk);
  const std::vector<std::vector<u8>> disks = BackUp(kBank, kSession);
  ASSERT_EQ(disks.size(), 3u);
  MakeSession(7, 1, {200});
  const auto target = Contents(7, 1);
  const auto cutTo = [](size_t length) { return [length](std::vector<u8>* disk) { disk->resize(length); }; };
  const auto otherSize = [](std::vector<u8>* disk) { (*disk)[offsetof(BACKUP_ARCHIVE_HEADER, total)] ^= 1; };
  constexpr ERRVAL kNext = ERRVAL_NEXT_FLOPPY, kDamaged = ERRVAL_FLOPPY_CORRUPTED;
  const struct {
    const char* what;
    size_t disk;
    std::function<void(std::vector<u8>*)> damage;
    std::vector<ERRVAL> told;
  } cases[] = {
      {"the second disk cut inside a piece", 1, cutTo(1500), {kNext, kNext, kDamaged}},
      {"the second disk cut inside its first file header", 1, cutTo(100), {kNext, kNext, kDamaged}},
      {"the second disk cut after its archive header", 1, cutTo(20), {kNext, kNext, kDamaged}},
      {"the second disk a byte short", 1, cutTo(kDisk - 1), {kNext, kNext, kDamaged}},
      {"the second disk cut inside the file the last one goes on with", 1, cutTo(2800), {kNext, kNext, kDamaged}},
      {"the last disk cut inside a piece", 2, cutTo(1500), {kNext, kNext, kNext}},
      {"the last disk's header giving another session size", 2, otherSize, {kNext, kNext, kDamaged}},
  };
  // Read in a drive of the disks' size and in one of no set size alike.
  for (const u32 drive : {kDisk, 0u}) {
    OsSetMediaCapacity('A', drive);
    for (const auto& one : cases) {
      SCOPED_TRACE(std::string(one.what) + ", a drive of " + std::to_string(drive) + " bytes");
      std::vector<std::vector<u8>> set = disks;
      one.damage(&set[one.disk]);
      InsertDisk(set[0]);
      std::vector<ERRVAL> told{mJobs->StartRestore(7, 1, mProgress)};
      for (size_t disk = 1; disk < set.size() && told.back() == kNext; ++disk) {
        InsertDisk(set[disk]);
        told.push_back(mJobs->ContinueRestore(true, mProgress));
      }
      EXPECT_EQ(told, one.told);
      if (told.back() == kNext) {
        // After the last disk: every disk of the set is out of turn, and the slot waits.
        for (const std::vector<u8>& again : set) {
          InsertDisk(again);
          EXPECT_EQ(mJobs->ContinueRestore(true, mProgress), ERRVAL_WRONG_FLOPPY);
        }
        EXPECT_EQ(mLibrary->DeleteSession(7, 1), ERRVAL_OUT_OF_RANGE) << "the restore still waits";
        EXPECT_EQ(mJobs->ContinueRestore(false, mProgress), ERRVAL_RESTORE_ABORTED);
      } else {
        EXPECT_EQ(mJobs->ContinueRestore(true, mProgress), ERRVAL_UNDEFINED) << "the restore has ended";
      }
      EXPECT_EQ(Contents(7, 1), target);
      EXPECT_EQ(mLibrary->CheckSessionSlot(7, 1), 0);
      EXPECT_EQ(Names(BankHost(7)).size(), 11u) << "nothing is left beside the slots";
      mJobs->ContinueRestore(false, mProgress);  // should a case fail, the next starts afresh
    }
  }
  const std::string log = ReadLog();
  EXPECT_NE(log.find("disk 2 was cut short"), std::string::npos) << "disks counted from 1";
  EXPECT_NE(log.find("Disk 3 of the backup gives the session"), std::string::npos);
  EXPECT_EQ(log.find("Disk 0"), std::string::npos);
  ASSERT_EQ(Restore(7, 1, disks), 0);
  EXPECT_EQ(Contents(7, 1), Contents(kBank, kSession));
}

// A set written in a drive of 8,000 bytes whose first disk already held other files (the
// floppy banks of a store to floppy and a note) restores byte for byte when those files
// changed since (the banks stored again with one bank emptied), when one was taken off,
// and in a larger drive: what a disk's archive holds, never its free room, tells a disk.
TEST_F(BackupTest, AGoodSetNeverDamagedByTheDisksOtherFilesOrTheDrivesSizeRestoresByteForByte) {
  MakeSession(kBank, kSession, {3000, 3000, 3000, 3000});
  constexpr u32 kDisk = 8000;
  using DISK = std::map<std::string, std::vector<u8>>;  // a disk's files by their path on it
  const DISK banks = {{"000.bnk/Bank.inf", Pattern(124, 1)}, {"000.bnk/000.pre", Pattern(1352, 2)},
                      {"001.bnk/Bank.inf", Pattern(124, 3)}, {"001.bnk/000.pre", Pattern(1352, 4)},
                      {"Notes.txt", Pattern(500, 5)}};
  const auto putIn = [&](const DISK& disk) {
    ASSERT_TRUE(OsFormatDrive('A'));
    for (const auto& [path, bytes] : disk) {
      std::filesystem::create_directories(std::filesystem::path(Host("A/" + path)).parent_path());
      WriteBytes(Host("A/" + path), bytes);
    }
  };
  const auto takeOut = [&] {
    DISK disk;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Host("A"))) {
      if (entry.is_regular_file())
        disk[std::filesystem::relative(entry.path(), Host("A")).string()] = ReadBytes(entry.path().string());
    }
    return disk;
  };
  // The backup: the first disk holds the banks, every further one is empty.
  OsSetMediaCapacity('A', kDisk);
  putIn(banks);
  std::vector<DISK> set;
  ERRVAL result = mJobs->StartBackup(kBank, kSession, mProgress);
  while (result == ERRVAL_NEXT_FLOPPY && set.size() < 10) {
    set.push_back(takeOut());
    putIn({});
    result = mJobs->ContinueBackup(true, mProgress);
  }
  ASSERT_EQ(result, 0);
  set.push_back(takeOut());
  ASSERT_EQ(set.size(), 3u);
  ASSERT_TRUE(set[0].count("Notes.txt"));

  const struct {
    const char* what;
    std::function<void(DISK*)> change;
    u32 drive;
  } cases[] = {
      {"the banks stored again with a bank emptied",
       [](DISK* disk) {
         disk->erase("001.bnk/000.pre");
         (*disk)["001.bnk/Bank.inf"] = Pattern(124, 6);
       },
       kDisk},
      {"a file taken off the disk", [](DISK* disk) { disk->erase("Notes.txt"); }, kDisk},
      {"a larger drive at the restore", [](DISK*) {}, OS_FLOPPY_BYTES},
  };
  u32 slot = 0;
  for (const auto& one : cases) {
    SCOPED_TRACE(one.what);
    std::vector<DISK> disks = set;
    one.change(&disks[0]);
    OsSetMediaCapacity('A', one.drive);
    putIn(disks[0]);
    std::vector<ERRVAL> told{mJobs->StartRestore(6, ++slot, mProgress)};
    for (size_t disk = 1; disk < disks.size() && told.back() == ERRVAL_NEXT_FLOPPY; ++disk) {
      putIn(disks[disk]);
      told.push_back(mJobs->ContinueRestore(true, mProgress));
    }
    EXPECT_EQ(told, (std::vector<ERRVAL>{ERRVAL_NEXT_FLOPPY, ERRVAL_NEXT_FLOPPY, 0})) << ReadLog();
    EXPECT_EQ(Contents(6, slot), Contents(kBank, kSession));
    EXPECT_EQ(mLibrary->CheckSessionSlot(6, slot), 0);
  }
}

// Takes the disk out at the step's given progress report (each follows a piece written to
// or read from the archive): the step's next write, read or flush of the archive finds it gone.
class TakeOutAtReport final : public iFloppyProgress {
 public:
  TakeOutAtReport(size_t report, std::function<void()> takeOut) : mReport(report), mTakeOut(std::move(takeOut)) {}
  void Progress(u32) override {
    if (++mReports == mReport) mTakeOut();
  }
  bool TookOut() const { return mReports >= mReport; }

 private:
  const size_t mReport;
  std::function<void()> mTakeOut;
  size_t mReports = 0;
};

// The ways a disk leaves the drive under an open archive, and how it is put back.
struct DISK_TAKEN_OUT {
  const char* how;
  std::function<void()> takeOut;
  std::function<void()> putBack;
};

std::vector<DISK_TAKEN_OUT> WaysOutOfTheDrive(const std::string& drive) {
  return {
      {"the archive removed", [drive] { std::filesystem::remove(drive + "/Back.arx"); }, [] {}},
      {"the drive's folder removed", [drive] { std::filesystem::remove_all(drive); },
       [drive] { std::filesystem::create_directories(drive); }},
      {"the drive reported empty", [] { OsSetMediaState('A', OsMediaState::Empty); },
       [] { OsSetMediaState('A', OsMediaState::Ready); }},
  };
}

// A disk taken out while the backup writes it, mid-file or after the disk's last piece
// (before it is finished), keeps the backup waiting for that same disk (26, never
// complete); OK on the disk put back writes it again from its start, so the set is the one
// an undisturbed backup writes and it restores byte for byte.
TEST_F(BackupTest, ABackupDiskTakenOutMidFileIsWrittenAgainFromItsStart) {
  MakeSession(kBank, kSession, {3000, 100});
  OsSetMediaCapacity('A', 3000);
  // The undisturbed set, with the progress reports of each disk's step.
  std::vector<std::vector<u8>> whole;
  std::vector<size_t> reports;
  ERRVAL result = ERRVAL_NEXT_FLOPPY;
  while (result == ERRVAL_NEXT_FLOPPY && whole.size() < 20) {
    RecordedProgress step;
    ASSERT_TRUE(OsFormatDrive('A'));
    result = whole.empty() ? mJobs->StartBackup(kBank, kSession, step) : mJobs->ContinueBackup(true, step);
    whole.push_back(DiskArchive());
    reports.push_back(step.percents.size());
  }
  ASSERT_EQ(result, 0);
  ASSERT_EQ(whole.size(), 2u) << "disk 0 fills up, disk 1 ends the backup";

  for (const DISK_TAKEN_OUT& way : WaysOutOfTheDrive(Host("A"))) {
    for (size_t disk : {size_t{0}, size_t{1}}) {
      for (size_t report : {size_t{1}, reports[disk]}) {
        SCOPED_TRACE(std::string(way.how) + ", disk " + std::to_string(disk) + ", at report " +
                     std::to_string(report));
        std::vector<std::vector<u8>> disks;
        result = ERRVAL_NEXT_FLOPPY;
        for (size_t before = 0; before < disk; ++before) {
          ASSERT_TRUE(OsFormatDrive('A'));
          result = before == 0 ? mJobs->StartBackup(kBank, kSession, mProgress)
                               : mJobs->ContinueBackup(true, mProgress);
          ASSERT_EQ(result, ERRVAL_NEXT_FLOPPY);
          disks.push_back(DiskArchive());
        }
        ASSERT_TRUE(OsFormatDrive('A'));
        TakeOutAtReport takeOut(report, way.takeOut);
        result = disk == 0 ? mJobs->StartBackup(kBank, kSession, takeOut) : mJobs->ContinueBackup(true, takeOut);
        ASSERT_TRUE(takeOut.TookOut());
        EXPECT_EQ(result, ERRVAL_NO_FLOPPY);
        EXPECT_EQ(mLibrary->DeleteSession(kBank, kSession), ERRVAL_OUT_OF_RANGE) << "the backup waits";
        way.putBack();
        EXPECT_EQ(FinishOnEmptyDisks(&disks), 0);
        EXPECT_EQ(disks, whole);
      }
    }
  }
  EXPECT_NE(ReadLog().find("waits to be written again"), std::string::npos);
  OsSetMediaCapacity('A', 0);
  ASSERT_EQ(Restore(5, 6, whole), 0);
  EXPECT_EQ(Contents(5, 6), Contents(kBank, kSession));
}

// A disk taken out while the restore reads it ends the restore with a failed read (54): the
// slot keeps its session, nothing waits and nothing is left beside the slot; the set read
// undisturbed afterwards restores whole.
TEST_F(BackupTest, ARestoreDiskTakenOutMidFileEndsTheRestoreAndTheSlotKeepsItsSession) {
  const std::vector<std::vector<u8>> disks = SetOnSmallDisks();
  ASSERT_GE(disks.size(), 2u);
  MakeSession(7, 1, {200});
  const auto target = Contents(7, 1);
  for (const DISK_TAKEN_OUT& way : WaysOutOfTheDrive(Host("A"))) {
    for (size_t disk : {size_t{0}, size_t{1}}) {
      SCOPED_TRACE(std::string(way.how) + ", disk " + std::to_string(disk));
      InsertDisk(disks[0]);
      TakeOutAtReport takeOut(1, way.takeOut);
      ERRVAL result = ERRVAL_UNDEFINED;
      if (disk == 0) {
        result = mJobs->StartRestore(7, 1, takeOut);
      } else {
        ASSERT_EQ(mJobs->StartRestore(7, 1, mProgress), ERRVAL_NEXT_FLOPPY);
        InsertDisk(disks[1]);
        result = mJobs->ContinueRestore(true, takeOut);
      }
      ASSERT_TRUE(takeOut.TookOut());
      EXPECT_EQ(result, ERRVAL_FILE_READ);
      EXPECT_EQ(mJobs->ContinueRestore(true, mProgress), ERRVAL_UNDEFINED) << "the restore has ended";
      EXPECT_EQ(Contents(7, 1), target);
      EXPECT_EQ(mLibrary->CheckSessionSlot(7, 1), 0);
      EXPECT_EQ(Names(BankHost(7)).size(), 11u) << "nothing is left beside the slots";
      way.putBack();
    }
  }
  EXPECT_NE(ReadLog().find("The disk was taken out while"), std::string::npos);
  ASSERT_EQ(Restore(7, 1, disks), 0);
  EXPECT_EQ(Contents(7, 1), Contents(kBank, kSession));
}

// A drive of no set size is counted 1,400,000 bytes a disk.
TEST_F(BackupTest, TheEstimateCountsDisksOfOnePointFourMillionBytesOnADriveOfNoSetSize) {
  MakeSession(kBank, kSession, {});
  u32 base = 0, disks = 0;
  ASSERT_EQ(mLibrary->EstimateAutomationBackupSize(kBank, kSession, &base, &disks), 0);
  WriteBytes(SessionHost(kBank, kSession) + "/Prog_00_00.mvx", std::vector<u8>(3000000 - base));
  u32 bytes = 0;
  ASSERT_EQ(mLibrary->EstimateAutomationBackupSize(kBank, kSession, &bytes, &disks), 0);
  EXPECT_EQ(bytes, 3000000u);
  EXPECT_EQ(disks, 3u);
  EXPECT_EQ(mLibrary->EstimateAutomationBackupSize(10, 0, &bytes, &disks), ERRVAL_NOT_FOUND);
  EXPECT_EQ(bytes, 0u);
  EXPECT_EQ(mLibrary->EstimateAutomationBackupSize(0, 0, &bytes, &disks), ERRVAL_NOT_FOUND);
  EXPECT_EQ(disks, 0u);
}

// The disks the question counts are the formatted disks the backup takes, headers included,
// counted from the drive's size alone: what the disk in the drive holds is not read.
TEST_F(BackupTest, TheEstimateCountsTheDisksTheBackupTakes) {
  // The archive header, Config.arx's file header and its 2044 bytes come first.
  constexpr u32 kAfterConfig = 20 + 132 + 2044;
  const struct {
    const char* what;
    u32 capacity;
    std::vector<size_t> machines;
  } cases[] = {
      {"1.44 MB floppies", OS_FLOPPY_BYTES, {700000, 700000, 600000, 500000}},
      {"720 KB floppies", 737280, {700000, 700000, 600000, 500000}},
      {"a session on one floppy", OS_FLOPPY_BYTES, {3000}},
      {"2,048-byte disks", 2048, {3000, 100, 5000}},
      {"4,096-byte disks", 4096, {3000, 100, 5000}},
      {"disks ending at a file header", kAfterConfig, {3000, 100}},
      {"disks ending inside a file header", kAfterConfig + 50, {3000, 100}},
      {"disks ending inside a piece", kAfterConfig + 132 + 500, {3000, 100}},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.what);
    MakeSession(kBank, kSession, one.machines);
    OsSetMediaCapacity('A', one.capacity);
    u32 bytes = 0, disks = 0;
    // A disk of other files in the drive, or none at all, changes nothing.
    OsSetMediaState('A', OsMediaState::Empty);
    ASSERT_EQ(mLibrary->EstimateAutomationBackupSize(kBank, kSession, &bytes, &disks), 0);
    OsSetMediaState('A', OsMediaState::Ready);
    EXPECT_EQ(disks, BackUp(kBank, kSession).size());
  }
}

// Kills the process (a child of the test) once the floppy job has done half its bytes.
class KillHalfway final : public iFloppyProgress {
 public:
  void Progress(u32 percent) override {
    if (percent >= 50) std::raise(SIGKILL);
  }
};

TEST_F(BackupTest, ABackupKilledMidWriteIsRefusedByARestoreThatKeepsTheSlot) {
  MakeSession(kBank, kSession, {3000, 3000});
  MakeSession(3, 4, {100});
  const auto target = Contents(3, 4);
  ASSERT_TRUE(OsFormatDrive('A'));
  EXPECT_EXIT(
      {
        KillHalfway kill;
        mJobs->StartBackup(kBank, kSession, kill);
        std::exit(0);
      },
      testing::KilledBySignal(SIGKILL), "");
  ASSERT_TRUE(Exists(Host("A/Back.arx"))) << "the kill leaves a cut archive";

  EXPECT_EQ(mJobs->StartRestore(3, 4, mProgress), ERRVAL_FILE_TRUNCATED);
  EXPECT_NE(ReadLog().find("cut short before the disk was finished"), std::string::npos);
  EXPECT_EQ(Contents(3, 4), target);
  EXPECT_EQ(mLibrary->CheckSessionSlot(3, 4), 0);
  EXPECT_EQ(mJobs->ContinueRestore(true, mProgress), ERRVAL_UNDEFINED) << "a cut set has ended the restore";
  EXPECT_EQ(Names(BankHost(3)).size(), 11u) << "nothing is left beside the slots";
}

TEST_F(BackupTest, ARestoreKilledMidWriteLeavesTheSlotsSessionForTheNextStart) {
  MakeSession(kBank, kSession, {3000, 3000});
  const std::vector<std::vector<u8>> disks = BackUp(kBank, kSession);
  MakeSession(3, 4, {100});
  const auto target = Contents(3, 4);
  InsertDisk(disks[0]);
  EXPECT_EXIT(
      {
        KillHalfway kill;
        mJobs->StartRestore(3, 4, kill);
        std::exit(0);
      },
      testing::KilledBySignal(SIGKILL), "");
  ASSERT_TRUE(Exists(SessionHost(3, 4) + ".restoring")) << "the kill came mid-restore";

  auto restarted = std::make_unique<cAutomationLibrary>(mMachines, 0);
  restarted->MakeFolders("D:", "F:");
  ASSERT_EQ(restarted->LoadBanks(), 0);
  EXPECT_EQ(restarted->CheckSessionSlot(3, 4), 0);
  EXPECT_EQ(Contents(3, 4), target);
  EXPECT_FALSE(Exists(SessionHost(3, 4) + ".restoring"));
  EXPECT_NE(ReadLog().find("was cut short: the slot keeps its session"), std::string::npos);

  // The same disk restores whole afterwards.
  mJobs = restarted->GetFloppyJobs();
  ASSERT_EQ(Restore(3, 4, disks), 0);
  EXPECT_EQ(Contents(3, 4), Contents(kBank, kSession));
  mLibrary = std::move(restarted);
}

}  // namespace
