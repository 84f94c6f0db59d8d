#pragma once
// Time: one millisecond tick and UTC wall time. Every sleep goes through OsSleep.
#include "platform/os/Types.h"

// Milliseconds since the platform started (wraps after 49.7 days). Compare ticks
// wrap-safely: (s32)(a - b) >= 0.
u32 OsTickCount();

// Broken-down wall time (UTC or local).
struct OsUtcTime {
  u16 year;         // e.g. 2024
  u16 month;        // 1..12
  u16 dayOfWeek;    // 0 = Sunday
  u16 day;          // 1..31
  u16 hour;         // 0..23
  u16 minute;       // 0..59
  u16 second;       // 0..59
  u16 milliseconds; // 0..999
};
void OsGetUtcTime(OsUtcTime* time);

// Broken-down local wall time (the machine's time zone), same fields.
using OsLocalTime = OsUtcTime;
void OsGetLocalTime(OsLocalTime* time);

// Sleeps the calling thread for ms milliseconds (through the sleep hook when one is set).
void OsSleep(u32 ms);

// Test hook for fixed delays: when set, OsSleep calls the hook with the requested
// milliseconds instead of sleeping (a test can shorten, skip or record delays). Null
// restores real sleeping.
using OsSleepHook = void (*)(u32 ms);
void OsSetSleepHook(OsSleepHook hook);

// Test clock: when set, OsTickCount returns what the source returns. Null restores the
// real tick.
using OsTickSource = u32 (*)();
void OsSetTickSource(OsTickSource source);

// Test wall clock: when set, OsGetUtcTime and OsGetLocalTime fill their record from the
// source (local is true for OsGetLocalTime). Null restores the real clock.
using OsWallClockSource = void (*)(bool local, OsUtcTime* time);
void OsSetWallClockSource(OsWallClockSource source);

// High-resolution counter: counts 1,193,182 times a second from the monotonic clock, in
// 64 bits (the original's performance counter). Busy waits of short hardware timings
// read it in a loop.
constexpr u64 OS_PERFORMANCE_FREQUENCY = 1193182;
u64 OsQueryPerformanceCounter();

// Test counter: when set, OsQueryPerformanceCounter returns what the source returns, so
// a test can make a busy wait short and see every reading. Null restores the real counter.
using OsPerformanceCounterSource = u64 (*)();
void OsSetPerformanceCounterSource(OsPerformanceCounterSource source);
