// Thin wrappers over the platform's events and mutexes.
#include "foundation/CorvathThread.h"

#include "platform/os/Handles.h"

void* CreateCorvathEvent() { return OsCreateEvent(false, false); }

void* CreateCorvathMutex() { return OsCreateMutex(); }

void DeleteCorvathEvent(void* handle) { OsCloseHandle(handle); }

void DeleteCorvathMutex(void* handle) { OsCloseHandle(handle); }

void SetCorvathEvent(void* handle) { OsSetEvent(handle); }

void ResetCorvathEvent(void* handle) { OsResetEvent(handle); }

bool WaitForCorvathEvent(void* handle, u32 ms) {
  const OsWaitResult result = OsWait(handle, ms);
  if (result == OsWaitResult::Abandoned) {
    // The owner ended while holding the mutex. Callers treat false as "not acquired" and
    // never release, so keeping it would lock every later waiter out for good: hand it on.
    OsReleaseMutex(handle);
    return false;
  }
  return result == OsWaitResult::Signalled;
}

bool WaitForCorvathMutex(void* handle, u32 ms) { return WaitForCorvathEvent(handle, ms); }

void ReleaseCorvathMutex(void* handle) { OsReleaseMutex(handle); }
