// The user's event edits on a program file: moves with their clamps and the frames they
// carry, deletes of mute and program changes, and the refusals.
#include "DRAV/Automation/ProgramFileMachineManager/ProgramFile.h"
#include "DRAV/Automation/ProgramFileMachineManager/ProgramFileEdit.h"
#include "DRAV/Automation/ProgramFileMachineManager/tests/ProgramFileBuilder.h"
#include "platform/enums/Errval.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {
// Program 3 from 0 (frames at 0, 100, 200), program 4 from 1000 (frames at 1000 and
// 1100); unmuted from 0, muted from 500. Index: P3, unmute, mute, P4. Slot 1 is
// global-marked.
const std::vector<FRAME_PLAN> kFirstFrames = {{0, {{0, 10}, {1, 20}}}, {100, {{0, 11}}}, {200, {{0, 12}, {1, 22}}}};
const std::vector<FRAME_PLAN> kSecondFrames = {{1000, {{0, 50}}}, {1100, {{1, 60}}}};
const std::vector<MUTE_PLAN> kMutes = {{0, 0}, {500, 1}};
// The moves below show both values: an event moved onto the one before lands 4 after it (0 becomes
// 4), and one moved past the end lands 4 before 10000, at 9996.
const EVENT_EDIT_LIMITS kLimits{4, 10000};

Bytes Sample() { return Make({{0, 3, kFirstFrames}, {1000, 4, kSecondFrames}}, kMutes); }

// Every call returns the same static array, with slot 1 marked.
bool* GlobalSlots() {
  static bool global[AUTOMATION_SLOT_COUNT] = {};
  global[1] = true;
  return global;
}

TEST(ProgramFileEdit, MovesClampAndCarryTheirFrames) {
  struct CASE {
    std::string what;
    u32 index;
    u32 ticks;
    Bytes expected;
    u32 newIndex;
  };
  // Moving program 4 from 1000 to 1500 folds its frames into a single frame at 1500 holding slot 0
  // = 50 and slot 1 = 60. Moving it to 150 drops program 3's frame at 200 and puts program 4 ahead
  // of the mute at 500, at index 2. The tick 0xFFFFFF is held to 9996, and the mute at 500 moved
  // to 0 lands at 4.
  const std::vector<CASE> cases = {
      {"a program change moved later: a gap without frames, its earlier frames on it", 3, 1500,
       Make({{0, 3, kFirstFrames}, {1500, 4, {{1500, {{0, 50}, {1, 60}}}}}}, kMutes), 3},
      {"a program change moved earlier cuts the previous one's frames", 3, 150,
       Make({{0, 3, {kFirstFrames[0], kFirstFrames[1]}}, {150, 4, kSecondFrames}}, kMutes), 2},
      {"the last event far past the end of the day: one frame before it", 3, 0xFFFFFF,
       Make({{0, 3, kFirstFrames}, {9996, 4, {{9996, {{0, 50}, {1, 60}}}}}}, kMutes), 3},
      {"a mute change moved onto the one before: one frame after it", 2, 0,
       Make({{0, 3, kFirstFrames}, {1000, 4, kSecondFrames}}, {{0, 0}, {4, 1}}), 2},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes edited;
    // Starts at 99, so a match shows the new index was written.
    u32 at = 99;
    ASSERT_EQ(0, MoveProgramFileEvent(Sample(), c.index, c.ticks, kLimits, &edited, &at));
    EXPECT_EQ(0, CheckProgramFile(edited));
    EXPECT_EQ(c.expected, edited);
    EXPECT_EQ(c.newIndex, at);
  }
}

TEST(ProgramFileEdit, DeletesKeepTheSpanAndTheGlobalValues) {
  struct CASE {
    std::string what;
    u32 index;
    Bytes expected;
    u32 newIndex;
  };
  // Deleting program 4 extends program 3 to the open end and adds a frame at 1100 holding only
  // global slot 1 (60). Deleting program 3 starts program 4 at 0 with a first frame of its own
  // slot 0 (50) and program 3's global slot 1 (20). Program 3's global item at 200 (22) follows,
  // and then program 4's frames.
  const std::vector<CASE> cases = {
      {"the first mute: the next one moves to 0", 1,
       Make({{0, 3, kFirstFrames}, {1000, 4, kSecondFrames}}, {{0, 1}}), 1},
      {"a later program change: the one before takes its span and its global items", 3,
       Make({{0, 3, {kFirstFrames[0], kFirstFrames[1], kFirstFrames[2], {1100, {{1, 60}}}}}}, kMutes), 2},
      {"program change 0: the next starts at 0 with a made-up first frame", 0,
       Make({{0, 4, {{0, {{0, 50}, {1, 20}}}, {200, {{1, 22}}}, kSecondFrames[0], kSecondFrames[1]}}}, kMutes), 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes edited;
    u32 at = 99;
    ASSERT_EQ(0, DeleteProgramFileEvent(Sample(), c.index, GlobalSlots(), &edited, &at));
    EXPECT_EQ(0, CheckProgramFile(edited));
    EXPECT_EQ(c.expected, edited);
    EXPECT_EQ(c.newIndex, at);
  }
  // A deleted mute change leaves two equal ones in a row: the second changes nothing.
  Bytes edited;
  u32 at = 0;
  // The index reads program 3, then the mutes at 0, 10 and 20 as entries 1, 2 and 3.
  const Bytes threeMutes = Make({{0, 3, {}}}, {{0, 0}, {10, 1}, {20, 0}});
  // Removing the mute at 10 leaves the mutes at 0 and 20 both unmuted, so the one at 20 goes too,
  // and the new index is 1.
  ASSERT_EQ(0, DeleteProgramFileEvent(threeMutes, 2, GlobalSlots(), &edited, &at));
  EXPECT_EQ(Make({{0, 3, {}}}, {{0, 0}}), edited);
  EXPECT_EQ(1u, at);
}

TEST(ProgramFileEdit, RefusalsChangeNothing) {
  const Bytes single = Make({{0, 3, {}}}, {{0, 1}});
  struct CASE {
    std::string what;
    const Bytes* file;
    bool move;
    u32 index;
    ERRVAL result;
  };
  const Bytes sample = Sample();
  const std::vector<CASE> cases = {
      {"move the first mute", &sample, true, 1, ERRVAL_EVENT_NOT_EDITABLE},
      {"move program change 0", &sample, true, 0, ERRVAL_EVENT_NOT_EDITABLE},
      {"delete the only mute", &single, false, 1, ERRVAL_EVENT_NOT_EDITABLE},
      {"delete the only program change", &single, false, 0, ERRVAL_EVENT_NOT_EDITABLE},
      {"move at the event count", &sample, true, 4, ERRVAL_OUT_OF_RANGE},
      {"delete at the event count", &sample, false, 4, ERRVAL_OUT_OF_RANGE},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes edited;
    u32 at = 77;
    // Each move asks for tick 600. A refusal must leave edited empty and at still 77.
    const ERRVAL err = c.move ? MoveProgramFileEvent(*c.file, c.index, 600, kLimits, &edited, &at)
                              : DeleteProgramFileEvent(*c.file, c.index, GlobalSlots(), &edited, &at);
    EXPECT_EQ(c.result, err);
    EXPECT_TRUE(edited.empty());
    EXPECT_EQ(77u, at);
  }
}

}  // namespace
