// The set of machines with their threads: a one-unit system creates, opens and drives its
// four machines, and the machines of the missing units are neither asked nor awaited.
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineSet.h"
#include "DRAV/Automation/ProgramFileMachineManager/tests/MachineFixture.h"
#include "DRAV/Automation/ProgramFileMachineManager/tests/ProgramFileBuilder.h"
#include "DRAV/Partition/iPartitionLoader.h"
#include "platform/enums/Errval.h"

namespace {

// Drives a set built for a one-unit system through its public calls and reads back the fixture's
// files and records for unit 0, partition 1. Only unit 0's machines get threads; calls that name
// unit 1 or partition 4 answer ERRVAL_OUT_OF_RANGE, and session creation, saving and rewrites
// still make files for the absent units. Frames, snapshots, edits, undo and resets go through the
// set, and the tests check what each reaches: a snapshot on one machine ends the other passes
// unmerged, and an edit locates every machine.
class MachineSetTest : public MachineFixture {};

TEST_F(MachineSetTest, AOneUnitSystemDrivesItsFourMachines) {
  cProgramFileMachineSet set;
  ASSERT_EQ(0, set.Build(mContext, 1));
  EXPECT_TRUE(set.Machine(0, 3)->HasThread());
  EXPECT_FALSE(set.Machine(1, 0)->HasThread());
  for (u32 partition = 0; partition < 4; ++partition)
    ASSERT_EQ(0, set.CreateMachine(0, partition, 0, 1, false));
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, set.CreateMachine(1, 0, 0, 1, false));
  // Partitions run 0 to 3, so 4 is refused like an absent unit.
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, set.SetPartitionState(0, 4, 0, 1, 0));
  ASSERT_EQ(0, set.OpenAll());
  ASSERT_EQ(0, set.SetPartitionState(0, kPartition, 0, PARTITION_WRITE_PASS, 9));
  EXPECT_EQ((CORE_NOTICE{RESPONSE_PARTITION_AUTOMATION_STATE, PARTITION_WRITE_PASS, 9}),
            mCore.Notices().back());
  set.Locate(0);
  set.MasterStateChanged(0, AUTOMATION_WRITE);
  // Frames every 5 ticks up to 500, the first one marked as not running. With no user moves, TPar
  // holds only the start frame: slot 0 at 10, slot 1 at 20.
  for (s32 position = 0; position <= 500; position += 5) set.Frame(position, position != 0);
  EXPECT_EQ((std::vector<u8>{0, 0, 0, 2, 0, 10, 0, 1, 20, 0}), ReadHost("TPar"));
  set.MasterStateChanged(500, AUTOMATION_READ);
  set.StopAndCommit(500);
  EXPECT_EQ(UNDO_AVAILABLE, set.Machine(0, kPartition)->GetUndoStatus());
  // Only partition 1 was in a write pass; the others stay without undo after the stop.
  EXPECT_EQ(UNDO_NONE, set.Machine(0, 0)->GetUndoStatus()) << "only the machine with a pass commits";
  ASSERT_EQ(0, set.Undo(0, kPartition, 0));
  EXPECT_EQ(REDO_AVAILABLE, set.Machine(0, kPartition)->GetUndoStatus());
  // Unit 1 is absent, so its redo is refused.
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, set.Redo(1, 0, 0));
  set.Locate(100);
  ASSERT_EQ(1, mRecord->request.drivenByPlayback) << "reading, the machine plays";
  set.ResetAll();
  // A reset removes the machine's Prog file.
  EXPECT_FALSE(std::filesystem::exists(HostPath("Prog")));
  // A reset machine plays nothing: its partition takes the user's loads, mutes and moves.
  EXPECT_EQ(0, mRecord->request.drivenByPlayback);
  EXPECT_EQ(0u, mRecord->request.programRecordingState);
  EXPECT_EQ(0u, mRecord->slots[0].playbackState);
}

TEST_F(MachineSetTest, SessionCreationLoadsAFactoryProgramWhereOnlyAnAlgorithmRunsOrKeepsIt) {
  cProgramFileMachineSet set;
  ASSERT_EQ(0, set.Build(mContext, 1));
  // Partition 2 reports an algorithm and partition 3 a program of bank 2050; only partition 2 is
  // asked to load, as loads == {2} shows.
  mCore.programs[0][2] = {PROGRAM_FAMILY_ALGORITHM, 5, 1};
  mCore.programs[0][3] = {2050, 7, 0};
  ASSERT_EQ(0, set.CreateAll());
  EXPECT_EQ(std::vector<u32>{2}, mCore.loads);
  std::ifstream created(mRoot + "/F/Auto/Temp/Prog_00_02.mvx", std::ios::binary);
  // Partition 2's new file holds bank 0, program 1, with the third argument true.
  EXPECT_EQ(NewProgramFile(0, 1, true, PARTITION_AUTOMATION_RECORD{}),
            std::vector<u8>(std::istreambuf_iterator<char>(created), {}));
  std::ifstream unitZero(mRoot + "/F/Auto/Temp/Prog_00_03.mvx", std::ios::binary);
  std::ifstream unitTwo(mRoot + "/F/Auto/Temp/Prog_02_03.mvx", std::ios::binary);
  const std::vector<u8> zero(std::istreambuf_iterator<char>(unitZero), {});
  // Partition 3 keeps 2050/7, and absent unit 2 gets the same file as unit 0.
  EXPECT_EQ(NewProgramFile(2050, 7, false, PARTITION_AUTOMATION_RECORD{}), zero);
  EXPECT_EQ(zero, std::vector<u8>(std::istreambuf_iterator<char>(unitTwo), {}));
  // Without a factory program the machine keeps its algorithm, and its file starts with it;
  // a load that fails otherwise ends the creation.
  mCore.loadResult = ERRVAL_NOT_FOUND;
  ASSERT_EQ(0, set.CreateAll());
  std::ifstream kept(mRoot + "/F/Auto/Temp/Prog_00_02.mvx", std::ios::binary);
  EXPECT_EQ(NewProgramFile(PROGRAM_FAMILY_ALGORITHM, 5, true, PARTITION_AUTOMATION_RECORD{}),
            std::vector<u8>(std::istreambuf_iterator<char>(kept), {}));
  mCore.loadResult = ERRVAL_LOAD_UNDERWAY;
  EXPECT_EQ(ERRVAL_LOAD_UNDERWAY, set.CreateAll());
}

TEST_F(MachineSetTest, ASnapshotEndsTheOtherPassesAndAnEditLocatesEveryMachine) {
  cProgramFileMachineSet set;
  ASSERT_EQ(0, set.Build(mContext, 1));
  for (u32 partition = 0; partition < 4; ++partition)
    ASSERT_EQ(0, set.CreateMachine(0, partition, 2050, partition + 1, false));
  ASSERT_EQ(0, set.OpenAll());
  // Partitions 0 and 1 are put into write passes; only 1 is snapshotted below.
  for (u32 partition = 0; partition < 2; ++partition)
    ASSERT_EQ(0, set.SetPartitionState(0, partition, 0, PARTITION_WRITE_PASS, 0));
  set.Locate(200);
  set.MasterStateChanged(200, AUTOMATION_WRITE);
  UserMoves(0, 66);
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, set.Snapshot(1, 0, 200, SNAPSHOT_TO_END));
  ASSERT_EQ(0, set.Snapshot(0, kPartition, 200, SNAPSHOT_TO_END));
  cProgramFileMachineManager& snapped = *set.Machine(0, kPartition);
  EXPECT_EQ(UNDO_AVAILABLE, snapped.GetUndoStatus());
  // A snapshot to the end from 200 keeps the frame at 0 and writes one at 200 with the user's 66
  // and slot 1's 20.
  EXPECT_EQ(Make({{0, 2, {{0, {{0, 10}, {1, 20}}}, {200, {{0, 66}, {1, 20}}}}}}, {{0, 0}}), ReadHost("Prog"));
  EXPECT_FALSE(set.Machine(0, 0)->IsPassRunning()) << "the other pass ended unmerged";
  // Partition 0's pass ended unmerged, and its program recording state is 1 again.
  EXPECT_EQ(1u, mRecords.Record(0, 0)->request.programRecordingState);

  // Event 0 of this file is refused as not editable.
  EXPECT_EQ(ERRVAL_EVENT_NOT_EDITABLE, set.ChangeEventTime(0, kPartition, 0, 50, {4, 10000}, 0, 0));
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, set.DeleteEvent(1, 0, 0, 0, 0));

  // An edit that works locates every machine at the command's position.
  WriteSampleFile();
  ASSERT_EQ(0, set.OpenAll());
  set.MasterStateChanged(0, AUTOMATION_READ);
  ASSERT_EQ(0, set.SetPartitionState(0, kPartition, 0, PARTITION_AUTOMATION_READ, 0));
  mRecord->request.muteRequest = 0;
  // Deleting event 1, the mute off at 0, leaves the mute on from 500 to cover 0; locating at 100
  // plays it as mute value 1.
  ASSERT_EQ(0, set.DeleteEvent(0, kPartition, 1, 0, 100));
  EXPECT_EQ(1, mRecord->request.muteRequest);
  EXPECT_EQ(1, mRecord->request.muteValue) << "the mute change from 500 now holds from 0";
  u32 current = 9;
  ASSERT_EQ(0, set.CurrentEvent(0, kPartition, 1000, &current));
  // With one mute gone, the event at 1000 is now index 2.
  EXPECT_EQ(2u, current);
}

}  // namespace
