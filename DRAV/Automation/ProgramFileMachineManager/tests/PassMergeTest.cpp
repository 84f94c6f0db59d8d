// The merge of a pass into a program file: a golden merge, the thresholds after a stop,
// and the passes that cannot be merged.
#include "DRAV/Automation/ProgramFileMachineManager/PassMerge.h"
#include "DRAV/Automation/ProgramFileMachineManager/ProgramFile.h"
#include "DRAV/Files/LittleEndian.h"
#include "platform/enums/Errval.h"

#include <gtest/gtest.h>

namespace {
using Bytes = std::vector<u8>;
// Set in the offset of a program punch-in mark and used as the default offset of a change. The
// refusal case kPar | 50 points 50 bytes into an empty parameter stream, so the low bits act as an
// offset into that stream.
constexpr u32 kPar = 0x80000000u;

// Serializes one parameter frame at the given time, holding the items in the order given and
// counting them in f.count.
Bytes Frame(u32 time, std::initializer_list<FRAME_ITEM> items) {
  PARAMETER_FRAME f{};
  f.time = time;
  for (const FRAME_ITEM& item : items) f.items[f.count++] = item;
  Bytes out;
  AppendFrame(out, f);
  return out;
}

// Joins byte blobs in order; an empty list gives an empty vector.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A punch mark is a zeroed record of AUTOMATION_EVENT_SIZE bytes with the kind in byte 0, a 24-bit
// time from byte 4, a little-endian offset from byte 10 and the flag in byte 14.
Bytes Mark(u32 kind, u32 time, u32 offset, u8 flag = 0) {
  Bytes r(AUTOMATION_EVENT_SIZE, 0);
  r[0] = static_cast<u8>(kind);
  PutTime24(&r[4], time);
  PutLittleU32(&r[10], offset);
  r[14] = flag;
  return r;
}

// The fields follow the order used in OldFile: kind, start, end (always 0 here), value, bank and
// offset.
Bytes Change(u32 kind, u32 time, u8 value, u16 bank = 0, u32 offset = kPar) {
  Bytes r(AUTOMATION_EVENT_SIZE, 0);
  PutEvent(r.data(), {kind, time, 0, value, bank, offset});
  return r;
}

// Program 1 of bank 10 from 0 (frames at 0, 200, 400), program 2 from 1000 (frames at
// 1000, 1200); unmuted from 0, muted from 600.
Bytes OldFile() {
  // Program 1's frames come first in the blob, so their total size is program 2's frame offset.
  const Bytes first = Cat({Frame(0, {{0, 1}}), Frame(200, {{0, 2}}), Frame(400, {{0, 3}})});
  return BuildProgramFile({{RECORD_PROGRAM_CHANGE, 0, 1000, 1, 10, 0},
                           {RECORD_PROGRAM_CHANGE, 1000, AUTOMATION_TIME_OPEN, 2, 10,
                            static_cast<u32>(first.size())}},
                          {{RECORD_MUTE_CHANGE, 0, AUTOMATION_TIME_OPEN, 0, 0, 0},
                           {RECORD_MUTE_CHANGE, 600, AUTOMATION_TIME_OPEN, 1, 0, 0}},
                          Cat({first, Frame(1000, {{0, 5}}), Frame(1200, {{0, 6}})}));
}

// Runs one pass whose marks open at 100 and close at 300, twice, once with the program punch-out's
// flag set to 1 and once to 0. The merged file must equal one built by hand, byte for byte, and
// must also pass CheckProgramFile.
TEST(PassMerge, APassReplacesTheOldAutomationBetweenItsMarks) {
  const Bytes parameters = Cat({Frame(100, {{0, 9}}), Frame(150, {{1, 4}})});
  const Bytes mute = Cat({Mark(RECORD_PUNCH_IN, 100, 0), Change(RECORD_MUTE_CHANGE, 150, 1),
                          Mark(RECORD_PUNCH_OUT, 300, 0)});
  // With own set to 1 the old frame at 400 goes; with 0 it stays behind the pass's frames, as the
  // expected file shows.
  for (const u8 own : {1, 0}) {
    SCOPED_TRACE(own);
    const Bytes program = Cat({Mark(RECORD_PUNCH_IN, 100, kPar), Change(RECORD_PROGRAM_CHANGE, 150, 3, 11),
                               Mark(RECORD_PUNCH_OUT, 300, 0, own)});
    Bytes merged;
    // The streams go in the order program, mute, parameters; the fourth argument is false here and
    // true in the tests that follow a stop.
    ASSERT_EQ(0, MergePass(OldFile(), {&program, &mute, &parameters}, false, &merged));
    // The pass's own program 3 holds from 150; the old frame at 400 belongs to the old
    // program and is kept only when the pass wrote no program of its own.
    const Bytes firstFrames = Cat({Frame(0, {{0, 1}}), Frame(100, {{0, 9}})});
    const Bytes ownFrames = own ? Frame(150, {{1, 4}}) : Cat({Frame(150, {{1, 4}}), Frame(400, {{0, 3}})});
    // Program 1 now ends at 150, where program 3 of bank 11 begins. Each frame offset is the size
    // of the frames before it: program 3 starts at firstFrames.size(), and program 2 at
    // firstFrames.size() + ownFrames.size().
    const Bytes expected = BuildProgramFile(
        {{RECORD_PROGRAM_CHANGE, 0, 150, 1, 10, 0},
         {RECORD_PROGRAM_CHANGE, 150, 1000, 3, 11, static_cast<u32>(firstFrames.size())},
         {RECORD_PROGRAM_CHANGE, 1000, AUTOMATION_TIME_OPEN, 2, 10,
          static_cast<u32>(firstFrames.size() + ownFrames.size())}},
        // The old mute at 600 repeats the pass's and is dropped.
        {{RECORD_MUTE_CHANGE, 0, AUTOMATION_TIME_OPEN, 0, 0, 0},
         {RECORD_MUTE_CHANGE, 150, AUTOMATION_TIME_OPEN, 1, 0, 0}},
        Cat({firstFrames, ownFrames, Frame(1000, {{0, 5}}), Frame(1200, {{0, 6}})}));
    EXPECT_EQ(expected, merged);
    EXPECT_EQ(0, CheckProgramFile(merged));
  }
}

// With the fourth argument true, anything close after the punch-in at 1000 is pulled onto it. A
// program change at 1124 lands on 1000 and one at 1125 stays; the bounds are 1044 and 1045 for a
// mute change, and 1089 and 1090 for a frame.
TEST(PassMerge, AfterAStopChangesAndFramesCloseAfterThePunchInLieOnIt) {
  struct {
    u32 programAt, muteAt, frameAt;
    u32 programExpected, muteExpected, frameExpected;
  } cases[] = {
      {1124, 1044, 1089, 1000, 1000, 1000},
      {1125, 1045, 1090, 1125, 1045, 1090},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.programAt);
    const Bytes program = Cat({Mark(RECORD_PUNCH_IN, 1000, kPar),
                               Change(RECORD_PROGRAM_CHANGE, c.programAt, 7, 10),
                               Mark(RECORD_PUNCH_OUT, 2000, 0)});
    const Bytes mute = Cat({Mark(RECORD_PUNCH_IN, 1000, 0), Change(RECORD_MUTE_CHANGE, c.muteAt, 0),
                            Mark(RECORD_PUNCH_OUT, 2000, 0)});
    const Bytes parameters = Frame(c.frameAt, {{2, 8}});
    Bytes merged;
    ASSERT_EQ(0, MergePass(OldFile(), {&program, &mute, &parameters}, true, &merged));
    const PROGRAM_FILE_HEADER h = GetHeader(merged.data());
    // The second program event directly follows the first, which sits right after the header; here
    // it is the pass's program 7.
    EXPECT_EQ(c.programExpected, GetEvent(&merged[PROGRAM_FILE_HEADER_SIZE + AUTOMATION_EVENT_SIZE]).start);
    // The old mutes at 0 and 600 lie before the punch-in and remain, so the pass's mute change is
    // the third mute event.
    EXPECT_EQ(c.muteExpected, GetEvent(&merged[h.muteOffset + 2 * AUTOMATION_EVENT_SIZE]).start);
    PARAMETER_FRAME frame;
    u32 next = 0;
    bool found = false;
    // GetFrame returns the offset of the next frame, and the walk ends at the end of the file; a
    // frame that cannot be read stops the case.
    for (u32 at = h.frameOffset; at < merged.size(); at = next) {
      ASSERT_EQ(0, GetFrame(merged, at, &frame, &next));
      // Only the pass's frame uses slot 2, so a match shows where that frame was put.
      found = found || (frame.items[0].slot == 2 && frame.time == c.frameExpected);
    }
    EXPECT_TRUE(found);
  }
}

// Changes at 1010 and 1050 are both close enough to be pulled onto 1000. Only the later value 8
// remains, beside the old program 1, for two program events in all.
TEST(PassMerge, TwoChangesThatLandOnThePunchInKeepTheLater) {
  const Bytes program = Cat({Mark(RECORD_PUNCH_IN, 1000, kPar), Change(RECORD_PROGRAM_CHANGE, 1010, 7, 10),
                             Change(RECORD_PROGRAM_CHANGE, 1050, 8, 10), Mark(RECORD_PUNCH_OUT, 2000, 0)});
  // Marks with no change between them, so the pass writes no mute change.
  const Bytes mute = Cat({Mark(RECORD_PUNCH_IN, 1000, 0), Mark(RECORD_PUNCH_OUT, 2000, 0)});
  const Bytes parameters;
  Bytes merged;
  ASSERT_EQ(0, MergePass(OldFile(), {&program, &mute, &parameters}, true, &merged));
  const PROGRAM_FILE_HEADER h = GetHeader(merged.data());
  ASSERT_EQ(2u, h.programCount);
  const AUTOMATION_EVENT second = GetEvent(&merged[PROGRAM_FILE_HEADER_SIZE + AUTOMATION_EVENT_SIZE]);
  EXPECT_EQ(1000u, second.start);
  EXPECT_EQ(8, second.value);
}

// Each refusal names the step that failed, for the log.
TEST(PassMerge, PassesThatCannotBeMergedAreRefusedWithTheStepThatFailed) {
  const Bytes emptyParameters;
  const Bytes noMarks;
  // Marks from 0 to AUTOMATION_TIME_OPEN with nothing between them remove every old event of that
  // kind, and the merge refuses with ERRVAL_MERGE_EMPTY.
  const Bytes wholeMute = Cat({Mark(RECORD_PUNCH_IN, 0, 0), Mark(RECORD_PUNCH_OUT, AUTOMATION_TIME_OPEN, 0)});
  const Bytes wholeProgram = Cat({Mark(RECORD_PUNCH_IN, 0, kPar), Mark(RECORD_PUNCH_OUT, AUTOMATION_TIME_OPEN, 0)});
  // The change at 400 comes after the one at 500, and the merge refuses with ERRVAL_MERGE_ORDER.
  const Bytes falling = Cat({Mark(RECORD_PUNCH_IN, 100, kPar), Change(RECORD_PROGRAM_CHANGE, 500, 7, 10),
                             Change(RECORD_PROGRAM_CHANGE, 400, 8, 10), Mark(RECORD_PUNCH_OUT, 900, 0)});
  const Bytes fallingMute = Cat({Mark(RECORD_PUNCH_IN, 100, 0), Change(RECORD_MUTE_CHANGE, 500, 1),
                                 Change(RECORD_MUTE_CHANGE, 400, 0), Mark(RECORD_PUNCH_OUT, 900, 0)});
  // Points 50 bytes into a parameter stream that is empty.
  const Bytes pastParameters = Cat({Mark(RECORD_PUNCH_IN, 100, kPar | 50), Mark(RECORD_PUNCH_OUT, 900, 0)});
  const Bytes framed = Cat({Mark(RECORD_PUNCH_IN, 100, kPar), Mark(RECORD_PUNCH_OUT, 900, 0)});
  const Bytes badFrame = {0, 0, 0, 0, 0, 0, 0};  // a frame of no items
  // One byte short of a whole record.
  const Bytes cut(AUTOMATION_EVENT_SIZE - 1, 0);
  const struct {
    const char* name;
    const Bytes* program;
    const Bytes* mute;
    const Bytes* parameters;
    ERRVAL result;
    const char* text;
  } cases[] = {
      {"no program change left", &wholeProgram, &noMarks, &emptyParameters, ERRVAL_MERGE_EMPTY, "Merging program"},
      {"no mute change left", &noMarks, &wholeMute, &emptyParameters, ERRVAL_MERGE_EMPTY, "Merging mute"},
      {"program times fall", &falling, &noMarks, &emptyParameters, ERRVAL_MERGE_ORDER, "Merging program"},
      {"mute times fall", &noMarks, &fallingMute, &emptyParameters, ERRVAL_MERGE_ORDER, "Merging mute"},
      {"a parameter offset past its file", &pastParameters, &noMarks, &emptyParameters, ERRVAL_FILE_TRUNCATED,
       "Merging program"},
      {"a program record cut short", &cut, &noMarks, &emptyParameters, ERRVAL_FILE_TRUNCATED, "Merging program"},
      {"a mute record cut short", &noMarks, &cut, &emptyParameters, ERRVAL_FILE_TRUNCATED, "Merging mute"},
      {"a frame of no items", &framed, &noMarks, &badFrame, ERRVAL_FILE_TRUNCATED, "mMergeSingleProgram"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes merged;
    MERGE_STEP failed = MERGE_STEP_FRAMES;
    // noMarks is an empty stream, so that kind's old events are left as they were.
    EXPECT_EQ(c.result, MergePass(OldFile(), {c.program, c.mute, c.parameters}, false, &merged, &failed));
    EXPECT_STREQ(c.text, MergeStepText(failed));
  }
}

}  // namespace
