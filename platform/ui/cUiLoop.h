#pragma once
// The one user-interface thread of a windowed program: a queue of messages for named
// targets that any thread posts to, and timers that fire on the loop's thread only while
// it pumps. A command running on the loop's thread keeps the program responsive by
// pumping (PumpMessages), which may nest.
#include "platform/ui/iUiTarget.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class cUiLoop {
 public:
  // Registers a target under a name; false when the name is taken or target is null.
  bool AddTarget(const std::string& name, iUiTarget* target);
  // Removes a target with its pending messages and its timers.
  void RemoveTarget(const std::string& name);

  // Any thread: queues a message for a target. False when no target has that name.
  bool Post(const std::string& target, u32 id, std::uintptr_t wParam = 0, std::uintptr_t lParam = 0);

  // Loop thread: starts (or restarts) a periodic timer of a target; the first expiry is
  // periodMs from now (the platform tick). False when no target has that name.
  bool SetTimer(const std::string& target, u32 timerId, u32 periodMs);
  // False when the timer was not running.
  bool KillTimer(const std::string& target, u32 timerId);

  // Loop thread: dispatches every pending message and every due timer, without waiting;
  // returns how many were dispatched.
  u32 PumpMessages();
  // Loop thread: waits up to timeoutMs (OS_INFINITE: no limit) for a message or a due
  // timer and dispatches it. False when the time ran out or Quit was asked.
  bool WaitMessage(u32 timeoutMs);

  // Loop thread: called when WaitMessage finds nothing to dispatch, before it blocks; a
  // hook that posts something returns true. A headless driver supplies input this way.
  void SetIdleHook(std::function<bool()> hook) { mIdleHook = std::move(hook); }

  // Any thread: ends Run.
  void Quit();
  bool QuitRequested() const;
  // Loop thread: dispatches until Quit.
  void Run();

 private:
  struct Pending {
    std::string target;
    UI_MESSAGE message;
  };
  struct Timer {
    std::string target;
    u32 id;
    u32 period;
    u32 due;
  };
  // Takes the next message, or else a due timer (re-armed), under the lock.
  bool TakeNext(Pending* message, Timer* timer, bool* isTimer);
  bool DispatchOne();
  // Milliseconds until the earliest timer is due (0 when one is), or OS_INFINITE.
  u32 MsUntilNextTimer();

  mutable std::mutex mLock;
  std::condition_variable mWake;
  std::map<std::string, iUiTarget*> mTargets;
  std::deque<Pending> mQueue;
  std::vector<Timer> mTimers;
  bool mQuit = false;
  std::function<bool()> mIdleHook;
};
