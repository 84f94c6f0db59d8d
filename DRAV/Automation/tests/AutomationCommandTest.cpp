// The automation commands through the engine's dispatch, against twelve machines on a
// temporary root: the marks, the preconditions that answer at once, the order of the
// pending and complete notifications, and what the sender's values do.
#include "DRAV/Automation/tests/AutomationCommandFixture.h"

#include <thread>

namespace {
// The rate code given with each quarter-frame time; the frames fed are converted with
// ARITHMETIC_30.
constexpr u8 kCode30 = 3;

// Every test starts inside a session: all machines are created and opened, automation is enabled,
// and the notices are cleared.
class AutomationCommandTest : public AutomationCommandFixture {
 protected:
  void SetUp() override { Start(true); }
};

// Each case is rejected before any work starts: the result comes straight back and not even a
// pending notice is sent. Forcing a command's mark to the wrong kind answers
// ERRVAL_UNKNOWN_COMMAND.
TEST_F(AutomationCommandTest, PreconditionsAnswerAtOnceAndSendNothing) {
  // 23:59:30 lies within the last minute of the automation day.
  cChangeAutomationEventTimeCommand lastMinute(0, 1, 1, MakeTimecode(23, 59, 30, 0));
  cAutomationCreateSessionCommand immediateCreate;
  immediateCreate.mark = MARK_IMMEDIATE;
  cSetSessionOffsetCommand stateChangingOffset(0);
  stateChangingOffset.mark = MARK_STATE_CHANGING;
  struct CASE {
    const char* what;
    cAutomationCommand* command;
    ERRVAL result;
  };
  const CASE cases[] = {
      {"an event moved into the day's last minute", &lastMinute, ERRVAL_PAST_AUTOMATION_DAY},
      {"mark 0 with code 300", &immediateCreate, ERRVAL_UNKNOWN_COMMAND},
      {"mark 1 with code 309", &stateChangingOffset, ERRVAL_UNKNOWN_COMMAND},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so the empty check covers only this case's command.
    mCore.Clear();
    EXPECT_EQ(c.result, Run(*c.command));
    EXPECT_TRUE(mCore.Notices().empty());
  }
}

// A helper thread feeds rising times until the axis runs. While it runs, the snapshot, event-move
// and event-delete commands each answer ERRVAL_TIMECODE_RUNNING directly, with no pending or
// complete notice.
TEST_F(AutomationCommandTest, WhileTimeCodeRunsMachineCommandsAnswer703) {
  std::atomic<bool> done{false};
  std::thread midi([&] {
    // Each pass advances two frames. The feed starts at frame 1000, which is 00:00:33:10 at 30
    // frames a second.
    for (s32 frame = 1000; !done; frame += 2) {
      mEngine.QuarterFrameTime(kCode30, FramesToTimecode(frame, ARITHMETIC_30));
      mEngine.QuarterFrameTick();
    }
  });
  TIMECODE_STATUS time = 0;
  TIMECODE_RATE rate{};
  const bool started = WaitUntil([&] { return mEngine.FetchTimecode(&time, &rate); });
  cAutomationSnapshotCommand snapshot(0, 1, SNAPSHOT_TO_END);
  cChangeAutomationEventTimeCommand move(0, 1, 1, MakeTimecode(0, 0, 10, 0));
  cDeleteAutomationEventCommand remove(0, 1, 1);
  const ERRVAL results[] = {Run(snapshot), Run(move), Run(remove)};
  done = true;
  midi.join();
  // `started` is asserted only after the join, because an early return would destroy a
  // still-joinable thread and terminate the process.
  ASSERT_TRUE(started);
  for (ERRVAL result : results) EXPECT_EQ(ERRVAL_TIMECODE_RUNNING, result);
  // Other notices, such as time-code ones, may appear; only the two command notices are ruled out.
  for (u32 type : Types()) {
    EXPECT_NE(static_cast<u32>(RESPONSE_AUTOMATION_PENDING), type);
    EXPECT_NE(static_cast<u32>(RESPONSE_AUTOMATION_COMPLETE), type);
  }
}

// onNotice reads remove.result at each notice, showing the result is still unwritten at pending
// and is 0 by complete. The completion notice carries the work's own result (no event 9), yet the
// session is still marked dirty.
TEST_F(AutomationCommandTest, StateChangingCommandsCompleteBetweenPendingAndComplete) {
  cDeleteAutomationEventCommand remove(0, 1, 9);
  std::vector<ERRVAL> resultAt;
  mCore.onNotice = [&](u32 type) {
    if (type == RESPONSE_AUTOMATION_PENDING || type == RESPONSE_AUTOMATION_COMPLETE)
      resultAt.push_back(remove.result);
  };
  EXPECT_EQ(0, Run(remove));
  // Cleared while the captured locals still exist, since a later notice, for instance from
  // TearDown, would otherwise call a lambda whose captures are gone.
  mCore.onNotice = nullptr;
  EXPECT_EQ((std::vector<ERRVAL>{kNotWritten, ERRVAL_OK}), resultAt) << "29 before the completion, 30 after it";
  EXPECT_EQ(static_cast<u32>(ERRVAL_OUT_OF_RANGE), Completed()) << "no event 9: the work's result";
  EXPECT_TRUE(mCore.Database()->CurrentSessionDirty());

  mCore.Clear();
  // Unit 5 is past UnitCount's 3. Undo is state-changing, so it answers 0 and reports the range
  // error only in its completion notice.
  cAutomationUndoPassCommand undo(5, 0);
  EXPECT_EQ(0, Run(undo));
  EXPECT_EQ(static_cast<u32>(ERRVAL_OUT_OF_RANGE), Completed()) << "a unit the system lacks";
}

// Every present unit has four machine files from the session's creation, but a command
// may only name a machine the unit has now: unit 0 repartitioned into two machines, unit 2
// not partitioned at all.
TEST_F(AutomationCommandTest, CommandsNamingAMachineTheUnitLacksAnswerOutOfRange) {
  // Unit 0 keeps partitions 0 and 1 only. Unit 2 has none, although its four machine files still
  // exist.
  mCore.machineCounts[0] = 2;
  mCore.machineCounts[2] = 0;
  AutomationEventDataBlock block{};
  u32 index = 0;
  cSetAutomationPartitionState state(0, 2, PARTITION_AUTOMATION_READ);
  cSetAutomationPartitionState stateUnpartitioned(2, 0, PARTITION_AUTOMATION_READ);
  cAutomationUndoPassCommand undo(0, 2);
  cAutomationRedoPassCommand redo(0, 3);
  cAutomationSnapshotCommand snapshot(0, 3, SNAPSHOT_TO_END);
  cGetAutomationEventDataCommand data(0, 2, 0, &block);
  cChangeAutomationEventTimeCommand move(0, 2, 1, MakeTimecode(0, 0, 10, 0));
  cDeleteAutomationEventCommand remove(0, 3, 1);
  cGetCurrentAutomationEventCommand current(0, 3, &index);
  struct CASE {
    const char* what;
    cAutomationCommand* command;
  };
  const CASE cases[] = {
      {"312 partition state", &state},     {"312 on an unpartitioned unit", &stateUnpartitioned},
      {"318 undo", &undo},                 {"319 redo", &redo},
      {"321 snapshot", &snapshot},         {"326 event data", &data},
      {"327 event time", &move},           {"328 delete event", &remove},
      {"329 current event", &current},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    mCore.Clear();
    // Immediate commands answer ERRVAL_OUT_OF_RANGE directly with no notice. State-changing ones
    // answer 0, send pending then complete, and carry the error in the completion.
    if (c.command->mark == MARK_IMMEDIATE) {
      EXPECT_EQ(ERRVAL_OUT_OF_RANGE, Run(*c.command));
      EXPECT_TRUE(mCore.Notices().empty()) << "no partition state is set or sent";
    } else {
      EXPECT_EQ(0, Run(*c.command));
      EXPECT_EQ((std::vector<u32>{RESPONSE_AUTOMATION_PENDING, RESPONSE_AUTOMATION_COMPLETE}), Types());
      EXPECT_EQ(static_cast<u32>(ERRVAL_OUT_OF_RANGE), Completed());
    }
  }
  // The machines the unit has still answer.
  mCore.Clear();
  // Partition 1 is below unit 0's count of 2. Its state notice carries the new state and the
  // sender's tag.
  cSetAutomationPartitionState kept(0, 1, PARTITION_AUTOMATION_READ);
  EXPECT_EQ(0, Run(kept));
  EXPECT_EQ((CORE_NOTICE{RESPONSE_PARTITION_AUTOMATION_STATE, PARTITION_AUTOMATION_READ, kTag}),
            mCore.Notices().back());
  cGetCurrentAutomationEventCommand currentKept(0, 1, &index);
  EXPECT_EQ(0, Run(currentKept));
}

// A write pass whose file is deleted before the snapshot commits it. The snapshot still answers 0,
// but its completion carries a nonzero failure and the master state falls back to read.
TEST_F(AutomationCommandTest, ASnapshotReportsItsCommitFailureAndEndsWriting) {
  iPartitionAutomation& records = *mEngine.GetPartitionInterface();
  cRecordingPartition partition;
  PARTITION_AUTOMATION_REQUEST* request = records.AttachPartition(0, 1, &partition);
  // Detaches on every way out of the test, including an ASSERT's early return.
  struct DETACH {
    iPartitionAutomation& records;
    ~DETACH() { records.DetachPartition(0, 1); }
  } detach{records};
  cSetAutomationPartitionState writePass(0, 1, PARTITION_WRITE_PASS);
  ASSERT_EQ(0, Run(writePass));
  cSetAutomationMasterStateCommand write(AUTOMATION_WRITE);
  ASSERT_EQ(0, Run(write));
  // The command only marks the state; the frame thread hands it to the machines at its next
  // step. The machine's pass has started once it drives its record.
  ASSERT_TRUE(WaitUntil([&] {
    // drivenByPlayback is read under the partition's record lock, which the frame thread also
    // uses.
    cRecordLock lock(records, 0, 1);
    return request->drivenByPlayback != 0;
  }));
  // The machine plays from memory, but its file is gone when the pass is committed.
  std::filesystem::remove(mRoot + "/F/Orvex/DriveC/Auto/Temp/Prog_00_01.mvx");
  mCore.Clear();
  cAutomationSnapshotCommand snapshot(0, 1, SNAPSHOT_TO_NEXT_PROGRAM_CHANGE);
  EXPECT_EQ(0, Run(snapshot));
  EXPECT_NE(0u, Completed());
  // 0xDEAD is what Completed returns when no completion notice was sent.
  EXPECT_NE(0xDEADu, Completed());
  EXPECT_EQ(static_cast<u32>(AUTOMATION_READ), mEngine.GetMasterState());
}

TEST_F(AutomationCommandTest, TheSendersValuesAreCheckedAndCut) {
  cSetAutomationPartitionState unitFive(5, 0, PARTITION_AUTOMATION_READ);
  // Unit 5 is out of range for three units, and this immediate command sends no notice.
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, Run(unitFive));
  EXPECT_TRUE(mCore.Notices().empty());

  cAutomationSetWorkingSessionName nullName(nullptr);
  EXPECT_EQ(0, Run(nullName));
  char name[32] = "x";
  mCore.Database()->GetCurrentSessionName(name, sizeof name);
  // A null name becomes an empty name, and the notice's value is 0.
  EXPECT_STREQ("", name);
  EXPECT_EQ((CORE_NOTICE{RESPONSE_WORKING_SESSION_NAME, 0, kTag}), mCore.Notices().back());
  cAutomationSetWorkingSessionName longName("A name of more than sixteen");
  EXPECT_EQ(0, Run(longName));
  mCore.Database()->GetCurrentSessionName(name, sizeof name);
  // The name is cut to 16 characters.
  EXPECT_STREQ("A name of more t", name);

  cGetAutomationEventDataCommand noBlock(0, 1, 0, nullptr);
  cGetCurrentAutomationEventCommand noIndex(0, 1, nullptr);
  cCorrectAutomationTimecodeCommand noTime(nullptr);
  // A null output or input pointer answers ERRVAL_OUT_OF_RANGE.
  for (cAutomationCommand* command : std::initializer_list<cAutomationCommand*>{&noBlock, &noIndex, &noTime})
    EXPECT_EQ(ERRVAL_OUT_OF_RANGE, Run(*command));

  AutomationEventDataBlock block{};
  cGetAutomationEventDataCommand data(0, 1, 0, &block);
  EXPECT_EQ(0, Run(data));
  EXPECT_EQ(2u, block.count) << "a new file's program and mute";
  TIMECODE_STATUS time = MakeTimecode(0, 0, 0, 31);
  cCorrectAutomationTimecodeCommand correct(&time);
  EXPECT_EQ(0, Run(correct));
  // Frame 31 is carried into the seconds at 30 frames a second: 31 − 30 leaves frame 1 of second
  // 1.
  EXPECT_EQ(MakeTimecode(0, 0, 1, 1), time);

  mEngine.SetEnabled(false, kTag);
  EXPECT_EQ(ERRVAL_NO_SESSION, Run(data));
  // With no session, both commands answer ERRVAL_NO_SESSION; unit five answered out-of-range
  // earlier, so the session check comes before the range check.
  EXPECT_EQ(ERRVAL_NO_SESSION, Run(unitFive));
}

}  // namespace
