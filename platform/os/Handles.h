#pragma once
// Handles: events, mutexes, semaphores, threads and open files are all opaque handles
// (void*), as on the original platform. One wait and one close serve every kind.
// A null, invalid or already closed handle makes every operation fail at once.
#include "platform/os/Types.h"

#include <cstdint>

// The value some platform calls return for "no handle"; treated like null everywhere.
inline void* const OS_INVALID_HANDLE = reinterpret_cast<void*>(~std::uintptr_t{0});

// Wait without a time limit.
constexpr u32 OS_INFINITE = 0xFFFFFFFF;

enum class OsWaitResult : u32 {
  Signalled,  // event signalled, mutex or semaphore acquired, thread ended
  Timeout,    // the time ran out first
  Failed,     // null / closed handle, or a handle that cannot be waited on (a file)
  Abandoned,  // mutex: its owner thread ended while holding it (see OsWait below)
};

// Events. Auto-reset unless manualReset: one waiter is released per signal.
void* OsCreateEvent(bool manualReset = false, bool initiallySignalled = false);
bool OsSetEvent(void* event);
bool OsResetEvent(void* event);

// Mutexes: recursive and owned by the thread that took them. A release by a thread
// that does not own the mutex is refused (false, nothing changes).
void* OsCreateMutex();
bool OsReleaseMutex(void* mutex);

// Semaphores: a count between 0 and maximum; a release above maximum is refused.
// A lock that one thread takes and another releases is a semaphore of maximum 1.
void* OsCreateSemaphore(u32 initialCount, u32 maximumCount);
bool OsReleaseSemaphore(void* semaphore, u32 count = 1);

// Waits up to ms milliseconds (OS_INFINITE: no limit) for the object.
// Abandoned mutex: when a thread ends while it owns a mutex, the mutex becomes free and
// is marked abandoned; the next wait that takes it returns Abandoned and gives the caller
// ownership (as on the original platform). The mark is then cleared, so later waits
// return Signalled.
OsWaitResult OsWait(void* handle, u32 ms);

// Closes any handle. Objects live on until their last waiter has returned; a running
// thread is not stopped by closing its handle. False for a null or unknown handle.
bool OsCloseHandle(void* handle);

// Threads. The function's return value is the thread's exit code. Priority on the
// original scale (-1 below normal, 0 normal, 1 above normal, 2 highest); best effort,
// a refusal is ignored. Returns the thread handle (waitable: signalled when the thread
// has ended), or null on failure; *threadId receives the new thread's id when given.
using OsThreadFunction = u32 (*)(void* argument);
void* OsStartThread(OsThreadFunction function, void* argument, s32 priority, u32* threadId);

// Ends the calling thread at once (stack objects are unwound). The thread must have
// been started with OsStartThread.
[[noreturn]] void OsExitThread(u32 exitCode);

// A small number unique to the calling thread for the life of the process (never 0).
u32 OsCurrentThreadId();
// Names the calling thread for the operating system's tools (ps, top, /proc); names are cut
// to 15 characters. Best effort.
void OsSetCurrentThreadName(const char* name);

// The operating system's id of the calling process.
u32 OsCurrentProcessId();

// The last error of the calling thread (an errno value), set by failing platform calls.
u32 OsGetLastError();
void OsSetLastError(u32 error);
