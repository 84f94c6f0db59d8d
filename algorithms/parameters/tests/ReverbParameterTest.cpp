// The reverb parameters on the reverb stand-in: the values they hand it, their texts, the
// binding checks, and what the stand-in sends.
#include <gtest/gtest.h>

#include <set>

#include "algorithms/parameters/ReverbParameters.h"
#include "algorithms/parameters/tests/ParameterRig.h"
#include "algorithms/reverb/cReverb.h"
#include "platform/enums/Errval.h"

namespace {

// Row numbers of the two-row table that the value test builds: the scale row comes first, then the
// row of the case under test.
constexpr u32 kScaleRow = 0;
constexpr u32 kCaseRow = 1;
constexpr s16 kScaleValue = 110;  // section time 1.03^110 / 343 s

// Builds {REVERB_VALUE_OPCODE, 0, number, word low byte first}. For REVERB_TILT with -300, the
// word bytes are 0xD4, 0xFE, 0xFF, 0xFF. Fractional values travel as thousandths, as the table
// shows: bass 11 hands 1.2 and sends 1200.
Bytes ValueBytes(REVERB_VALUE number, s32 word) {
  return ValueCommand(REVERB_VALUE_OPCODE, number, word);
}

// The cast is unchecked, so it is valid only after UseReverb has put the reverb algorithm into the
// rig, never on the rig's default SelfAlgorithm.
cReverb* ReverbOf(ParameterRig& rig) { return static_cast<cReverb*>(rig.algorithm.get()); }

// A rig whose algorithm is the reverb stand-in.
void UseReverb(ParameterRig& rig) { rig.algorithm.reset(CreateReverbAlgorithm()); }

// One table case: the row's factory and range, the system sample rate and the value to set. Then
// what must follow: the number GetValue reports for value number `number`, the chip commands of
// that pass in order, and both display texts.
struct REVERB_CASE {
  const char* name;
  PARAMETER_FACTORY factory;
  s16 maximum;
  s16 minimum;
  u32 sampleRate;
  s16 value;
  REVERB_VALUE number;
  double handed;
  std::vector<Bytes> sent;
  const char* shortText;
  const char* longText;
};

// The test chips' diffusor 0 follows the scale (its value over the declared maximum): full
// value 200 from 0.5 up, else 2 x 100 x scale + 10.5; diffusor 1 follows the mid RT: full
// value 150 from 0.25 up.
const REVERB_CASE kCases[] = {
    {"bass 11", CreateBassRT, 25, 0, 44100, 11, REVERB_BASS_MULTIPLIER, 1.2, {ValueBytes(REVERB_BASS_MULTIPLIER, 1200)}, " 1.2", " 1.2 * Mid"},
    {"bass 25", CreateBassRT, 25, 0, 44100, 25, REVERB_BASS_MULTIPLIER, 4.0, {ValueBytes(REVERB_BASS_MULTIPLIER, 4000)}, " 4.0", " 4.0 * Mid"},
    {"tilt -3", CreateTilt, 10, -10, 44100, -3, REVERB_TILT, -0.3, {ValueBytes(REVERB_TILT, -300)}, "-3", "-3 (Early)"},
    {"tilt 0", CreateTilt, 10, -10, 44100, 0, REVERB_TILT, 0.0, {ValueBytes(REVERB_TILT, 0)}, "0", "0 (Flat)"},
    {"tilt 4", CreateTilt, 10, -10, 44100, 4, REVERB_TILT, 0.4, {ValueBytes(REVERB_TILT, 400)}, "4", "4 (Late)"},
    {"wander 19", CreateWander, 480, 0, 44100, 19, REVERB_WANDER, 0.0, {ValueBytes(REVERB_WANDER, 0)}, "0.95", "0.95 Milliseconds"},
    {"wander 480", CreateWander, 480, 0, 44100, 480, REVERB_WANDER, 24.0, {ValueBytes(REVERB_WANDER, 24)}, "24.00", "24.00 Milliseconds"},
    {"rear predelay 5 at 48", CreateRearPredelay, 50, 0, 48000, 5, REVERB_REAR_PREDELAY, 240.0, {ValueBytes(REVERB_REAR_PREDELAY, 240)}, "+  5 ms", "+   5 Milliseconds"},
    {"predelay 20 at 44.1", CreatePredelay, 500, 0, 44100, 20, REVERB_PREDELAY, 882.0, {ValueBytes(REVERB_PREDELAY, 882)}, " 20 ms", " 20 Milliseconds"},
    {"predelay 500 at 96", CreatePredelay, 500, 0, 96000, 500, REVERB_PREDELAY, 48000.0, {ValueBytes(REVERB_PREDELAY, 48000)}, "500 ms", "500 Milliseconds"},
    {"mid RT 0", CreateMidRT, 100, 0, 44100, 0, REVERB_MID_RT, 0.0, {{25, 0, 1, 11}, ValueBytes(REVERB_MID_RT, 0)}, "0.096", "0.096 Seconds"},
    {"mid RT 40", CreateMidRT, 100, 0, 44100, 40, REVERB_MID_RT, 0.4, {{25, 0, 1, 150}, ValueBytes(REVERB_MID_RT, 400)}, "0.811", "0.811 Seconds"},
    {"mid RT 50", CreateMidRT, 100, 0, 44100, 50, REVERB_MID_RT, 0.5, {{25, 0, 1, 150}, ValueBytes(REVERB_MID_RT, 500)}, "1.036", " 1.04 Seconds"},
    {"mid RT 72", CreateMidRT, 100, 0, 44100, 72, REVERB_MID_RT, 0.72, {{25, 0, 1, 150}, ValueBytes(REVERB_MID_RT, 720)}, "2.034", " 2.03 Seconds"},
    {"scale 0", CreateScale, 127, 0, 44100, 0, REVERB_SCALE, 0.0, {{25, 0, 0, 11}, ValueBytes(REVERB_SCALE, 0)}, " 1.0", " 1.0 Meters"},
    {"scale 32", CreateScale, 127, 0, 44100, 32, REVERB_SCALE, 32.0, {{25, 0, 0, 61}, ValueBytes(REVERB_SCALE, 32)}, " 2.6", " 2.6 Meters"},
    {"scale 127", CreateScale, 127, 0, 44100, 127, REVERB_SCALE, 127.0, {{25, 0, 0, 200}, ValueBytes(REVERB_SCALE, 127)}, "42.7", "42.7 Meters"},
    {"ambience 0", CreateAmbience, 127, 0, 44100, 0, REVERB_AMBIENCE, 0.0, {ValueBytes(REVERB_AMBIENCE, 0)}, " 2.0", " 2.0 Meters"},
    {"ambience 127", CreateAmbience, 127, 0, 44100, 127, REVERB_AMBIENCE, 127.0, {ValueBytes(REVERB_AMBIENCE, 127)}, "85.4", "85.4 Meters"},
    {"definition 50", CreateDefinition, 100, 0, 44100, 50, REVERB_DEFINITION, 0.5, {ValueBytes(REVERB_DEFINITION, 500)}, "50", "50"},
    {"shape 68", CreateShape, 255, 0, 44100, 68, REVERB_SHAPE, 68.0, {ValueBytes(REVERB_SHAPE, 68)}, " 68", " 68"},
    {"spread 68", CreateSpread, 255, 0, 44100, 68, REVERB_SPREAD, 68.0, {ValueBytes(REVERB_SPREAD, 68)}, " 68", " 68"},
    {"spin 32", CreateSpin, 64, 0, 44100, 32, REVERB_SPIN, 32.0, {ValueBytes(REVERB_SPIN, 32)}, "32", "32"},
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const REVERB_CASE& c, std::ostream* out) { *out << c.name; }

class ReverbValueTest : public testing::TestWithParam<REVERB_CASE> {};

// A move of one value sends its command and nothing else.
TEST_P(ReverbValueTest, MoveHandsTheValueAndShowsIt) {
  const REVERB_CASE& c = GetParam();
  // Starts at the other end of the range so that the Set is a real change: mid RT 0 starts at its
  // maximum 100, and tilt -3 starts at its minimum -10.
  const s16 start = c.value == c.minimum ? c.maximum : c.minimum;
  ParameterRig rig({Row(CreateScale, 127, kScaleValue), Row(c.factory, c.maximum, start, c.minimum)},
                   c.sampleRate);
  UseReverb(rig);
  ASSERT_EQ(0, rig.Start());
  // Sends the start values first. Pass clears the log, so the next Pass holds only what the move
  // sent.
  rig.Pass();
  ASSERT_EQ(0, rig.Set(kCaseRow, c.value));

  // The whole list must match, so a move that sends any extra command fails. Scale 32 sends
  // diffusor 0 first: 32/127 is below 0.5, so 2 x 100 x 32/127 + 10.5 = 60.9, which rounds to 61.
  // Mid RT 40 is over 0.25, so diffusor 1 gets its full 150.
  EXPECT_EQ(c.sent, rig.Pass());
  EXPECT_DOUBLE_EQ(c.handed, ReverbOf(rig)->GetValue(c.number));
  EXPECT_EQ(c.shortText, rig.ShortText(kCaseRow));
  EXPECT_EQ(c.longText, rig.LongText(kCaseRow));
}

// CaseName turns a case name such as "tilt -3" into the test name tilt__3.
INSTANTIATE_TEST_SUITE_P(Classes, ReverbValueTest, testing::ValuesIn(kCases), CaseName<REVERB_CASE>);

// One row per reverb class, in kRowValues order. Bass RT sits on element 3, and spread has maximum
// 200 against shape's 255, so DeclarationsReachTheReverb can see that each declaration arrived.
std::vector<PARAMETER_INIT_STRUCT> EveryReverbRow() {
  return {Row(CreateScale, 127, kScaleValue), Row(CreateMidRT, 100, 72),
          Row(CreateBassRT, 25, 11, 0, 3),    Row(CreateDefinition, 100, 10),
          Row(CreateShape, 255, 0),           Row(CreateSpread, 200, 0),
          Row(CreateAmbience, 127, 10),       Row(CreateSpin, 64, 0),
          Row(CreateWander, 480, 0),          Row(CreateTilt, 10, 0, -10),
          Row(CreatePredelay, 500, 20),       Row(CreateRearPredelay, 50, 5)};
}

// Each row's value number on the stand-in, in the order of EveryReverbRow.
constexpr REVERB_VALUE kRowValues[] = {
    REVERB_SCALE,    REVERB_MID_RT, REVERB_BASS_MULTIPLIER, REVERB_DEFINITION,
    REVERB_SHAPE,    REVERB_SPREAD, REVERB_AMBIENCE,        REVERB_SPIN,
    REVERB_WANDER,   REVERB_TILT,   REVERB_PREDELAY,        REVERB_REAR_PREDELAY};

TEST(ReverbParameters, EveryClassStartsAtBothSpeedsAndEveryMoveReachesTheCard) {
  // 48 kHz runs at normal speed and 96 kHz at double speed, since GainTableSystem reports double
  // speed above 48000.
  for (u32 rate : {48000u, 96000u}) {
    ParameterRig rig(EveryReverbRow(), rate);
    UseReverb(rig);
    ASSERT_EQ(0, rig.Start()) << rate;
    rig.Pass();
    for (u32 row = 0; row < std::size(kRowValues); ++row) {
      cParameter* parameter = rig.Parameter(row);
      // Steps up by one, or wraps to the minimum at the maximum: scale at 110 moves to 111, and
      // tilt at 0 moves to 1.
      const s16 moved = parameter->GetValue() == parameter->GetMaximum()
                            ? parameter->GetMinimum()
                            : static_cast<s16>(parameter->GetValue() + 1);
      ASSERT_EQ(0, rig.Set(row, moved));
      const std::vector<Bytes> sent = rig.Pass();
      ASSERT_FALSE(sent.empty()) << row;
      // Only the last command is checked, because a scale or mid RT move can send a diffusor
      // command before its value command. Byte 2 is the value number.
      EXPECT_EQ(REVERB_VALUE_OPCODE, sent.back()[0]) << row;
      EXPECT_EQ(kRowValues[row], sent.back()[2]) << row;
    }
  }
}

TEST(ReverbParameters, DeclarationsReachTheReverb) {
  ParameterRig rig(EveryReverbRow());
  UseReverb(rig);
  ASSERT_EQ(0, rig.Start());
  const cReverb* reverb = ReverbOf(rig);
  // Row 1 is the mid RT row, so the reverb must hold that very parameter. Element 3 comes from row
  // 2, and the maxima come from rows 4, 5 and 0.
  EXPECT_EQ(rig.Parameter(1), reverb->GetMidRTParameter());
  EXPECT_EQ(3u, reverb->GetBassRTElement());
  EXPECT_EQ(255, reverb->GetShapeMaximum());
  EXPECT_EQ(200, reverb->GetSpreadMaximum());
  EXPECT_EQ(127, reverb->GetScaleMaximum());
}

// Command 213 formats values below the minimum too: no table read outside, no logarithm
// of a negative number.
TEST(ReverbParameters, ValueBelowTheTablesShowsUnknown) {
  ParameterRig rig(EveryReverbRow());
  UseReverb(rig);
  ASSERT_EQ(0, rig.Start());
  // Rows 1 and 2 are mid RT and bass RT, whose minimum is 0, so -1 lies below their range.
  EXPECT_EQ("???", rig.Display(1, -1));
  EXPECT_EQ("???", rig.Display(2, -1));
}

// Every class refuses an algorithm that is no reverb stand-in, whatever its tag says.
TEST(ReverbParameters, OtherAlgorithmsFailTheStart) {
  for (PARAMETER_FACTORY factory :
       {CreateMidRT, CreateBassRT, CreateDefinition, CreateShape, CreateSpread, CreateScale,
        CreateAmbience, CreateSpin, CreateWander, CreateTilt, CreatePredelay, CreateRearPredelay}) {
    for (u32 tag : {ALGORITHM_TAG_DELAY, ALGORITHM_TAG_REVERB}) {
      // Each class sits alone in a table over the rig's own SelfAlgorithm, which is tagged first
      // as delay, then as reverb.
      ParameterRig rig({Row(factory, 10, 0)}, 44100, tag);
      EXPECT_EQ(ERRVAL_HOOK_FAILED, rig.Start()) << tag;
    }
  }
}

TEST(ReverbParameters, PostProcessAnswersWhetherItSent) {
  ParameterRig rig(EveryReverbRow());
  UseReverb(rig);
  ASSERT_EQ(0, rig.Start());
  bool ran = false;
  // SystemRun answers true on a pass that sent something. The first pass after Start sends the
  // start values and the second has nothing dirty. Moving tilt (row 9) to 2 makes the next pass
  // send again.
  EXPECT_TRUE(rig.algorithm->SystemRun(false, false, &ran));
  EXPECT_FALSE(rig.algorithm->SystemRun(false, false, &ran));
  ASSERT_EQ(0, rig.Set(9, 2));
  EXPECT_TRUE(rig.algorithm->SystemRun(false, false, &ran));
}

// A command that fails latches: the rest of its pass and every later pass send nothing.
TEST(ReverbParameters, FailedCommandLatches) {
  ParameterRig rig(EveryReverbRow());
  UseReverb(rig);
  ASSERT_EQ(0, rig.Start());
  rig.Pass();
  // Moves bass RT (row 2) and tilt (row 9) so that both go out in the same pass.
  ASSERT_EQ(0, rig.Set(2, 20));
  ASSERT_EQ(0, rig.Set(9, 5));
  // Sets the partition to fail at its current call count. The bass command is still logged, tilt's
  // command never appears, and one refusal is counted.
  rig.partition.failAtCall = rig.partition.calls;
  EXPECT_EQ(std::vector<Bytes>({ValueBytes(REVERB_BASS_MULTIPLIER, 2200)}), rig.Pass());
  EXPECT_EQ(rig.partition.failure, rig.algorithm->GetDSPError());
  EXPECT_EQ(1u, rig.algorithm->GetRefusedCommandCount());

  // After the latch, even a fresh move (predelay, row 10, to 40) sends nothing.
  ASSERT_EQ(0, rig.Set(10, 40));
  EXPECT_TRUE(rig.Pass().empty());
}

}  // namespace
