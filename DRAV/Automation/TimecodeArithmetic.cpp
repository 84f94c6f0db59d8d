/*
 * Converts packed time codes to frame counts since midnight and back for 24, 25, 30 and 30
 * drop-frame counting, and turns frame positions into ticks on the automation time axis.
 * TimecodeToFrames and FramesToTimecode are inverses within one day. FramesToTimecode first wraps
 * its count into the day from the DayLength table, and NormaliseTimecode and TicksToTimecode rely
 * on that wrap. MtcConversion pairs an arithmetic with ticks per frame, which is 125 divided by
 * the frame rate, and SessionConversion and AutomationDayEndTicks build on that pair.
 */
#include "DRAV/Automation/TimecodeArithmetic.h"

#include <cmath>

namespace {
constexpr s32 kSecondsPerMinute = 60;
constexpr s32 kMinutesPerHour = 60;
constexpr s32 kHoursPerDay = 24;
// MTC carries the hours in five bits; the frame thread takes them modulo a day.
constexpr s32 kMtcHours = 32;
// Drop-frame counting leaves out frames 0 and 1 of every minute but each tenth.
constexpr s32 kDropFramesPerMinute = 2;
// Ten drop-frame minutes: 10 × 1800 frames, less 2 in each of nine minutes, so 18000 − 18.
constexpr s32 kDropFramesPerTenMinutes = 17982;
// A minute that drops: 1800 − 2 frames.
constexpr s32 kDropFramesPerMinuteAfterFirst = 1798;
constexpr double kNtscFramesPerSecond = 29.97;

// Frames in 24 hours and the start of the day's last minute, per arithmetic. The
// drop-frame minute keeps the table value, one frame below 2589408 - 1798.
constexpr s32 kDayLength[] = {2073600, 2160000, 2589408, 2592000};
constexpr s32 kDayMinusOneMinute[] = {2072160, 2158500, 2587609, 2590200};

// Indexed by MTC rate code; here each code equals its arithmetic's own value.
constexpr TIMECODE_ARITHMETIC kArithmeticOfCode[] = {ARITHMETIC_24, ARITHMETIC_25,
                                                     ARITHMETIC_30_DROP, ARITHMETIC_30};
}  // namespace

u8 HoursOf(TIMECODE_STATUS time) { return static_cast<u8>(time); }
u8 MinutesOf(TIMECODE_STATUS time) { return static_cast<u8>(time >> 8); }
u8 SecondsOf(TIMECODE_STATUS time) { return static_cast<u8>(time >> 16); }
u8 FramesOf(TIMECODE_STATUS time) { return static_cast<u8>(time >> 24); }

u32 FramesPerSecond(TIMECODE_ARITHMETIC arithmetic) {
  switch (arithmetic) {
    case ARITHMETIC_24: return 24;
    case ARITHMETIC_25: return 25;
    default: return 30;
  }
}

// The & 3 keeps any arithmetic value inside the four-entry table.
s32 DayLength(TIMECODE_ARITHMETIC arithmetic) { return kDayLength[arithmetic & 3]; }

s32 DayMinusOneMinute(TIMECODE_ARITHMETIC arithmetic) {
  return kDayMinusOneMinute[arithmetic & 3];
}

// Example, drop frame 01:10:00:00: 70 minutes, 4200 seconds, 126000 frames, less 2 × (70 − 7) =
// 126, gives 125874.
s32 TimecodeToFrames(TIMECODE_STATUS time, TIMECODE_ARITHMETIC arithmetic) {
  const s32 fps = static_cast<s32>(FramesPerSecond(arithmetic));
  const s32 minutes = MinutesOf(time) + HoursOf(time) * kMinutesPerHour;
  const s32 seconds = SecondsOf(time) + minutes * kSecondsPerMinute;
  s32 frames = FramesOf(time) + seconds * fps;
  if (arithmetic == ARITHMETIC_30_DROP)
    frames -= kDropFramesPerMinute * (minutes - minutes / 10);
  return frames;
}

TIMECODE_STATUS FramesToTimecode(s32 frames, TIMECODE_ARITHMETIC arithmetic) {
  const s32 day = DayLength(arithmetic);
  // C++ % keeps the sign, so a negative count stays negative and gets the day added; at 25 fps −1
  // becomes 2159999, which reads 23:59:59:24.
  frames %= day;
  if (frames < 0) frames += day;
  if (arithmetic == ARITHMETIC_30_DROP) {
    // Adds back the dropped labels: 18 for each full ten minutes, and 2 for each minute after the
    // first of the block. 1800 frames gives rest 1800 and (1800 − 2) / 1798 = 1, so 1802, which
    // reads 00:01:00:02. 125874 is exactly 7 blocks, becomes 126000 and reads 01:10:00:00.
    const s32 tens = frames / kDropFramesPerTenMinutes;
    const s32 rest = frames % kDropFramesPerTenMinutes;
    frames += 9 * kDropFramesPerMinute * tens;
    if (rest >= kDropFramesPerMinute)
      frames += kDropFramesPerMinute * ((rest - kDropFramesPerMinute) / kDropFramesPerMinuteAfterFirst);
  }
  const s32 fps = static_cast<s32>(FramesPerSecond(arithmetic));
  const s32 seconds = frames / fps;
  const s32 minutes = seconds / kSecondsPerMinute;
  const s32 hours = (minutes / kMinutesPerHour) % kHoursPerDay;
  return MakeTimecode(static_cast<u8>(hours), static_cast<u8>(minutes % kMinutesPerHour),
                      static_cast<u8>(seconds % kSecondsPerMinute), static_cast<u8>(frames % fps));
}

// A dropped label moves back: drop-frame 00:01:00:00 counts 1798 frames and returns as
// 00:00:59:28. Hours past the day wrap: at 25 fps, 25:00:00:00 becomes 01:00:00:00.
TIMECODE_STATUS NormaliseTimecode(TIMECODE_STATUS time, TIMECODE_ARITHMETIC arithmetic) {
  return FramesToTimecode(TimecodeToFrames(time, arithmetic), arithmetic);
}

TIMECODE_CONVERSION MtcConversion(u8 rateCode, TIMECODE_RATE sessionRate) {
  // Code 2 runs at 29.97 unless the session is TIMECODE_RATE_30_DROP; code 3 runs at 29.97 only
  // for TIMECODE_RATE_30_AT_29_97. At 25 fps a frame lasts 5 ticks; at 29.97 it lasts about 4.17.
  const TIMECODE_ARITHMETIC arithmetic = kArithmeticOfCode[rateCode & 3];
  double speed = FramesPerSecond(arithmetic);
  if (arithmetic == ARITHMETIC_30_DROP && sessionRate != TIMECODE_RATE_30_DROP)
    speed = kNtscFramesPerSecond;
  if (arithmetic == ARITHMETIC_30 && sessionRate == TIMECODE_RATE_30_AT_29_97)
    speed = kNtscFramesPerSecond;
  return {arithmetic, AUTOMATION_TICKS_PER_SECOND / speed};
}

TIMECODE_CONVERSION SessionConversion(TIMECODE_RATE sessionRate) {
  return MtcConversion(ExpectedMtcCode(sessionRate), sessionRate);
}

u8 ExpectedMtcCode(TIMECODE_RATE sessionRate) {
  switch (sessionRate) {
    case TIMECODE_RATE_24: return 0;
    case TIMECODE_RATE_25: return 1;
    case TIMECODE_RATE_30_DROP_29_97:
    case TIMECODE_RATE_30_DROP: return 2;
    default: return 3;
  }
}

bool IsValidMtcTime(TIMECODE_STATUS time, u8 rateCode) {
  // Hours may go up to 31 here, not only to 23.
  const u32 fps = FramesPerSecond(kArithmeticOfCode[rateCode & 3]);
  return HoursOf(time) < kMtcHours && MinutesOf(time) < kMinutesPerHour &&
         SecondsOf(time) < kSecondsPerMinute && FramesOf(time) < fps;
}

// A frame before the offset counts into the next day: with offset 100, frame 40, the 25 fps day of
// 2160000 and 5 ticks a frame, the result is (2160000 − 60) × 5 = 10799700.
s32 FramesToTicks(s32 frame, s32 offsetFrame, s32 dayLength, double ticksPerFrame) {
  s32 frames = frame - offsetFrame;
  if (frames < 0) frames += dayLength;
  return static_cast<s32>(std::lround(frames * ticksPerFrame));
}

TIMECODE_STATUS TicksToTimecode(u32 ticks, s32 offsetFrame, TIMECODE_CONVERSION conversion) {
  // Ticks are rounded to the nearest whole frame before the offset is added; FramesToTimecode
  // wraps a sum that runs past the day.
  const s32 frames = static_cast<s32>(std::lround(ticks / conversion.ticksPerFrame));
  return FramesToTimecode(offsetFrame + frames, conversion.arithmetic);
}

// At 25 fps this is 2158500 × 5 = 10792500 ticks.
s32 AutomationDayEndTicks(TIMECODE_CONVERSION conversion) {
  return static_cast<s32>(std::lround(DayMinusOneMinute(conversion.arithmetic) *
                                      conversion.ticksPerFrame));
}
