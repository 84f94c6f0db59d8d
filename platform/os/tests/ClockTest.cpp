/*
 * Checks that the wall clock and the performance counter each take a test source and return to the
 * real one once the source is set to nullptr. The fixed wall clock tells local from UTC time only
 * by its hour, 15 against 14.
 */
#include "platform/os/Clock.h"

#include <gtest/gtest.h>

namespace {

void FixedWallClock(bool local, OsUtcTime* time) {
  *time = OsUtcTime{2024, 3, 5, 8, local ? u16{15} : u16{14}, 30, 45, 0};
}

TEST(Clock, TestWallClockFeedsUtcAndLocalTime) {
  OsSetWallClockSource(FixedWallClock);
  OsUtcTime utc{};
  OsLocalTime local{};
  OsGetUtcTime(&utc);
  OsGetLocalTime(&local);
  OsSetWallClockSource(nullptr);
  EXPECT_EQ(utc.hour, 14);
  EXPECT_EQ(local.hour, 15);
  EXPECT_EQ(local.year, 2024);
  EXPECT_EQ(local.day, 8);

  OsGetLocalTime(&local);
  EXPECT_GE(local.year, 2024);  // the real clock again
}

}  // namespace

namespace {

u64 FixedCounter() { return 42; }

TEST(Clock, PerformanceCounterRisesAndTakesATestSource) {
  const u64 first = OsQueryPerformanceCounter();
  const u32 startTick = OsTickCount();
  // Busy-waits until two ticks have passed; the unsigned subtraction stays right even if the tick
  // count wraps between the reads.
  while (OsTickCount() - startTick < 2) {
  }
  EXPECT_GT(OsQueryPerformanceCounter(), first + OS_PERFORMANCE_FREQUENCY / 1000);  // at least 1 ms on

  OsSetPerformanceCounterSource(FixedCounter);
  EXPECT_EQ(OsQueryPerformanceCounter(), 42u);
  OsSetPerformanceCounterSource(nullptr);
  EXPECT_GT(OsQueryPerformanceCounter(), first);
}

}  // namespace
