/*
 * Checks the time code functions against worked values: time codes and frame counts converted both
 * ways for each arithmetic, counts outside one day wrapped into it, the drop-frame day length, the
 * tick factor chosen from an MTC rate code and a session rate, the tick where the automation day
 * ends, and the range check on incoming MTC times. Each test is an independent table or list of
 * expectations with no shared state.
 */
#include "DRAV/Automation/TimecodeArithmetic.h"

#include <gtest/gtest.h>

namespace {

struct CONVERSION_CASE {
  TIMECODE_STATUS time;
  TIMECODE_ARITHMETIC arithmetic;
  s32 frames;
};

TEST(TimecodeArithmetic, TimeCodesAndFrameCountsConvertBothWays) {
  // Each row is checked in both directions. For example, one hour at 25 frames is 3600 × 25 =
  // 90000. In drop-frame counting, ten minutes are 18000 frames less two for each of nine minutes,
  // giving 17982, and an hour is six of those, 107892. 00:01:00:02 is frame 1800 because frames 0
  // and 1 of minute one are skipped.
  const CONVERSION_CASE cases[] = {
      {MakeTimecode(1, 0, 0, 0), ARITHMETIC_25, 90000},
      {MakeTimecode(0, 10, 0, 0), ARITHMETIC_30_DROP, 17982},
      {MakeTimecode(0, 1, 0, 2), ARITHMETIC_30_DROP, 1800},
      {MakeTimecode(1, 0, 0, 0), ARITHMETIC_30_DROP, 107892},
      {MakeTimecode(0, 0, 59, 29), ARITHMETIC_30_DROP, 1799},
      {MakeTimecode(23, 59, 59, 23), ARITHMETIC_24, 2073599},
      {MakeTimecode(12, 34, 56, 29), ARITHMETIC_30, ((12 * 60 + 34) * 60 + 56) * 30 + 29},
  };
  for (const CONVERSION_CASE& c : cases) {
    EXPECT_EQ(c.frames, TimecodeToFrames(c.time, c.arithmetic)) << c.frames;
    EXPECT_EQ(c.time, FramesToTimecode(c.frames, c.arithmetic)) << c.frames;
  }
}

TEST(TimecodeArithmetic, CountsOutsideTheDayWrapIntoIt) {
  // One frame before zero wraps to the day's last frame at 25 frames a second.
  EXPECT_EQ(MakeTimecode(23, 59, 59, 24), FramesToTimecode(-1, ARITHMETIC_25));
  EXPECT_EQ(MakeTimecode(23, 59, 59, 29), FramesToTimecode(-1, ARITHMETIC_30_DROP));
  EXPECT_EQ(MakeTimecode(0, 0, 0, 5), FramesToTimecode(DayLength(ARITHMETIC_24) + 5, ARITHMETIC_24));
  // A frame before the offset lies in the next day on the time axis.
  EXPECT_EQ(FramesToTicks(-25 + 100, 100, DayLength(ARITHMETIC_25), 5.0),
            (DayLength(ARITHMETIC_25) - 25) * 5);
}

TEST(TimecodeArithmetic, DropFrameDayKeepsItsTableValue) {
  // 2589408 is 24 times the drop-frame hour of 107892 frames from the conversion table.
  EXPECT_EQ(2589408, DayLength(ARITHMETIC_30_DROP));
  EXPECT_EQ(2587609, DayMinusOneMinute(ARITHMETIC_30_DROP));
}

TEST(TimecodeArithmetic, RateCodeAndSessionRateChooseTheFactor) {
  // The factors imply 125 ticks a second (125 / 25 gives the 5.0 below). For codes 3 and 2, the
  // session rate decides whether a frame is 125 / 30 or 125 / 29.97 ticks.
  EXPECT_DOUBLE_EQ(125 / 29.97, MtcConversion(3, TIMECODE_RATE_30_AT_29_97).ticksPerFrame);
  EXPECT_DOUBLE_EQ(125 / 30.0, MtcConversion(3, TIMECODE_RATE_30).ticksPerFrame);
  EXPECT_DOUBLE_EQ(125 / 30.0, MtcConversion(2, TIMECODE_RATE_30_DROP).ticksPerFrame);
  EXPECT_DOUBLE_EQ(125 / 29.97, MtcConversion(2, TIMECODE_RATE_30_DROP_29_97).ticksPerFrame);
  EXPECT_DOUBLE_EQ(5.0, MtcConversion(1, TIMECODE_RATE_30).ticksPerFrame);
  EXPECT_EQ(ARITHMETIC_30, SessionConversion(TIMECODE_RATE_30_AT_29_97).arithmetic);
  EXPECT_EQ(ARITHMETIC_30_DROP, SessionConversion(TIMECODE_RATE_30_DROP).arithmetic);
  const u8 expected[] = {0, 1, 2, 3, 3, 2};
  for (u32 rate = 0; rate < 6; ++rate)
    EXPECT_EQ(expected[rate], ExpectedMtcCode(static_cast<TIMECODE_RATE>(rate))) << rate;
}

TEST(TimecodeArithmetic, EachRateEndsTheAutomationDayAtItsLastMinute) {
  struct {
    u8 code;
    TIMECODE_RATE rate;
    s32 ticks;
  } cases[] = {
      {0, TIMECODE_RATE_24, 10792500},
      {1, TIMECODE_RATE_25, 10792500},
      {3, TIMECODE_RATE_30, 10792500},
      {3, TIMECODE_RATE_30_AT_29_97, 10803303},
      {2, TIMECODE_RATE_30_DROP_29_97, 10792497},
      {2, TIMECODE_RATE_30_DROP, 10781704},
  };
  // For the 24, 25 and plain 30 rows, 10792500 is 86340 s (23:59:00) × 125 ticks.
  for (const auto& c : cases)
    EXPECT_EQ(c.ticks, AutomationDayEndTicks(MtcConversion(c.code, c.rate))) << c.rate;
}

TEST(TimecodeArithmetic, MtcTimesOutsideTheirRangeAreNotUsable) {
  // Code 1 accepts frame 24, code 0 rejects it, and code 3 accepts 29. Minutes or seconds of 60
  // fail, while hours pass up to 31.
  EXPECT_TRUE(IsValidMtcTime(MakeTimecode(23, 59, 59, 24), 1));
  EXPECT_FALSE(IsValidMtcTime(MakeTimecode(0, 0, 0, 25), 1));
  EXPECT_FALSE(IsValidMtcTime(MakeTimecode(0, 0, 0, 24), 0));
  EXPECT_TRUE(IsValidMtcTime(MakeTimecode(0, 0, 0, 29), 3));
  EXPECT_FALSE(IsValidMtcTime(MakeTimecode(0, 60, 0, 0), 3));
  EXPECT_FALSE(IsValidMtcTime(MakeTimecode(0, 0, 60, 0), 3));
  EXPECT_TRUE(IsValidMtcTime(MakeTimecode(31, 0, 0, 0), 3));
  EXPECT_FALSE(IsValidMtcTime(MakeTimecode(32, 0, 0, 0), 3));
}

}  // namespace
