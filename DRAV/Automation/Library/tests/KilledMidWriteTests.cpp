// A process killed while it writes one of the automation library's stored files: after a
// restart the library finds the session and the bank as they were before the write.
#include "DRAV/Automation/Library/cAutomationLibrary.h"
#include "DRAV/Automation/Library/tests/LibraryFixture.h"
#include "DRAV/Automation/cPartitionAutomationRecords.h"
#include "DRAV/Automation/tests/AutomationDoubles.h"
#include "platform/enums/Errval.h"
#include "platform/os/tests/KilledMidWrite.h"

#include <cstdio>
#include <map>
#include <memory>

namespace {

// Adds to the library fixture the recording core, partition records and machine set, so a save
// here writes machine files as well as the two archives.
class SessionKilledMidWriteTest : public LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    // An ASSERT in SetUp ends the test before its body, so no test runs if the records' locks
    // cannot be created.
    ASSERT_TRUE(mRecords.CreateLocks());
    // The library is loaded before the machines are built because its temp folder is one of the
    // machine set's build inputs; the trailing 1 builds a single unit.
    mLibrary = Load();
    ASSERT_EQ(mMachines.Build({&mCore, &mRecords, mLibrary->GetTempFolder()}, 1), 0);
  }
  void TearDown() override {
    // The machines are reset before the base teardown lifts drive F's capacity limit and closes
    // the log.
    mMachines.ResetAll();
    LibraryFixture::TearDown();
  }

  // Models a start-up: a new library reads only what is on disk, so calling this again after a
  // killed write models a restart.
  std::unique_ptr<cAutomationLibrary> Load() {
    auto library = std::make_unique<cAutomationLibrary>(mMachines, cAutomationLibrary::kLockWaitMs);
    library->MakeFolders("D:", "F:");
    EXPECT_EQ(library->LoadBanks(), 0);
    return library;
  }
  // Every step of a save, the machines' included, as the engine runs them.
  ERRVAL Save(u32 bank, u32 session, const char* name, u32 program) {
    // Makes four machines in unit 0, one per partition, each with family 2048, the given program
    // number and no mute; program 1 in the first save and 2 in the second give different machine
    // files.
    for (u32 partition = 0; partition < 4; ++partition) {
      const ERRVAL created = mMachines.CreateMachine(0, partition, 2048, program, false);
      if (created != 0) return created;
    }
    // The name goes into the working configuration so that the Before and After saves write
    // different configuration bytes.
    mLibrary->WorkingConfig() = SampleConfig(name);
    // The steps run in order (registers, configuration, machines, then marking the slot valid),
    // and each runs only if the one before returned 0; a failure returns that code and skips
    // MarkSessionValid.
    ERRVAL result = mLibrary->SaveSessionRegisters(bank, session);
    if (result == 0) result = mLibrary->SaveSessionConfig(bank, session, name, nullptr);
    if (result == 0) result = mLibrary->SaveSessionMachines(bank, session);
    if (result == 0) result = mLibrary->MarkSessionValid(bank, session);
    return result;
  }
  // The session's files by name with their bytes.
  std::map<std::string, std::vector<u8>> Files(u32 bank, u32 session) const {
    // Keyed by the session folder's file names, so comparing two maps with == fails on any added,
    // missing or changed file.
    std::map<std::string, std::vector<u8>> files;
    for (const std::string& name : Names(SessionHost(bank, session)))
      files[name] = ReadBytes(SessionHost(bank, session) + "/" + name);
    return files;
  }

  cRecordingCore mCore;
  cPartitionAutomationRecords mRecords;
  cProgramFileMachineSet mMachines;
  std::unique_ptr<cAutomationLibrary> mLibrary;
};

// The session index doubles as the file index: session 0 is killed while writing Registers.arx, 1
// while writing Config.arx, 2 while writing Prog_00_00.mvx and 3 while writing Prog_02_03.mvx.
TEST_F(SessionKilledMidWriteTest, ASaveOverASessionLeavesTheSessionSavedBefore) {
  // A 300-byte pattern in register bank 4, so the restore at the end of each round can be checked
  // byte for byte.
  WriteBytes(RegisterBankHost(4) + "/001.pre", Pattern(300, 9));
  const char* const files[] = {"Registers.arx", "Config.arx", "Prog_00_00.mvx", "Prog_02_03.mvx"};
  for (u32 session = 0; session < std::size(files); ++session) {
    SCOPED_TRACE(files[session]);
    ASSERT_EQ(Save(2, session, "Before", 1), 0);
    const auto before = Files(2, session);
    // All 14 files must exist before the kill, so the later comparison covers the machine files
    // too.
    ASSERT_EQ(before.size(), 14u) << "two archives and twelve machine files";
    char slot[16];
    // For session 2 this gives "002.sess\", the same three-digit folder name SessionHost uses, in
    // the library's backslash form.
    std::snprintf(slot, sizeof slot, "%03u.sess\\", session);
    // The second save, named After with program 2, is cut off while it writes this one file in
    // this slot.
    ExpectKilledMidWrite(slot + std::string(files[session]), [&] { Save(2, session, "After", 2); });

    auto restarted = Load();
    SessionBankDataStructure data;
    ASSERT_EQ(restarted->GetAutomationBankData(2, &data), 0);
    EXPECT_EQ(data.sessions[session].valid, 1);
    EXPECT_EQ(std::string(data.sessions[session].summary.name), "Before");
    EXPECT_EQ(Files(2, session), before);
    // After recovery, no ".previous" folder may remain beside the session.
    EXPECT_FALSE(Exists(SessionHost(2, session) + ".previous"));
    // The session opens as it was saved.
    std::filesystem::remove_all(RegisterBankHost(4));
    ASSERT_EQ(restarted->RestoreSessionRegisters(2, session), 0);
    EXPECT_EQ(ReadBytes(RegisterBankHost(4) + "/001.pre"), Pattern(300, 9));
  }
  // Checked once, after all four rounds: the log must hold the recovery message at least once.
  EXPECT_NE(ReadLog().find("was cut short: the session saved before is back"), std::string::npos);
}

// The comment "Strings" is stored first; writing "Brass" is then killed inside bank 1's Bank.inf.
TEST_F(SessionKilledMidWriteTest, ABankCommentLeavesTheCommentBefore) {
  ASSERT_EQ(mLibrary->CommentAutomationBank(1, "Strings"), 0);
  ExpectKilledMidWrite("Session_1.bnk\\Bank.inf", [&] { mLibrary->CommentAutomationBank(1, "Brass"); });
  SessionBankDataStructure data;
  // A fresh library stands in for the restart and must read the earlier comment.
  ASSERT_EQ(Load()->GetAutomationBankData(1, &data), 0);
  EXPECT_EQ(std::string(data.comment), "Strings");
  // Neither a .damaged copy nor a .new file may be left after the reload.
  EXPECT_FALSE(Exists(BankHost(1) + "/Bank.inf.damaged"));
  EXPECT_FALSE(Exists(BankHost(1) + "/Bank.inf.new"));  // the killed write's leftover went at the start
}

}  // namespace
