/*
 * Keeps named targets, a FIFO of posted messages and periodic timers under one mutex; any thread
 * posts and wakes the condition variable, and the loop thread takes one item at a time in
 * DispatchOne, messages always before due timers. Handlers run with the lock released, so they may
 * post, set timers or pump again. WaitMessage adds blocking by trying a dispatch, then the idle
 * hook, then sleeping until a post, Quit, the next timer or its deadline.
 */
#include "platform/ui/cUiLoop.h"

#include "platform/os/Clock.h"
#include "platform/os/Handles.h"

#include <algorithm>
#include <chrono>

bool cUiLoop::AddTarget(const std::string& name, iUiTarget* target) {
  if (target == nullptr) return false;
  std::lock_guard<std::mutex> guard(mLock);
  return mTargets.emplace(name, target).second;
}

void cUiLoop::RemoveTarget(const std::string& name) {
  std::lock_guard<std::mutex> guard(mLock);
  mTargets.erase(name);
  // Dropping the name's queued messages and timers here means a removed name is never dispatched
  // to later.
  std::erase_if(mQueue, [&](const Pending& p) { return p.target == name; });
  std::erase_if(mTimers, [&](const Timer& t) { return t.target == name; });
}

bool cUiLoop::Post(const std::string& target, u32 id, std::uintptr_t wParam, std::uintptr_t lParam) {
  {
    std::lock_guard<std::mutex> guard(mLock);
    if (mTargets.find(target) == mTargets.end()) return false;
    mQueue.push_back({target, {id, wParam, lParam}});
  }
  mWake.notify_all();
  return true;
}

bool cUiLoop::SetTimer(const std::string& target, u32 timerId, u32 periodMs) {
  std::lock_guard<std::mutex> guard(mLock);
  if (mTargets.find(target) == mTargets.end()) return false;
  const u32 due = OsTickCount() + periodMs;
  for (Timer& timer : mTimers) {
    if (timer.target == target && timer.id == timerId) {
      timer.period = periodMs;
      timer.due = due;
      return true;
    }
  }
  mTimers.push_back({target, timerId, periodMs, due});
  return true;
}

bool cUiLoop::KillTimer(const std::string& target, u32 timerId) {
  std::lock_guard<std::mutex> guard(mLock);
  return std::erase_if(mTimers, [&](const Timer& t) { return t.target == target && t.id == timerId; }) > 0;
}

bool cUiLoop::TakeNext(Pending* message, Timer* timer, bool* isTimer) {
  if (!mQueue.empty()) {
    *message = std::move(mQueue.front());
    mQueue.pop_front();
    *isTimer = false;
    return true;
  }
  const u32 now = OsTickCount();
  for (Timer& candidate : mTimers) {
    // The wrapped difference is compared as signed so ticks stay right across the counter's wrap:
    // due 0xFFFFFFF0 and now 0x10 give 32, so the timer is due.
    if (static_cast<s32>(now - candidate.due) >= 0) {
      *timer = candidate;
      // Re-armed from now rather than from the old due time, so a late timer fires once instead of
      // catching up on missed periods.
      candidate.due = now + candidate.period;
      *isTimer = true;
      return true;
    }
  }
  return false;
}

bool cUiLoop::DispatchOne() {
  Pending message;
  Timer timer{};
  bool isTimer = false;
  iUiTarget* target = nullptr;
  {
    std::lock_guard<std::mutex> guard(mLock);
    if (!TakeNext(&message, &timer, &isTimer)) return false;
    auto found = mTargets.find(isTimer ? timer.target : message.target);
    if (found != mTargets.end()) target = found->second;
  }
  // A taken item whose target is not registered is dropped but still counts as dispatched, so
  // PumpMessages keeps going.
  if (target == nullptr) return true;
  if (isTimer) {
    target->OnUiTimer(timer.id);
  } else {
    target->OnUiMessage(message.message);
  }
  return true;
}

u32 cUiLoop::PumpMessages() {
  u32 dispatched = 0;
  while (DispatchOne()) ++dispatched;
  return dispatched;
}

u32 cUiLoop::MsUntilNextTimer() {
  u32 wait = OS_INFINITE;
  const u32 now = OsTickCount();
  for (const Timer& timer : mTimers) {
    const s32 left = static_cast<s32>(timer.due - now);
    wait = std::min(wait, left <= 0 ? 0u : static_cast<u32>(left));
  }
  return wait;
}

bool cUiLoop::WaitMessage(u32 timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (DispatchOne()) return true;
    if (mIdleHook && mIdleHook()) continue;
    std::unique_lock<std::mutex> guard(mLock);
    if (mQuit) return false;
    // A post that arrived after DispatchOne released the lock would otherwise be slept through.
    if (!mQueue.empty()) continue;
    const u32 timerWait = MsUntilNextTimer();
    // A timer already due goes back round to DispatchOne instead of waiting.
    if (timerWait == 0) continue;
    auto wakeAt = std::chrono::steady_clock::time_point::max();
    if (timerWait != OS_INFINITE) wakeAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(timerWait);
    if (timeoutMs != OS_INFINITE) {
      // The deadline is checked only after a round found nothing, so WaitMessage(0) still
      // dispatches one ready item.
      if (std::chrono::steady_clock::now() >= deadline) return false;
      wakeAt = std::min(wakeAt, deadline);
    }
    auto ready = [this] { return mQuit || !mQueue.empty(); };
    if (wakeAt == std::chrono::steady_clock::time_point::max()) {
      // The predicate watches only posts and Quit; a timer wake comes from wait_until's time
      // running out.
      mWake.wait(guard, ready);
    } else {
      mWake.wait_until(guard, wakeAt, ready);
    }
  }
}

void cUiLoop::Quit() {
  {
    std::lock_guard<std::mutex> guard(mLock);
    mQuit = true;
  }
  mWake.notify_all();
}

bool cUiLoop::QuitRequested() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mQuit;
}

// Each WaitMessage dispatches at most one item, so Quit is seen between items and anything still
// queued is left undispatched.
void cUiLoop::Run() {
  while (!QuitRequested()) WaitMessage(OS_INFINITE);
}
