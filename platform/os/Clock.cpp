/*
 * Supplies the platform's clocks from the standard C++ clocks, and a test can replace each one
 * through an atomic function pointer. When a hook is stored, the call delegates to it; storing
 * null restores the real clock. Ticks and the performance counter both count from gPlatformStart,
 * which is taken at static initialization, so they share one origin.
 */
#include "platform/os/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

const std::chrono::steady_clock::time_point gPlatformStart = std::chrono::steady_clock::now();
std::atomic<OsSleepHook> gSleepHook{nullptr};
std::atomic<OsTickSource> gTickSource{nullptr};
std::atomic<OsWallClockSource> gWallClockSource{nullptr};
std::atomic<OsPerformanceCounterSource> gPerformanceCounterSource{nullptr};

void GetWallTime(bool local, OsUtcTime* time) {
  if (OsWallClockSource source = gWallClockSource.load()) {
    source(local, time);
    return;
  }
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The milliseconds within the second come from the same reading as the seconds, so the two
  // agree.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm parts{};
  if (local) {
    localtime_r(&seconds, &parts);
  } else {
    gmtime_r(&seconds, &parts);
  }
  // struct tm counts years from 1900 and months from 0; these lines turn them into calendar values
  // starting at 1.
  time->year = static_cast<u16>(parts.tm_year + 1900);
  time->month = static_cast<u16>(parts.tm_mon + 1);
  time->dayOfWeek = static_cast<u16>(parts.tm_wday);
  time->day = static_cast<u16>(parts.tm_mday);
  time->hour = static_cast<u16>(parts.tm_hour);
  time->minute = static_cast<u16>(parts.tm_min);
  time->second = static_cast<u16>(parts.tm_sec);
  time->milliseconds = static_cast<u16>(ms);
}

}  // namespace

u32 OsTickCount() {
  if (OsTickSource source = gTickSource.load()) return source();
  const auto elapsed = std::chrono::steady_clock::now() - gPlatformStart;
  // The cast keeps the low 32 bits, so the tick wraps to 0 after 2^32 milliseconds.
  return static_cast<u32>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void OsGetUtcTime(OsUtcTime* time) { GetWallTime(false, time); }

void OsGetLocalTime(OsLocalTime* time) { GetWallTime(true, time); }

void OsSleep(u32 ms) {
  if (OsSleepHook hook = gSleepHook.load()) {
    hook(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void OsSetSleepHook(OsSleepHook hook) { gSleepHook.store(hook); }
void OsSetTickSource(OsTickSource source) { gTickSource.store(source); }
void OsSetWallClockSource(OsWallClockSource source) { gWallClockSource.store(source); }

u64 OsQueryPerformanceCounter() {
  if (OsPerformanceCounterSource source = gPerformanceCounterSource.load()) return source();
  const auto elapsed = std::chrono::steady_clock::now() - gPlatformStart;
  const u64 ns = static_cast<u64>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
  const u64 perSecond = 1000000000u;
  // Whole seconds and the remainder are scaled apart because ns times the frequency would overflow
  // 64 bits after about 4.3 hours. For example, 1,500,000,000 ns gives 1 * 1193182 + 500,000,000 *
  // 1193182 / 1e9 = 1193182 + 596591 = 1789773.
  return ns / perSecond * OS_PERFORMANCE_FREQUENCY + ns % perSecond * OS_PERFORMANCE_FREQUENCY / perSecond;
}

void OsSetPerformanceCounterSource(OsPerformanceCounterSource source) { gPerformanceCounterSource.store(source); }
