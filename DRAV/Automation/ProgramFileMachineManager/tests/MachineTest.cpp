// One machine: its files, the master-state response, playback and the passes it records,
// checked down to the bytes of the pass files.
#include "DRAV/Automation/ProgramFileMachineManager/tests/MachineFixture.h"
#include "DRAV/Files/LittleEndian.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"

#include <cerrno>

namespace {

using Bytes = std::vector<u8>;

class MachineTest : public MachineFixture {
 protected:
  u32 CountNotices(u32 type, u32 value) {
    u32 n = 0;
    for (const CORE_NOTICE& notice : mCore.Notices()) n += notice.type == type && notice.value == value;
    return n;
  }
};

TEST_F(MachineTest, CreateWritesTheFirstFileAndLeftoversDoNotBlockIt) {
  // An earlier run left files behind, one of them read-only.
  for (const char* prefix : {"Prog", "ProgN", "ProgB"}) {
    std::ofstream(HostPath(prefix)) << "old";
  }
  std::filesystem::permissions(HostPath("ProgN"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  ASSERT_EQ(0, mMachine->Create(2050, 3, true));
  EXPECT_EQ(NewProgramFile(2050, 3, true, *mRecord), ReadHost("Prog"));
  EXPECT_FALSE(std::filesystem::exists(HostPath("ProgB")));
  EXPECT_FALSE(std::filesystem::exists(HostPath("ProgN")));
  EXPECT_EQ(2050u, mRecord->request.ownBank);
  EXPECT_EQ(3u, mRecord->request.program);
  ASSERT_EQ(0, mMachine->Open());
  EXPECT_EQ(ReadHost("Prog"), mMachine->ProgramFile());
  EXPECT_EQ(1u, CountNotices(RESPONSE_AUTOMATION_EVENT_COUNT, 2));
}

TEST_F(MachineTest, OpenAndVerifyRefuseDamagedFilesAndVerifyWritesNothingThen) {
  Bytes file = NewProgramFile(1, 2, false, *mRecord);
  file[0] ^= 1;
  WriteProgramFile(file);
  EXPECT_EQ(ERRVAL_VERSION, mMachine->Open());
  file = NewProgramFile(1, 2, false, *mRecord);
  PutLittleU32(&file[20], 0x7FFFFF00);  // a wild mute offset
  WriteProgramFile(file);
  EXPECT_EQ(ERRVAL_FILE_TRUNCATED, mMachine->Verify());
  EXPECT_EQ(file, ReadHost("Prog"));
  // A good file gets its first events' start times set to 0.
  file = NewProgramFile(1, 2, false, *mRecord);
  PutTime24(&file[PROGRAM_FILE_HEADER_SIZE + 4], 5);
  WriteProgramFile(file);
  ASSERT_EQ(0, mMachine->Verify());
  EXPECT_EQ(NewProgramFile(1, 2, false, *mRecord), ReadHost("Prog"));
}

TEST_F(MachineTest, TheMasterStateResponseTable) {
  struct EXPECT_ROW {
    u32 states;  // program recording state and every slot's
    u8 driven;
    bool pass;
    bool undoCleared;
  };
  const EXPECT_ROW idle{0, 0, false, false}, play{1, 1, false, false},
      dropInPlay{1, 1, false, true}, write{0, 1, true, true}, touch{2, 1, true, true};
  const EXPECT_ROW table[4][4] = {
      {idle, idle, idle, idle},
      {idle, play, play, play},
      {idle, play, write, touch},
      {idle, dropInPlay, dropInPlay, dropInPlay},
  };
  WriteSampleFile();
  for (u32 master = 0; master < 4; ++master) {
    for (u32 state = 0; state < 4; ++state) {
      SCOPED_TRACE(testing::Message() << "master " << master << " partition " << state);
      mMachine = std::make_unique<cProgramFileMachineManager>(mContext, kUnit, kPartition);
      ASSERT_EQ(0, mMachine->Open());
      mRecord->partitionState = state;
      mRecord->request.drivenByPlayback = 7;
      mCore.Clear();
      mMachine->MasterStateChanged(0, master);
      const EXPECT_ROW& row = table[master][state];
      EXPECT_EQ(row.states, mRecord->request.programRecordingState);
      EXPECT_EQ(row.states, mRecord->request.muteRecordingState);
      EXPECT_EQ(row.states, mRecord->slots[175].playbackState);
      EXPECT_EQ(row.driven, mRecord->request.drivenByPlayback);
      EXPECT_EQ(row.pass, mMachine->IsPassRunning());
      EXPECT_EQ(row.undoCleared ? 1u : 0u, CountNotices(RESPONSE_UNDO_STATUS, UNDO_NONE));
      mMachine->Close(0);
      EXPECT_EQ(row.pass ? AUTOMATION_EVENT_SIZE * 2 : 0u, ReadHost("TProg").size())
          << "a punch-in and, at the close, a punch-out";
    }
  }
}

TEST_F(MachineTest, ReadingPlaysProgramsMutesAndFramesAsTheyPass) {
  WriteSampleFile();
  ASSERT_EQ(0, mMachine->Open());
  mRecord->partitionState = PARTITION_AUTOMATION_READ;
  mMachine->MasterStateChanged(0, AUTOMATION_READ);
  PARTITION_AUTOMATION_REQUEST& request = mRecord->request;
  EXPECT_EQ(1, request.programRequest);
  EXPECT_EQ(2050u, request.bank);
  EXPECT_EQ(3u, request.program);
  EXPECT_EQ(1, request.muteRequest);
  EXPECT_EQ(0, request.muteValue);
  EXPECT_EQ(10, mRecord->slots[0].deliveredValue);
  EXPECT_EQ(20, mRecord->slots[1].deliveredValue);
  EXPECT_EQ(1, request.parametersPlayed) << "the partition's next tick runs the played values";
  request.programRequest = request.muteRequest = request.parametersPlayed = 0;

  mMachine->ProcessFrame(150, true);
  EXPECT_EQ(11, mRecord->slots[0].deliveredValue);
  EXPECT_EQ(0, request.programRequest);
  EXPECT_EQ(1, request.parametersPlayed);
  request.parametersPlayed = 0;
  mMachine->ProcessFrame(160, true);
  EXPECT_EQ(0, request.parametersPlayed) << "no frame passed";
  mMachine->ProcessFrame(600, true);
  EXPECT_EQ(1, request.muteValue);
  EXPECT_EQ(12, mRecord->slots[0].deliveredValue);
  EXPECT_EQ(22, mRecord->slots[1].deliveredValue);
  mMachine->ProcessFrame(1000, true);
  EXPECT_EQ(4u, request.program);
  EXPECT_EQ(50, mRecord->slots[0].deliveredValue);
  // A locate back plays what is in force there again.
  mMachine->Locate(120);
  EXPECT_EQ(3u, request.program);
  EXPECT_EQ(11, mRecord->slots[0].deliveredValue);
}

// The partition is woken with the state change where the response changes what the
// machine plays; a pass ending into play keeps what the partition runs.
TEST_F(MachineTest, ResponsesThatChangeWhatPlaysWakeThePartitionWithTheStateChange) {
  WriteSampleFile();
  ASSERT_EQ(0, mMachine->Open());
  cRecordingPartition partition;
  mRecords.AttachPartition(kUnit, kPartition, &partition);
  struct STEP {
    const char* what;
    bool machine;  // the machine's state is set, else the master state
    u32 state;
    u32 master;
    bool wakes;
  };
  const STEP steps[] = {
      {"automated while stopped: stays idle", true, PARTITION_AUTOMATION_READ, AUTOMATION_STOP, false},
      {"read: idle to play", false, 0, AUTOMATION_READ, true},
      {"drop-in: plays on", false, 0, AUTOMATION_DROP_IN, false},
      {"write pass started", true, PARTITION_WRITE_PASS, AUTOMATION_WRITE, true},
      {"read: the pass ended into play", false, 0, AUTOMATION_READ, false},
      {"touch pass started", true, PARTITION_TOUCH_PASS, AUTOMATION_WRITE, true},
      {"stop: the pass ended into idle", false, 0, AUTOMATION_STOP, true},
      {"not automated while stopped", true, PARTITION_NOT_AUTOMATED, AUTOMATION_STOP, false},
  };
  for (const STEP& step : steps) {
    SCOPED_TRACE(step.what);
    partition.flagsSeen = 0;
    if (step.machine) {
      mMachine->SetPartitionState(0, step.state, step.master, 0);
    } else {
      mMachine->MasterStateChanged(0, step.master);
    }
    EXPECT_EQ(step.wakes, (partition.flagsSeen.load() & iAutomatedPartition::FLAG_STATE_CHANGE) != 0);
  }
  mRecords.DetachPartition(kUnit, kPartition);
}

TEST_F(MachineTest, AWritePassWritesTheOwnChangesAndEveryQueuedValue) {
  WriteSampleFile();
  ASSERT_EQ(0, mMachine->Open());
  mMachine->Locate(0);
  mRecord->partitionState = PARTITION_WRITE_PASS;
  mCore.Clear();
  mMachine->MasterStateChanged(0, AUTOMATION_WRITE);
  EXPECT_TRUE(mMachine->IsSnapshotEnabled()) << "a pass started at a standstill";
  mMachine->ProcessFrame(10, false);  // within 45 ticks: stamped at the pass start
  EXPECT_FALSE(mMachine->IsSnapshotEnabled()) << "the first frame of running time code";
  UserMoves(1, 33);
  mMachine->ProcessFrame(100, true);
  mMachine->MasterStateChanged(200, AUTOMATION_READ);

  const Bytes program = {
      2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0,      // punch-in at 0, TPar_ 0
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0x02, 0x08, 0, 0, 0, 0x80,  // program 3 of bank 2050
      3, 0, 0, 0, 0, 0, 200, 0, 0, 0, 133, 0, 0, 0, 1, 0, 0};     // punch-out, old frame 133
  const Bytes mute = {
      2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      3, 0, 0, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Bytes parameters = {0, 0, 0, 2, 0, 10, 0, 1, 20, 0,  // every slot at the start
                            0, 0, 100, 1, 1, 33, 0};           // the user's move
  EXPECT_EQ(program, ReadHost("TProg"));
  EXPECT_EQ(mute, ReadHost("TMut"));
  EXPECT_EQ(parameters, ReadHost("TPar"));
  EXPECT_EQ(1u, CountNotices(RESPONSE_SNAPSHOT_ENABLE, 1));
  EXPECT_EQ(1u, CountNotices(RESPONSE_SNAPSHOT_ENABLE, 0));
}

// A write straight from stop, with no read before it that located the machine, still
// writes the program and mute in force at its start again.
TEST_F(MachineTest, AWritePassStraightFromStopWritesWhatIsInForceAtItsStart) {
  WriteSampleFile();
  ASSERT_EQ(0, mMachine->Open());
  mRecord->partitionState = PARTITION_WRITE_PASS;
  mMachine->MasterStateChanged(0, AUTOMATION_WRITE);
  EXPECT_EQ(0u, mRecord->request.programRequest) << "nothing is played for a write";
  mMachine->ProcessFrame(10, false);
  const Bytes program = {
      2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0,        // punch-in at 0
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0x02, 0x08, 0, 0, 0, 0x80};  // program 3 of bank 2050
  const Bytes mute = {
      2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(program, ReadHost("TProg"));
  EXPECT_EQ(mute, ReadHost("TMut"));
}

TEST_F(MachineTest, ATouchPassCopiesOldValuesUntilTheUserTakesOver) {
  WriteSampleFile();
  ASSERT_EQ(0, mMachine->Open());
  mRecord->partitionState = PARTITION_TOUCH_PASS;
  mRecord->slots[5].globalMark = 1;
  mMachine->MasterStateChanged(0, AUTOMATION_WRITE);
  mMachine->ProcessFrame(100, false);
  UserMoves(0, 77);
  mMachine->ProcessFrame(200, true);
  // Two old values and the user's for slot 0 in one frame: one item, the user's.
  const Bytes parameters = {0, 0, 100, 1, 0, 11, 0,
                            0, 0, 200, 2, 0, 77, 0, 1, 22, 0};
  EXPECT_EQ(parameters, ReadHost("TPar"));
  EXPECT_EQ(0u, mRecord->slots[0].playbackState) << "written: 2 becomes 0";
  EXPECT_EQ(2u, mRecord->slots[1].playbackState);
  // Slot 0 is the user's until the next old program change, which is copied and hands
  // every slot back to the old values.
  mMachine->ProcessFrame(900, true);
  EXPECT_EQ(0u, mRecord->slots[0].playbackState);
  mMachine->ProcessFrame(1000, true);
  EXPECT_EQ(2u, mRecord->slots[0].playbackState);
  EXPECT_EQ(50, mRecord->slots[0].deliveredValue);
  // A user's program load in the pass: written, and the other slots are the user's.
  mRecord->request.ownProgramChange = 1;
  mRecord->request.ownBank = 7;
  mRecord->request.ownProgram = 2;
  mRecord->slots[1].playbackState = 2;
  mMachine->ProcessFrame(1100, true);
  EXPECT_EQ(0u, mRecord->request.programRecordingState);
  EXPECT_EQ(0u, mRecord->slots[1].playbackState);
  EXPECT_EQ(3u, mRecord->slots[5].playbackState) << "a global-marked slot is queued instead";
  const Bytes records = ReadHost("TProg");
  ASSERT_EQ(AUTOMATION_EVENT_SIZE * 4, records.size());
  EXPECT_EQ(0, records[AUTOMATION_EVENT_SIZE]) << "the program in force copied at the start";
  EXPECT_EQ(3, records[AUTOMATION_EVENT_SIZE + 10]);
  EXPECT_EQ(4, records[2 * AUTOMATION_EVENT_SIZE + 10]) << "the old change at 1000 copied";
  EXPECT_EQ(2, records[3 * AUTOMATION_EVENT_SIZE + 10]) << "the user's program";
}

TEST_F(MachineTest, StopCommitsThePassUndoAndRedoSwapItAndAFailedRenameIsTurnedBack) {
  WriteSampleFile();
  const Bytes original = ReadHost("Prog");
  ASSERT_EQ(0, mMachine->Open());
  mRecord->partitionState = PARTITION_WRITE_PASS;
  mMachine->Locate(0);
  mMachine->MasterStateChanged(0, AUTOMATION_WRITE);
  mMachine->ProcessFrame(100, false);
  mMachine->MasterStateChanged(300, AUTOMATION_READ);
  mMachine->StopAndCommit(300);
  const Bytes committed = ReadHost("Prog");
  EXPECT_NE(original, committed);
  EXPECT_EQ(original, ReadHost("ProgB"));
  EXPECT_EQ(UNDO_AVAILABLE, mMachine->GetUndoStatus());
  EXPECT_TRUE(ReadHost("TProg").empty()) << "the pass files start again";
  mMachine->StopAndCommit(300);
  EXPECT_EQ(committed, ReadHost("Prog")) << "no pass, nothing to commit";

  mMachine->Undo(0);
  EXPECT_EQ(original, ReadHost("Prog"));
  EXPECT_EQ(REDO_AVAILABLE, mMachine->GetUndoStatus());
  mMachine->Undo(0);
  EXPECT_EQ(original, ReadHost("Prog")) << "a second undo does nothing";
  mMachine->Redo(0);
  EXPECT_EQ(committed, ReadHost("Prog"));
  EXPECT_EQ(UNDO_AVAILABLE, mMachine->GetUndoStatus());

  std::filesystem::remove(HostPath("ProgB"));
  mMachine->Undo(0);
  EXPECT_EQ(committed, ReadHost("Prog")) << "the first rename is turned back";
  EXPECT_EQ(UNDO_NONE, mMachine->GetUndoStatus());
}

// A drive that fills up while a pass records: the first pass file write that fails is told
// once (notification 30 with its ERRVAL), and the commit drops the pass, so the program
// file stays as it was; once the drive has room the next pass records and commits again.
TEST_F(MachineTest, APassTheDriveCannotHoldIsToldAndLeavesTheProgramFile) {
  WriteSampleFile();
  const Bytes original = ReadHost("Prog");
  ASSERT_EQ(0, mMachine->Open());
  mRecord->partitionState = PARTITION_WRITE_PASS;
  mMachine->Locate(0);
  mCore.Clear();
  mMachine->MasterStateChanged(0, AUTOMATION_WRITE);
  u64 used = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(mRoot + "/F"))
    if (entry.is_regular_file()) used += entry.file_size();
  OsSetMediaCapacity('F', static_cast<u32>(used));  // full from here on
  UserMoves(1, 33);
  mMachine->ProcessFrame(100, false);
  UserMoves(1, 44);
  mMachine->ProcessFrame(150, true);
  mMachine->MasterStateChanged(300, AUTOMATION_READ);
  OsSetMediaCapacity('F', 0);
  u32 told = 0;
  for (const CORE_NOTICE& notice : mCore.Notices()) {
    if (notice.type != RESPONSE_AUTOMATION_COMPLETE) continue;
    ++told;
    EXPECT_EQ(static_cast<ERRVAL>(notice.value), ErrvalOfSystemError(ENOSPC));
  }
  EXPECT_EQ(told, 1u);
  mMachine->StopAndCommit(300);
  EXPECT_EQ(original, ReadHost("Prog"));
  EXPECT_EQ(UNDO_NONE, mMachine->GetUndoStatus());

  mMachine->Locate(0);
  mMachine->MasterStateChanged(0, AUTOMATION_WRITE);
  UserMoves(1, 55);
  mMachine->ProcessFrame(100, false);
  mMachine->MasterStateChanged(300, AUTOMATION_READ);
  mMachine->StopAndCommit(300);
  EXPECT_NE(original, ReadHost("Prog"));
  EXPECT_EQ(UNDO_AVAILABLE, mMachine->GetUndoStatus());
}

}  // namespace
