// One machine's event edits and snapshots: what reaches its files, its undo and the
// user interfaces.
#include "DRAV/Automation/ProgramFileMachineManager/tests/MachineFixture.h"
#include "DRAV/Automation/ProgramFileMachineManager/tests/ProgramFileBuilder.h"
#include "platform/enums/Errval.h"

namespace {

constexpr u32 kTag = 0x55;
const EVENT_EDIT_LIMITS kLimits{4, 10000};
const std::vector<FRAME_PLAN> kFirstFrames = {{0, {{0, 10}, {1, 20}}}, {100, {{0, 11}}}, {200, {{0, 12}, {1, 22}}}};
const std::vector<FRAME_PLAN> kSecondFrames = {{1000, {{0, 50}}}, {1100, {{1, 60}}}};
const std::vector<MUTE_PLAN> kMutes = {{0, 0}, {500, 1}};

class MachineEditTest : public MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    mOriginal = Make({{0, 3, kFirstFrames}, {1000, 4, kSecondFrames}}, kMutes);
    WriteProgramFile(mOriginal);
    ASSERT_EQ(0, mMachine->Open());
    mCore.Clear();
  }
  std::vector<u32> EventLocates() {
    std::vector<u32> values;
    for (const CORE_NOTICE& n : mCore.Notices())
      if (n.type == RESPONSE_AUTOMATION_EVENT_LOCATE) values.push_back(n.tag == kTag ? n.value : 0xDEAD);
    return values;
  }
  // A pass at a standstill at the position.
  void StartPass(u32 state, s32 position) {
    mRecord->partitionState = state;
    mMachine->Locate(position);
    mMachine->MasterStateChanged(position, AUTOMATION_WRITE);
    ASSERT_TRUE(mMachine->IsPassRunning());
  }
  Bytes mOriginal;
};

TEST_F(MachineEditTest, EditsAreUndoablePassesAndTellWhereTheEventStands) {
  // Refusals: the first mute cannot move (48 keeps the index); an index past the last is 6.
  EXPECT_EQ(ERRVAL_EVENT_NOT_EDITABLE, mMachine->ChangeEventTime(1, 600, kLimits, kTag));
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, mMachine->DeleteEvent(4, kTag));
  EXPECT_EQ(std::vector<u32>{1}, EventLocates());
  EXPECT_EQ(mOriginal, ReadHost("Prog"));
  EXPECT_FALSE(std::filesystem::exists(HostPath("ProgB")));

  // Program 4 moved earlier than the mute change: it now stands at index 2.
  mCore.Clear();
  ASSERT_EQ(0, mMachine->ChangeEventTime(3, 150, kLimits, kTag));
  const Bytes moved = Make({{0, 3, {kFirstFrames[0], kFirstFrames[1]}}, {150, 4, kSecondFrames}}, kMutes);
  EXPECT_EQ(moved, ReadHost("Prog"));
  EXPECT_EQ(moved, mMachine->ProgramFile()) << "opened again";
  EXPECT_EQ(mOriginal, ReadHost("ProgB"));
  EXPECT_EQ(UNDO_AVAILABLE, mMachine->GetUndoStatus());
  EXPECT_EQ(std::vector<u32>{2}, EventLocates());
  EXPECT_TRUE(mCore.Database()->CurrentSessionDirty());

  // The last event deleted: 48 gives the index before it.
  mCore.Clear();
  ASSERT_EQ(0, mMachine->DeleteEvent(3, kTag));
  EXPECT_EQ(std::vector<u32>{2}, EventLocates());
  EXPECT_EQ(Make({{0, 3, {kFirstFrames[0], kFirstFrames[1]}}, {150, 4, kSecondFrames}}, {{0, 0}}),
            ReadHost("Prog"));
  mMachine->Undo(0);
  EXPECT_EQ(moved, ReadHost("Prog"));
}

TEST_F(MachineEditTest, AWriteSnapshotHoldsTheValuesUpToTheNextProgramChange) {
  StartPass(PARTITION_WRITE_PASS, 100);
  UserMoves(0, 77);
  ASSERT_EQ(0, mMachine->Snapshot(100, SNAPSHOT_TO_NEXT_PROGRAM_CHANGE));
  // Everything between the position and program 4 is replaced, the mute change too.
  EXPECT_EQ(Make({{0, 3, {kFirstFrames[0], {100, {{0, 77}, {1, 20}}}}}, {1000, 4, kSecondFrames}}, {{0, 0}}),
            ReadHost("Prog"));
  EXPECT_EQ(mOriginal, ReadHost("ProgB"));
  EXPECT_EQ(UNDO_AVAILABLE, mMachine->GetUndoStatus());
  EXPECT_FALSE(mMachine->IsPassRunning());
  EXPECT_TRUE(ReadHost("TProg").empty()) << "fresh pass files";
}

TEST_F(MachineEditTest, ATouchSnapshotToTheEndCarriesTheGlobalValueOnAndEndingAPassDropsIt) {
  mRecord->slots[1].globalMark = 1;
  StartPass(PARTITION_TOUCH_PASS, 100);
  UserMoves(1, 44);
  ASSERT_EQ(0, mMachine->Snapshot(100, SNAPSHOT_TO_END));
  // Slot 1 is the user's: its old values after the position give way to 44, in program 4
  // at its first value only; slot 0 and the mute change go on as they were.
  const Bytes snapped = Make({{0, 3, {kFirstFrames[0], {100, {{0, 11}, {1, 44}}}, {200, {{0, 12}}}}},
                              {1000, 4, {kSecondFrames[0], {1100, {{1, 44}}}}}},
                             kMutes);
  EXPECT_EQ(snapped, ReadHost("Prog"));
  EXPECT_EQ(UNDO_AVAILABLE, mMachine->GetUndoStatus());

  // A pass another machine's snapshot ends: nothing merged, undo comes back.
  StartPass(PARTITION_TOUCH_PASS, 300);
  EXPECT_EQ(UNDO_NONE, mMachine->GetUndoStatus());
  UserMoves(0, 99);
  mMachine->EndPass(300);
  EXPECT_FALSE(mMachine->IsPassRunning());
  EXPECT_EQ(snapped, ReadHost("Prog"));
  EXPECT_TRUE(ReadHost("TPar").empty());
  EXPECT_EQ(1u, mRecord->slots[0].playbackState) << "everything plays again";
  EXPECT_EQ(UNDO_AVAILABLE, mMachine->GetUndoStatus());
}

}  // namespace
