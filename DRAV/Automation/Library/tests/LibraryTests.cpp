// The automation library on a temporary root: the start-up load, the bank operations,
// saving and opening sessions step by step, and the lock.
#include "DRAV/Automation/Library/cAutomationLibrary.h"
#include "DRAV/Automation/Library/tests/LibraryFixture.h"
#include "DRAV/Automation/cPartitionAutomationRecords.h"
#include "DRAV/Automation/tests/AutomationDoubles.h"
#include "DRAV/Unit/UnitStateSlots.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"

#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace {

// Adds a machine set with no machines and a system state that SetUp fills with defaults; restore
// calls target it through Target().
class LibraryTest : public LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    SetSystemStateDefaults(&mState);
  }

  // A library as the core loads it at start-up.
  std::unique_ptr<cAutomationLibrary> Load(u32 lockWaitMs = cAutomationLibrary::kLockWaitMs) {
    auto library = std::make_unique<cAutomationLibrary>(mMachines, lockWaitMs);
    library->MakeFolders("D:", "F:");
    EXPECT_EQ(library->LoadBanks(), 0);
    return library;
  }
  // The returned data is checked only through the EXPECT, so a failed call is reported but the
  // test keeps going.
  SessionBankDataStructure BankData(cAutomationLibrary& library, u32 bank) {
    SessionBankDataStructure data;
    EXPECT_EQ(library.GetAutomationBankData(bank, &data), 0);
    return data;
  }
  // Every step of a save but the machines'.
  ERRVAL Save(cAutomationLibrary& library, u32 bank, u32 session, const char* name) {
    ERRVAL result = library.SaveSessionRegisters(bank, session);
    if (result == 0) result = library.SaveSessionConfig(bank, session, name, "Notes");
    if (result == 0) result = library.MarkSessionValid(bank, session);
    return result;
  }
  // Points the restore at mState with no mutex and, by default, three units.
  SESSION_SYSTEM_STATE Target(u32 units = 3) { return {&mState, nullptr, units}; }
  // The bytes the files of drive F hold.
  u32 DriveBytes() const {
    u32 bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Host("F")))
      if (entry.is_regular_file()) bytes += static_cast<u32>(entry.file_size());
    return bytes;
  }

  cProgramFileMachineSet mMachines;
  SYSTEM_STATE mState;
};

// Loading an empty root must log the library path and create the Temp folder. Each bank must get
// the one-based default name "Session Bank N" and a 124-byte Bank.inf. Every slot must hold only
// InvalidSession.txt and report ERRVAL_INVALID_SESSION.
TEST_F(LibraryTest, AnEmptyRootGetsTenNamedBanksOfEmptySlots) {
  auto library = Load();
  EXPECT_NE(ReadLog().find("Loading automation library from F:\\Orvex\\DriveD\\Auto"), std::string::npos);
  EXPECT_TRUE(Exists(LibraryHost() + "/Temp"));
  for (u32 bank = 0; bank < SESSION_BANKS; ++bank) {
    SCOPED_TRACE(bank);
    const SessionBankDataStructure data = BankData(*library, bank);
    EXPECT_EQ(std::string(data.name), "Session Bank " + std::to_string(bank + 1));
    EXPECT_EQ(ReadBytes(BankHost(bank) + "/Bank.inf").size(), 124u);
    for (u32 session = 0; session < SESSIONS_PER_BANK; ++session) {
      EXPECT_EQ(data.sessions[session].valid, 0);
      EXPECT_EQ(Names(SessionHost(bank, session)), std::vector<std::string>{"InvalidSession.txt"});
      EXPECT_EQ(library->CheckSessionSlot(bank, session), ERRVAL_INVALID_SESSION);
    }
  }
}

// Four kinds of Bank.inf are covered: bank 2 edited, bank 3 cut to 30 bytes, bank 4 with a
// different first four bytes, and bank 5 deleted.
TEST_F(LibraryTest, BankInfoIsTakenRecreatedOrCutShort) {
  Load();
  std::vector<u8> stored = ReadBytes(BankHost(2) + "/Bank.inf");
  // The test expects the name written at byte 4 and the comment at byte 21 to be read back.
  std::memcpy(&stored[4], "Strings", 8);
  std::memcpy(&stored[21], "Quartet", 8);
  WriteBytes(BankHost(2) + "/Bank.inf", stored);
  // The 30-byte copy must keep the name but yield an empty comment.
  WriteBytes(BankHost(3) + "/Bank.inf", std::vector<u8>(stored.begin(), stored.begin() + 30));
  std::vector<u8> foreign = stored;
  foreign[0] = 0x54;
  foreign[1] = 0xAC;
  foreign[2] = 0x0F;
  foreign[3] = 0x00;  // a preset bank's
  WriteBytes(BankHost(4) + "/Bank.inf", foreign);
  std::filesystem::remove(BankHost(5) + "/Bank.inf");

  // The files edited above are read by a new library, as at start-up.
  auto library = Load();
  EXPECT_EQ(std::string(BankData(*library, 2).name), "Strings");
  EXPECT_EQ(std::string(BankData(*library, 2).comment), "Quartet");
  EXPECT_EQ(std::string(BankData(*library, 3).name), "Strings");
  EXPECT_EQ(std::string(BankData(*library, 3).comment), "");
  EXPECT_EQ(std::string(BankData(*library, 4).name), "Session Bank 5");
  EXPECT_EQ(std::string(BankData(*library, 4).comment), "");
  EXPECT_EQ(ReadBytes(BankHost(4) + "/Bank.inf")[0], 0x54);
  // Byte 0 keeps its value but byte 2 must differ from the foreign copy, showing that the file was
  // rewritten.
  EXPECT_EQ(ReadBytes(BankHost(4) + "/Bank.inf")[2], 0xC7) << "rewritten with the session magic";
  EXPECT_EQ(ReadBytes(BankHost(5) + "/Bank.inf").size(), 124u);
  EXPECT_NE(ReadLog().find("No bank info found for"), std::string::npos);
  // The foreign file is kept beside its replacement, and that is logged; a missing one is
  // simply made.
  EXPECT_EQ(ReadBytes(BankHost(4) + "/Bank.inf.damaged"), foreign);
  EXPECT_FALSE(std::filesystem::exists(BankHost(5) + "/Bank.inf.damaged"));
  EXPECT_NE(ReadLog().find("Bank.inf is damaged: kept as"), std::string::npos);
}

// Names are cut to 16 characters ("A name longer th") and comments to 100 of the 120 given; both
// survive a reload. Clearing restores the default name, empties slot 4 back to its marker and is
// also stored on disk.
TEST_F(LibraryTest, BanksAreNamedCommentedAndClearedOnDisk) {
  auto library = Load();
  ASSERT_EQ(library->NameAutomationBank(1, "A name longer than sixteen"), 0);
  ASSERT_EQ(library->CommentAutomationBank(1, std::string(120, 'c').c_str()), 0);
  ASSERT_EQ(Save(*library, 1, 4, "Kept"), 0);
  auto reloaded = Load();
  SessionBankDataStructure data = BankData(*reloaded, 1);
  EXPECT_EQ(std::string(data.name), "A name longer th");
  EXPECT_EQ(std::string(data.comment), std::string(100, 'c'));
  EXPECT_EQ(data.sessions[4].valid, 1);

  ASSERT_EQ(reloaded->ClearAutomationBank(1), 0);
  data = BankData(*reloaded, 1);
  EXPECT_EQ(std::string(data.name), "Session Bank 2");
  EXPECT_EQ(data.sessions[4].valid, 0);
  EXPECT_EQ(Names(SessionHost(1, 4)), std::vector<std::string>{"InvalidSession.txt"});
  EXPECT_EQ(std::string(BankData(*Load(), 1).name), "Session Bank 2");
}

// Register bank 7 under Temp is filled before the save and removed before the restore, so its
// files can only come back from the session's Registers.arx.
TEST_F(LibraryTest, SavedSessionsListAfterARestartAndRestoreByteForByte) {
  auto library = Load();
  const std::vector<u8> program = Pattern(2500, 4);
  WriteBytes(RegisterBankHost(7) + "/002.pre", program);
  WriteBytes(RegisterBankHost(7) + "/Bank.inf", Pattern(124, 5));
  const SESSION_CONFIG config = SampleConfig();
  library->WorkingConfig() = config;
  ASSERT_EQ(library->SaveSessionRegisters(3, 9), 0);
  ASSERT_EQ(library->SaveSessionConfig(3, 9, "Final mix", nullptr), 0);
  // The two archives alone don't make the slot valid; MarkSessionValid does.
  EXPECT_EQ(library->CheckSessionSlot(3, 9), ERRVAL_INVALID_SESSION) << "valid only once marked";
  ASSERT_EQ(library->MarkSessionValid(3, 9), 0);
  EXPECT_EQ(library->CheckSessionSlot(3, 9), 0);
  // After marking, the slot holds only the two archives, and InvalidSession.txt is gone.
  EXPECT_EQ(Names(SessionHost(3, 9)), (std::vector<std::string>{"Config.arx", "Registers.arx"}));

  auto reloaded = Load();
  const SessionBankDataStructure data = BankData(*reloaded, 3);
  EXPECT_EQ(data.sessions[9].valid, 1);
  EXPECT_EQ(data.sessions[9].loadable, 1);
  // The name passed to SaveSessionConfig replaces the configuration's "Mix 12"; passing nullptr
  // for the notes keeps its "Reel two".
  EXPECT_EQ(std::string(data.sessions[9].summary.name), "Final mix");
  EXPECT_EQ(std::string(data.sessions[9].summary.notes), "Reel two");

  std::filesystem::remove_all(RegisterBankHost(7));
  ASSERT_EQ(reloaded->RestoreSessionRegisters(3, 9), 0);
  EXPECT_EQ(ReadBytes(RegisterBankHost(7) + "/002.pre"), program);
  EXPECT_EQ(ReadBytes(RegisterBankHost(7) + "/Bank.inf"), Pattern(124, 5));
  ASSERT_EQ(reloaded->RestoreSessionConfig(3, 9, Target()), 0);
  // The restored working configuration must match the saved one byte for byte, apart from the name
  // replaced at save time.
  SESSION_CONFIG expected = config;
  std::strcpy(expected.summary.name, "Final mix");
  EXPECT_EQ(std::memcmp(&reloaded->WorkingConfig(), &expected, sizeof expected), 0);
}

TEST_F(LibraryTest, ARestoredConfigurationSetsTheSystemState) {
  auto library = Load();
  SESSION_CONFIG config = SampleConfig();
  // Unit 2 gets group 30, and the restore below targets only two units.
  config.groups[2] = 30;  // a third unit this system lacks
  library->WorkingConfig() = config;
  ASSERT_EQ(Save(*library, 0, 0, nullptr), 0);
  SYSTEM_STATE before = mState;
  // Group 9 for unit 2 is set beforehand, so the check can tell it was left untouched.
  before.normalGroup[2] = 9;
  mState = before;
  // A real mutex is created for the restore and deleted after it.
  void* mutex = CreateCorvathMutex();
  ASSERT_EQ(library->RestoreSessionConfig(0, 0, {&mState, mutex, 2}), 0);
  DeleteCorvathMutex(mutex);

  EXPECT_EQ(mState.wordclockSource, static_cast<u32>(WORD_CLOCK_EXTERNAL));
  EXPECT_EQ(mState.doubleSpeed, 0);
  EXPECT_EQ(mState.normalGroup[0], 0u);
  EXPECT_EQ(mState.normalGroup[1], 3u);
  EXPECT_EQ(mState.normalGroup[2], 9u) << "the unit the system lacks keeps its group";
  for (u32 unit = 0; unit < 2; ++unit) {
    SCOPED_TRACE(unit);
    UNIT_RECORD record{};
    // Each unit's record for its saved group must carry the saved inputs, outputs, mix, IO and
    // globals, with no program (all bits set) and no mute.
    ASSERT_EQ(LoadUnitRecord(&mState, unit, &record, config.groups[unit], false), 0);
    const SESSION_UNIT_RECORD& stored = config.units[unit];
    EXPECT_EQ(std::memcmp(&record.inputs, &stored.inputs, sizeof record.inputs), 0);
    EXPECT_EQ(std::memcmp(&record.outputs, &stored.outputs, sizeof record.outputs), 0);
    for (u32 p = 0; p < UNIT_RECORD_PARTITIONS; ++p) {
      const PARTITION_RECORD& partition = record.partitions[p];
      EXPECT_EQ(partition.programFamily, 0xFFFFFFFFu);
      EXPECT_EQ(partition.programNumber, 0xFFFFFFFFu);
      EXPECT_EQ(partition.mute, 0);
      EXPECT_EQ(partition.globalMix, stored.partitions[p].globalMix);
      EXPECT_EQ(partition.globalIO, stored.partitions[p].globalIO);
      EXPECT_EQ(std::memcmp(partition.globals, stored.partitions[p].globals, sizeof partition.globals), 0);
    }
  }
  // The other group's records stay as they were.
  UNIT_RECORD untouched{}, original{};
  // Group 1 isn't one of the saved groups {0, 3}, so its record must match the state captured
  // before the restore.
  LoadUnitRecord(&mState, 0, &untouched, 1, false);
  LoadUnitRecord(&before, 0, &original, 1, false);
  EXPECT_EQ(std::memcmp(&untouched, &original, sizeof untouched), 0);
}

TEST_F(LibraryTest, RestoringAConfigurationNeedsAValidSessionOfThisVersion) {
  auto library = Load();
  library->WorkingConfig() = SampleConfig();
  ASSERT_EQ(Save(*library, 0, 1, nullptr), 0);
  // Slot 2 was never saved, so the restore reports ERRVAL_NOT_FOUND.
  EXPECT_EQ(library->RestoreSessionConfig(0, 2, Target()), ERRVAL_NOT_FOUND);
  std::vector<u8> file = ReadBytes(SessionHost(0, 1) + "/Config.arx");
  // Flipping a bit of the first byte alters the header's magic, which ConfigFile shows comes first
  // in the archive.
  file[0] ^= 1;
  // The read-only flag is cleared first, through the library-form path, so the host write can
  // replace the file.
  OsSetFileReadOnly(SessionPath(0, 1) + "\\Config.arx", false);
  WriteBytes(SessionHost(0, 1) + "/Config.arx", file);
  library->WorkingConfig() = SampleConfig("Working");
  EXPECT_EQ(library->RestoreSessionConfig(0, 1, Target()), ERRVAL_VERSION);
  // A refused restore must leave the working configuration unchanged.
  EXPECT_EQ(std::string(library->WorkingConfig().summary.name), "Working") << "left as it was";
}

TEST_F(LibraryTest, ASaveThatFailsHalfWayBringsBackTheSessionSavedBefore) {
  auto library = Load();
  library->WorkingConfig() = SampleConfig();
  ASSERT_EQ(Save(*library, 6, 2, "First"), 0);
  const std::vector<u8> first = ReadBytes(SessionHost(6, 2) + "/Config.arx");
  ASSERT_EQ(library->SaveSessionRegisters(6, 2), 0);
  // Saving the registers alone is enough to mark a valid slot invalid while the save runs.
  EXPECT_EQ(library->CheckSessionSlot(6, 2), ERRVAL_INVALID_SESSION) << "invalid while the save runs";
  // The disk fills up before the configuration is written.
  OsSetMediaCapacity('F', DriveBytes() + 100);
  EXPECT_NE(library->SaveSessionConfig(6, 2, "Second", nullptr), 0);
  // An empty slot whose save fails keeps its marker.
  EXPECT_EQ(library->SaveSessionRegisters(6, 3), 0);
  EXPECT_NE(library->SaveSessionConfig(6, 3, "Third", nullptr), 0);
  OsSetMediaCapacity('F', 0);
  // Run on both the live library and a fresh load, so the in-memory state and the disk agree.
  const auto expectFirstBack = [&](cAutomationLibrary& loaded) {
    EXPECT_EQ(loaded.CheckSessionSlot(6, 2), 0);
    EXPECT_EQ(std::string(BankData(loaded, 6).sessions[2].summary.name), "First");
    EXPECT_EQ(loaded.CheckSessionSlot(6, 3), ERRVAL_INVALID_SESSION);
  };
  expectFirstBack(*library);
  expectFirstBack(*Load());
  EXPECT_EQ(ReadBytes(SessionHost(6, 2) + "/Config.arx"), first);
  // 11 entries: Bank.inf and the ten slot folders, with nothing kept aside from either failed
  // save.
  EXPECT_EQ(Names(BankHost(6)).size(), 11u) << "Bank.inf and the ten slots; nothing kept aside";
}

// Every call, bank or session, must answer ERRVAL_OUT_OF_RANGE for index 10; MarkSessionValid gets
// 10 for both indexes.
TEST_F(LibraryTest, BanksAndSessionsAboveNineAreRefused) {
  auto library = Load();
  SessionBankDataStructure data;
  const std::pair<const char*, std::function<ERRVAL()>> calls[] = {
      {"bank data", [&] { return library->GetAutomationBankData(10, &data); }},
      {"name", [&] { return library->NameAutomationBank(10, "x"); }},
      {"comment", [&] { return library->CommentAutomationBank(10, "x"); }},
      {"clear bank", [&] { return library->ClearAutomationBank(10); }},
      {"delete", [&] { return library->DeleteSession(0, 10); }},
      {"save registers", [&] { return library->SaveSessionRegisters(10, 0); }},
      {"restore registers", [&] { return library->RestoreSessionRegisters(0, 10); }},
      {"save config", [&] { return library->SaveSessionConfig(10, 0, "x", "y"); }},
      {"restore config", [&] { return library->RestoreSessionConfig(0, 10, Target()); }},
      {"save machines", [&] { return library->SaveSessionMachines(10, 0); }},
      {"restore machines", [&] { return library->RestoreSessionMachines(0, 10, Target()); }},
      {"mark valid", [&] { return library->MarkSessionValid(10, 10); }},
      {"check", [&] { return library->CheckSessionSlot(0, 10); }},
  };
  for (const auto& [what, call] : calls) {
    SCOPED_TRACE(what);
    EXPECT_EQ(call(), ERRVAL_OUT_OF_RANGE);
  }
}

TEST_F(LibraryTest, AnUnknownGroupListsValidButCannotBeOpened) {
  Load();
  SESSION_CONFIG config = SampleConfig();
  config.groups[1] = 30;
  WriteBytes(SessionHost(8, 8) + "/Config.arx", ConfigFile(config));
  std::filesystem::remove(SessionHost(8, 8) + "/InvalidSession.txt");
  auto library = Load();
  EXPECT_EQ(BankData(*library, 8).sessions[8].valid, 1);
  EXPECT_EQ(BankData(*library, 8).sessions[8].loadable, 0);
  EXPECT_EQ(library->CheckSessionSlot(8, 8), ERRVAL_SESSION_NOT_LOADABLE);
}

// A second thread holds the lock, and two promises set the order: the calls below run only after
// the grab, and the release waits until they are done.
TEST_F(LibraryTest, AHeldLockRefusesEveryOperationWithItsAnswer) {
  auto library = Load(0);
  std::promise<void> grabbed, release;
  std::thread holder([&] {
    ASSERT_TRUE(library->Grab());
    grabbed.set_value();
    release.get_future().wait();
    library->Release();
  });
  grabbed.get_future().wait();
  SessionBankDataStructure data;
  // While the lock is held, the bank calls must answer ERRVAL_OUT_OF_RANGE and the session file
  // calls ERRVAL_FILESYSTEM.
  const std::tuple<const char*, std::function<ERRVAL()>, ERRVAL> calls[] = {
      {"bank data", [&] { return library->GetAutomationBankData(0, &data); }, ERRVAL_OUT_OF_RANGE},
      {"name", [&] { return library->NameAutomationBank(0, "x"); }, ERRVAL_OUT_OF_RANGE},
      {"comment", [&] { return library->CommentAutomationBank(0, "x"); }, ERRVAL_OUT_OF_RANGE},
      {"clear bank", [&] { return library->ClearAutomationBank(0); }, ERRVAL_OUT_OF_RANGE},
      {"delete", [&] { return library->DeleteSession(0, 0); }, ERRVAL_OUT_OF_RANGE},
      {"save registers", [&] { return library->SaveSessionRegisters(0, 0); }, ERRVAL_FILESYSTEM},
      {"restore registers", [&] { return library->RestoreSessionRegisters(0, 0); }, ERRVAL_FILESYSTEM},
      {"save config", [&] { return library->SaveSessionConfig(0, 0, "x", "y"); }, ERRVAL_FILESYSTEM},
      {"restore config", [&] { return library->RestoreSessionConfig(0, 0, Target()); }, ERRVAL_FILESYSTEM},
      {"save machines", [&] { return library->SaveSessionMachines(0, 0); }, ERRVAL_FILESYSTEM},
      {"restore machines", [&] { return library->RestoreSessionMachines(0, 0, Target()); }, ERRVAL_FILESYSTEM},
      {"mark valid", [&] { return library->MarkSessionValid(0, 0); }, ERRVAL_FILESYSTEM},
  };
  for (const auto& [what, call, expected] : calls) {
    SCOPED_TRACE(what);
    EXPECT_EQ(call(), expected);
  }
  release.set_value();
  // Joined before the checks, so the lock is free again when NameAutomationBank is called.
  holder.join();
  EXPECT_NE(ReadLog().find("Grabbing automation library mutex"), std::string::npos);
  // Slot 0 of bank 0 still holds only its marker, so none of the refused saves wrote anything.
  EXPECT_EQ(Names(SessionHost(0, 0)), std::vector<std::string>{"InvalidSession.txt"});
  EXPECT_EQ(library->NameAutomationBank(0, "Free again"), 0);
}

// Unit 0 runs four machines, unit 1 two: each machine comes back with the program and mute
// its file starts with; the slots unit 1's group lacks hold no program, though their files
// name one.
TEST_F(LibraryTest, MachinesGoIntoTheSessionAndComeBackWithTheirStartingPrograms) {
  constexpr u32 kMachines[2] = {4, 2};
  // Unit 0 is set to group 0 before the restore.
  mState.normalGroup[0] = 0;
  cRecordingCore core;
  cPartitionAutomationRecords records;
  ASSERT_TRUE(records.CreateLocks());
  auto library = Load();
  // The machine set is built for two units on the library's temp folder.
  ASSERT_EQ(mMachines.Build({&core, &records, library->GetTempFolder()}, 2), 0);
  for (u32 unit = 0; unit < 2; ++unit) {
    for (u32 partition = 0; partition < 4; ++partition)
      ASSERT_EQ(mMachines.CreateMachine(unit, partition, 2048 + unit, partition, partition == 2), 0);
  }
  ASSERT_EQ(library->SaveSessionMachines(5, 5), 0);
  // 13 entries: twelve machine files plus the InvalidSession.txt marker, since the slot is never
  // marked valid.
  EXPECT_EQ(Names(SessionHost(5, 5)).size(), 13u) << "twelve machine files and the marker";
  ASSERT_EQ(library->RestoreSessionMachines(5, 5, Target(2)), 0);
  for (u32 unit = 0; unit < 2; ++unit) {
    UNIT_RECORD record{};
    // Each unit's record is read for the group mState holds after the restore.
    ASSERT_EQ(LoadUnitRecord(&mState, unit, &record, mState.normalGroup[unit], false), 0);
    for (u32 partition = 0; partition < 4; ++partition) {
      SCOPED_TRACE(unit * 4 + partition);
      const bool machine = partition < kMachines[unit];
      const PARTITION_RECORD& stored = record.partitions[partition];
      // Unit 1's partitions 2 and 3 must hold PARTITION_RECORD_NO_PROGRAM, although machines were
      // created there.
      EXPECT_EQ(stored.programFamily, machine ? 2048 + unit : PARTITION_RECORD_NO_PROGRAM);
      EXPECT_EQ(stored.programNumber, machine ? partition : PARTITION_RECORD_NO_PROGRAM);
      EXPECT_EQ(stored.mute, machine && partition == 2 ? 1 : 0);
    }
  }
  // The machines are reset here, before the local core and records go out of scope; this fixture's
  // teardown doesn't reset them.
  mMachines.ResetAll();
}

}  // namespace
