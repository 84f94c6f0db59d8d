// Backing sessions up to simulated floppies of limited size and restoring them.
#include "DRAV/Automation/Library/BackupArchive.h"
#include "DRAV/Automation/Library/cAutomationLibrary.h"
#include "DRAV/Automation/Library/tests/LibraryFixture.h"
#include "platform/enums/Errval.h"
#include "platform/os/DriveFacts.h"
#include "platform/os/Files.h"
#include "platform/os/Random.h"

#include <csignal>
#include <cstdlib>
#include <map>
#include <memory>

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
  // Backs the slot up, taking each full disk out and putting an empty one in.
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
    OsSetMediaCapacity('A', 0);
    EXPECT_EQ(Restore(5, 5, disks), 0);
    EXPECT_EQ(Contents(5, 5), Contents(kBank, kSession));
  }
}

TEST_F(BackupTest, DisksOfAnotherBackupOrOutOfTurnAreRefused) {
  MakeSession(kBank, kSession, {3000});
  OsSetMediaCapacity('A', 3000);
  const std::vector<std::vector<u8>> disks = BackUp(kBank, kSession);
  ASSERT_GE(disks.size(), 2u);
  OsSetMediaCapacity('A', 0);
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
    EXPECT_EQ(mJobs->StartRestore(3, 3, mProgress), ERRVAL_FILE_FORMAT);
    EXPECT_EQ(Names(SessionHost(3, 3)), std::vector<std::string>{"InvalidSession.txt"});
    EXPECT_EQ(Names(BankHost(3)).size(), 11u) << "Bank.inf and the ten session folders";
  }
  std::vector<u8> unterminated = ArchiveOf({{std::string(128, 'R'), {1}}});
  InsertDisk(unterminated);
  EXPECT_EQ(mJobs->StartRestore(3, 3, mProgress), ERRVAL_FILE_FORMAT);
  std::vector<u8> oversized = ArchiveOf({{"Config.arx", config}});
  oversized[20 + 128] = 0xFF;  // more bytes than the backup holds
  InsertDisk(oversized);
  EXPECT_EQ(mJobs->StartRestore(3, 3, mProgress), ERRVAL_FILE_FORMAT);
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

TEST_F(BackupTest, ARestoreStartWithoutADiskIsRetriedByAContinue) {
  MakeSession(kBank, kSession, {100});
  const std::vector<std::vector<u8>> disks = BackUp(kBank, kSession);
  OsSetMediaState('A', OsMediaState::Empty);
  EXPECT_EQ(mJobs->StartRestore(9, 9, mProgress), ERRVAL_NO_FLOPPY);
  OsSetMediaState('A', OsMediaState::Ready);
  InsertDisk(disks[0]);
  EXPECT_EQ(mJobs->ContinueRestore(true, mProgress), 0);
  EXPECT_EQ(Contents(9, 9), Contents(kBank, kSession));
  OsSetMediaState('A', OsMediaState::WriteProtected);
  EXPECT_EQ(mJobs->StartBackup(kBank, kSession, mProgress), ERRVAL_FLOPPY_WRITE_PROTECTED);
  OsSetMediaState('A', OsMediaState::Ready);
}

TEST_F(BackupTest, TheEstimateCountsDisksOfOnePointFourMillionBytes) {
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

  // A 1.44 MB floppy takes the 1,400,000 bytes counted; a smaller one is counted for what
  // it holds beside the archive's headers (20, and 132 for each of the 3 files and one more).
  const std::pair<u32, u32> floppies[] = {{OS_FLOPPY_BYTES, 3}, {737280, 5}, {1000000 + 20 + 4 * 132, 3}};
  for (const auto& [capacity, expected] : floppies) {
    SCOPED_TRACE(capacity);
    OsSetMediaCapacity('A', capacity);
    ASSERT_EQ(mLibrary->EstimateAutomationBackupSize(kBank, kSession, &bytes, &disks), 0);
    EXPECT_EQ(disks, expected);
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
  EXPECT_EQ(mJobs->ContinueRestore(true, mProgress), ERRVAL_FILE_TRUNCATED) << "retried, still cut";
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
