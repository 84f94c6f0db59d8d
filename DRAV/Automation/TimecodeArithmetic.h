#pragma once
// Time-code arithmetic of the automation engine: time codes to frame counts and back for
// the four frame arithmetics, the length of a day, and positions in ticks (125 a second)
// on the automation time axis. Pure functions.
#include "DRAV/interface/DravTypes.h"
#include "platform/os/Types.h"

enum TIMECODE_ARITHMETIC : u32 {
  ARITHMETIC_24 = 0,
  ARITHMETIC_25 = 1,
  ARITHMETIC_30_DROP = 2,
  ARITHMETIC_30 = 3,
};

constexpr u32 AUTOMATION_TICKS_PER_SECOND = 125;
constexpr u8 MTC_RATE_CODE_NONE = 255;

// One conversion pair: the arithmetic that counts frames and the ticks one frame lasts.
struct TIMECODE_CONVERSION {
  TIMECODE_ARITHMETIC arithmetic;
  double ticksPerFrame;
};

u8 HoursOf(TIMECODE_STATUS time);
u8 MinutesOf(TIMECODE_STATUS time);
u8 SecondsOf(TIMECODE_STATUS time);
u8 FramesOf(TIMECODE_STATUS time);

u32 FramesPerSecond(TIMECODE_ARITHMETIC arithmetic);
// Frames in 24 hours, and the frame at which the day's last minute starts.
s32 DayLength(TIMECODE_ARITHMETIC arithmetic);
s32 DayMinusOneMinute(TIMECODE_ARITHMETIC arithmetic);

// Frames since midnight; hours count as given.
s32 TimecodeToFrames(TIMECODE_STATUS time, TIMECODE_ARITHMETIC arithmetic);
// The time code of a frame count, which is first brought into the day (a negative count
// has the day length added).
TIMECODE_STATUS FramesToTimecode(s32 frames, TIMECODE_ARITHMETIC arithmetic);
// The time code brought to the arithmetic's own form (through its frame count).
TIMECODE_STATUS NormaliseTimecode(TIMECODE_STATUS time, TIMECODE_ARITHMETIC arithmetic);

// The pair the MTC rate code (0 to 3) selects; the session rate decides whether code 2
// and code 3 run at 29.97 or at 30 frames a second.
TIMECODE_CONVERSION MtcConversion(u8 rateCode, TIMECODE_RATE sessionRate);
// The pair that converts times entered for a session of the rate.
TIMECODE_CONVERSION SessionConversion(TIMECODE_RATE sessionRate);
// The MTC rate code that time code for a session of the rate carries.
u8 ExpectedMtcCode(TIMECODE_RATE sessionRate);

// A time carried by MTC of the rate code is usable: minutes and seconds 0 to 59, frames
// below the rate, hours 0 to 31 (what MTC can carry; the frame thread takes them modulo 24).
bool IsValidMtcTime(TIMECODE_STATUS time, u8 rateCode);

// Ticks from the offset to the frame (a frame before the offset counts into the next day).
s32 FramesToTicks(s32 frame, s32 offsetFrame, s32 dayLength, double ticksPerFrame);
// The time code of a position on the axis, through the pair (a session's, for users).
TIMECODE_STATUS TicksToTimecode(u32 ticks, s32 offsetFrame, TIMECODE_CONVERSION conversion);
// The end of the automation day: the day's last minute in ticks.
s32 AutomationDayEndTicks(TIMECODE_CONVERSION conversion);
