// The time axis driven step by step: each scenario is a row of MIDI events and silences
// (a wait that ran out) with the machine calls and notifications it must give. Time
// code runs at 25 frames (MTC rate code 1) for a 25-frame session, so a frame is 5 ticks.
#include "DRAV/Automation/cTimecodeAxis.h"
#include "DRAV/Automation/tests/AutomationDoubles.h"
#include "platform/enums/Errval.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// MTC rate code for 25 frames a second. With the 25-frame session a frame is 5 ticks, so frame 100
// is tick 500.
constexpr u8 kCode25 = 1;
// Flywheel compensation in frames. A 400 ms silence after running at frame 110 stops at (110 + 3)
// × 5 = 565, while a fourth stall or a step back stops at (110 + 3 − 2) × 5 = 555.
constexpr s32 kCompensation = 3;
// Originator passed with each command; the notices that command raises carry it back.
constexpr u32 kTag = 77;

TIMECODE_STATUS At25(s32 frame) { return FramesToTimecode(frame, ARITHMETIC_25); }

// WAKE: a wake-up that brings no MIDI event and is no silence (a command woke the thread).
enum STEP_KIND { QUARTER, TICK, FULL, SILENCE, WAKE };
// One entry of a scenario; frame is used only by QUARTER and FULL steps.
struct STEP {
  STEP_KIND kind;
  s32 frame;
};

// Quarter-frame times every second frame from first to last, with the tick between.
std::vector<STEP> Rolling(s32 first, s32 last) {
  std::vector<STEP> steps;
  // Quarters at first, first + 2, up to last, with a TICK between consecutive ones; Rolling(100,
  // 108) gives five quarters and four ticks.
  for (s32 f = first; f <= last; f += 2) {
    steps.push_back({QUARTER, f});
    if (f + 2 <= last) steps.push_back({TICK, 0});
  }
  return steps;
}

std::vector<STEP> Join(std::initializer_list<std::vector<STEP>> parts) {
  std::vector<STEP> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The calls without the frames of running time code (the first frame stays).
std::vector<std::string> WithoutFrames(const std::vector<std::string>& calls) {
  std::vector<std::string> kept;
  // rfind at position 0 is a prefix test, so "Frame 555" is dropped while "FirstFrame 550" is
  // kept.
  for (const std::string& call : calls)
    if (call.rfind("Frame ", 0) != 0) kept.push_back(call);
  return kept;
}

// Lock, locate, master state and rate match, without the originator.
std::vector<CORE_NOTICE> AxisNotices(const std::vector<CORE_NOTICE>& notices) {
  // The originator is zeroed so that scenarios compare only each notice's type and value.
  std::vector<CORE_NOTICE> kept;
  for (const CORE_NOTICE& n : notices)
    if (n.type == RESPONSE_TIMECODE_LOCK || n.type == RESPONSE_TIMECODE_LOCATE ||
        n.type == RESPONSE_AUTOMATION_MASTER_STATE || n.type == RESPONSE_TIMECODE_MATCH)
      kept.push_back({n.type, n.value, 0});
  return kept;
}

// One step of MIDI events (or a silence) into the axis; returns its next wait.
u32 Feed(cTimecodeAxis& axis, const STEP& step) {
  // Every step carries both rates and both times; only the flags depend on the kind. A WAKE
  // therefore sets no flag and is passed as no silence.
  TIMECODE_EVENTS events{};
  events.quarterFrame = step.kind == QUARTER;
  events.fullFrame = step.kind == FULL;
  events.quarterFrameRate = events.fullFrameRate = kCode25;
  events.quarterFrameTime = events.fullFrameTime = At25(step.frame);
  events.frameTick = step.kind == TICK;
  return axis.Step(events, step.kind == SILENCE);
}

class TimecodeAxisTest : public testing::Test {
 protected:
  // Same order as each scenario sets up its own axis: session rate, then SessionOpened, then
  // compensation, after which the notices are cleared.
  void SetUp() override {
    mAxis.SetSessionRate(TIMECODE_RATE_25, 0);
    mAxis.SessionOpened();
    mAxis.SetFlywheelCompensation(kCompensation, 0);
    mCore.Clear();
  }

  void Run(const std::vector<STEP>& steps) {
    for (const STEP& step : steps) mLastWait = Feed(mAxis, step);
  }

  // Declared before mAxis, which is built on them, so they are constructed first.
  cRecordingCore mCore;
  cRecordingMachines mMachines;
  cTimecodeAxis mAxis{mCore, mMachines};
  // Wait returned by the last Feed, checked against the axis's named constants.
  u32 mLastWait = 0;
};

// setup runs on the axis before the steps. calls are the expected machine calls without running
// frames, and notices are the expected output of AxisNotices.
struct SCENARIO {
  const char* name;
  std::function<void(cTimecodeAxis&)> setup;
  std::vector<STEP> steps;
  std::vector<std::string> calls;
  std::vector<CORE_NOTICE> notices;
};

// Builders for expected notices with originator 0, matching what AxisNotices keeps.
CORE_NOTICE Match(bool on) { return {RESPONSE_TIMECODE_MATCH, on ? 1u : 0u, 0}; }
CORE_NOTICE Lock(bool on) { return {RESPONSE_TIMECODE_LOCK, on ? 1u : 0u, 0}; }
CORE_NOTICE Located(s32 frame) { return {RESPONSE_TIMECODE_LOCATE, At25(frame), 0}; }
CORE_NOTICE Master(u32 state) { return {RESPONSE_AUTOMATION_MASTER_STATE, state, 0}; }

TEST_F(TimecodeAxisTest, ScenariosDriveTheMachinesAndTellTheUserInterfaces) {
  const auto none = [](cTimecodeAxis&) {};
  // In the start rows the fourth advance arrives with quarter time 108, and the machines start two
  // frames on at 110, tick 550. In the last-minute row, 2158500 frames at 25 is 86340 s, i.e.
  // 23:59:00, so the first frame 2158498 + 2 lands on tick 10792500, where writing ends.
  const SCENARIO scenarios[] = {
      {"three advances do not start", none, Rolling(100, 106), {}, {Match(true)}},
      {"the fourth advance starts two frames on", none, Rolling(100, 108),
       {"FirstFrame 550"}, {Match(true), Lock(true)}},
      {"a full frame and 200 ms of silence locate", none, {{FULL, 100}, {SILENCE, 0}},
       {"Locate 500"}, {Match(true), Located(100)}},
      {"a wake-up without time code keeps the full frame's locate", none,
       {{FULL, 100}, {WAKE, 0}, {SILENCE, 0}}, {"Locate 500"}, {Match(true), Located(100)}},
      {"time code after a full frame drops its locate", none,
       {{FULL, 100}, {QUARTER, 102}, {SILENCE, 0}}, {}, {Match(true)}},
      {"400 ms of silence stop at the frame plus the compensation", none,
       Join({Rolling(100, 108), {{SILENCE, 0}}}),
       {"FirstFrame 550", "Stop 565", "Locate 565"}, {Match(true), Lock(true), Lock(false)}},
      {"a third stall keeps running", none,
       Join({Rolling(100, 108), {{QUARTER, 108}, {QUARTER, 108}, {QUARTER, 108}}}),
       {"FirstFrame 550"}, {Match(true), Lock(true)}},
      {"a fourth stall stops at the compensation minus 2", none,
       Join({Rolling(100, 108), {{QUARTER, 108}, {QUARTER, 108}, {QUARTER, 108}, {QUARTER, 108}}}),
       {"FirstFrame 550", "Stop 555", "Locate 555"}, {Match(true), Lock(true), Lock(false)}},
      {"a step back stops at the compensation minus 2", none,
       Join({Rolling(100, 108), {{QUARTER, 100}}}),
       {"FirstFrame 550", "Stop 555", "Locate 555"}, {Match(true), Lock(true), Lock(false)}},
      {"drop-in writes from the in frame and reads from the out frame",
       [](cTimecodeAxis& axis) {
         // In and out at 00:00:05:00 and 00:00:06:00 in 25-frame terms. SetDropInEnable accepts
         // only after the times are set.
         axis.SetDropInTimes(At25(125), At25(150), 0);
         axis.SetDropInEnable(true, 0);
         axis.SetMasterState(AUTOMATION_WRITE, 0);
       },
       // Set before any MTC, the times count 30 frames a second: frames 150 and 180.
       Rolling(100, 180), {"State 0", "FirstFrame 550", "State 750", "State 900"},
       {Match(true), Lock(true), Master(AUTOMATION_WRITE), Master(AUTOMATION_READ)}},
      {"the day's last minute ends writing",
       [](cTimecodeAxis& axis) { axis.SetMasterState(AUTOMATION_WRITE, 0); },
       Rolling(2158490, 2158498), {"State 0", "State 10792500", "FirstFrame 10792500"},
       {Match(true), Lock(true), Master(AUTOMATION_READ)}},
      {"a rate mismatch locates no machine",
       [](cTimecodeAxis& axis) { axis.SetSessionRate(TIMECODE_RATE_30, 0); },
       {{FULL, 100}, {SILENCE, 0}}, {}, {Match(false), Located(100)}},
  };
  for (const SCENARIO& s : scenarios) {
    SCOPED_TRACE(s.name);
    // Each scenario builds its own axis and doubles, so no state carries over between rows.
    cRecordingCore core;
    cRecordingMachines machines;
    cTimecodeAxis axis(core, machines);
    axis.SetSessionRate(TIMECODE_RATE_25, 0);
    axis.SessionOpened();
    axis.SetFlywheelCompensation(kCompensation, 0);
    s.setup(axis);
    // Only the core's notices are cleared. Machine calls made by setup, such as "State 0" from
    // SetMasterState, stay and appear in the expected calls.
    core.Clear();
    for (const STEP& step : s.steps) Feed(axis, step);
    EXPECT_EQ(s.calls, WithoutFrames(machines.calls));
    EXPECT_EQ(s.notices, AxisNotices(core.Notices()));
  }
}

TEST_F(TimecodeAxisTest, RunningTimeCodeTicksFramesAndWaitsForSilence) {
  // Quarters 100 to 110 start the axis at the fourth advance and keep it running.
  Run(Rolling(100, 110));
  EXPECT_TRUE(mAxis.IsRunning());
  EXPECT_EQ(cTimecodeAxis::kRunningSilenceMs, mLastWait);
  // Start at 110, the tick to 111, the next time at 112.
  const std::vector<std::string> expected = {"FirstFrame 550", "Frame 555", "Frame 560"};
  EXPECT_EQ(expected, mMachines.calls);
  EXPECT_EQ(At25(112), mAxis.GetTimecode());
  // A full frame while running answers with the settle wait instead of the running silence wait.
  Run({{FULL, 40}});
  EXPECT_EQ(cTimecodeAxis::kFullFrameSettleMs, mLastWait);
}

// A command's wake-up while a full frame settles: the master state reaches the machines at
// once, and the locate still follows the silence.
TEST_F(TimecodeAxisTest, AMasterStateSetWhileAFullFrameSettlesKeepsItsLocate) {
  Run({{FULL, 100}});
  mAxis.SetMasterState(AUTOMATION_READ, kTag);
  Run({{WAKE, 0}});
  // The wake-up keeps the settle wait running rather than ending it.
  EXPECT_EQ(cTimecodeAxis::kFullFrameSettleMs, mLastWait);
  EXPECT_EQ((std::vector<std::string>{"State 0"}), mMachines.calls);
  Run({{SILENCE, 0}});
  EXPECT_EQ((std::vector<std::string>{"State 0", "Locate 500"}), mMachines.calls);
}

TEST_F(TimecodeAxisTest, ALocateWhileWritingEndsAndRestartsTheRecording) {
  mAxis.SetMasterState(AUTOMATION_WRITE, kTag);
  // The first locate, at frame 100 (tick 500), comes while writing; its calls are then cleared so
  // only the second locate's calls are checked.
  Run({{FULL, 100}, {SILENCE, 0}});
  mMachines.calls.clear();
  Run({{FULL, 200}, {SILENCE, 0}});
  // Locating while writing ends the recording at the old tick 500, locates, and restarts recording
  // at frame 200 (tick 1000); the axis then waits with no timeout.
  const std::vector<std::string> expected = {"EndRecording 500", "Locate 1000",
                                             "StartRecording 1000"};
  EXPECT_EQ(expected, mMachines.calls);
  EXPECT_EQ(cTimecodeAxis::kWaitForever, mLastWait);
}

TEST_F(TimecodeAxisTest, SafeModeStopsAtTheOldPositionBeforeALocate) {
  mAxis.SetSafeMode(true, kTag);
  Run({{FULL, 100}, {SILENCE, 0}});
  mMachines.calls.clear();
  Run({{FULL, 200}, {SILENCE, 0}});
  // Safe mode adds a stop and a locate at the old tick 500 before the locate to 1000.
  const std::vector<std::string> expected = {"Stop 500", "Locate 500", "Locate 1000"};
  EXPECT_EQ(expected, mMachines.calls);
}

TEST_F(TimecodeAxisTest, MasterStateFollowsDropInAndTheLastMinute) {
  // Enabling drop-in fails until both times are set.
  EXPECT_EQ(ERRVAL_DROP_IN_TIMES, mAxis.SetDropInEnable(true, kTag));
  ASSERT_EQ(0, mAxis.SetDropInTimes(At25(125), At25(150), kTag));
  ASSERT_EQ(0, mAxis.SetDropInEnable(true, kTag));
  EXPECT_EQ(0, mAxis.SetMasterState(AUTOMATION_WRITE, kTag));
  // With drop-in enabled, a WRITE request is stored and announced as DROP_IN, carrying the
  // command's tag.
  EXPECT_EQ(static_cast<u32>(AUTOMATION_DROP_IN), mAxis.GetMasterState());
  EXPECT_EQ(AUTOMATION_DROP_IN, mCore.Database()->GetMasterState());
  EXPECT_EQ((CORE_NOTICE{RESPONSE_AUTOMATION_MASTER_STATE, AUTOMATION_DROP_IN, kTag}), mCore.Notices().back());
  // Master states are range-checked; 4 is rejected.
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, mAxis.SetMasterState(4, kTag));
  // Switching drop-in off ends writing.
  ASSERT_EQ(0, mAxis.SetDropInEnable(false, kTag));
  EXPECT_EQ(static_cast<u32>(AUTOMATION_READ), mAxis.GetMasterState());
}

TEST_F(TimecodeAxisTest, DropInTimesAreCheckedAndAnOutBeforeTheInMovesAfterIt) {
  // Before any MTC the time code pair counts 30 frames a second.
  ASSERT_EQ(0, mAxis.SetDropInTimes(MakeTimecode(0, 0, 5, 0), MakeTimecode(0, 0, 4, 0), kTag));
  EXPECT_EQ((CORE_NOTICE{RESPONSE_DROP_IN_TIMES, MakeTimecode(0, 0, 5, 0), kTag}), mCore.Notices().back());
  EXPECT_EQ(MakeTimecode(0, 0, 5, 1), mCore.seconds.back());
  TIMECODE_STATUS in = 0, out = 0;
  mCore.Database()->GetAutomationDropInTimes(&in, &out);
  EXPECT_EQ(MakeTimecode(0, 0, 5, 1), out);
  // A pair inside the day's last minute is rejected.
  EXPECT_EQ(ERRVAL_DROP_IN_TIMES,
            mAxis.SetDropInTimes(MakeTimecode(23, 59, 30, 0), MakeTimecode(23, 59, 40, 0), kTag));
  // A new offset moves both times and switches drop-in off.
  ASSERT_EQ(0, mAxis.SetDropInEnable(true, kTag));
  mCore.Clear();
  mAxis.SetSessionOffset(MakeTimecode(0, 0, 1, 0), kTag);
  const std::vector<CORE_NOTICE> expected = {
      {RESPONSE_SESSION_OFFSET, MakeTimecode(0, 0, 1, 0), kTag},
      {RESPONSE_DROP_IN_TIMES, MakeTimecode(0, 0, 5, 25), kTag},
      {RESPONSE_DROP_IN_ENABLE, 0, 0}};
  // The offset notice and the moved drop-in times carry the tag, while the notice switching
  // drop-in off carries originator 0.
  EXPECT_EQ(expected, mCore.Notices());
}

TEST_F(TimecodeAxisTest, FlywheelCompensationAndSafeModeAreStoredAndSaved) {
  // Compensation is limited to −30..30. A rejected value leaves the stored one, kCompensation from
  // SetUp, unchanged.
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, mAxis.SetFlywheelCompensation(31, kTag));
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, mAxis.SetFlywheelCompensation(-31, kTag));
  EXPECT_EQ(kCompensation, mCore.storedCompensation);
  ASSERT_EQ(0, mAxis.SetFlywheelCompensation(-30, kTag));
  EXPECT_EQ(-30, mCore.storedCompensation);
  EXPECT_EQ(-30, mCore.Database()->GetAutomationFlywheelCompensation());
  // Safe mode is both stored and written to the database, and each accepted setting raises exactly
  // one notice.
  mAxis.SetSafeMode(true, kTag);
  EXPECT_EQ(1, mCore.storedSafeMode);
  EXPECT_TRUE(mCore.Database()->GetAutomationSafeMode());
  const std::vector<CORE_NOTICE> expected = {
      {RESPONSE_FLYWHEEL_COMPENSATION, static_cast<u32>(-30), kTag},
      {RESPONSE_AUTOMATION_SAFE_MODE, 1, kTag}};
  EXPECT_EQ(expected, mCore.Notices());
}

}  // namespace
