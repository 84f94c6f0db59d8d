/*
 * Exercises the handle layer's events, semaphores, mutexes and threads through one wait call and
 * its result kinds. Each test creates its objects, probes their state with zero-timeout waits that
 * never block, then closes the handles. The mutex tests start a second thread to show ownership
 * rules and wait on that thread's handle to know it has ended.
 */
#include "platform/os/Handles.h"

#include <gtest/gtest.h>

namespace {

TEST(Handles, NullClosedAndMadeUpHandlesFailAtOnce) {
  void* event = OsCreateEvent();
  ASSERT_NE(event, nullptr);
  ASSERT_TRUE(OsCloseHandle(event));
  // The closed event is reused here, so a stale handle is tested alongside null, the invalid
  // marker and an address no create call returned.
  for (void* handle : {static_cast<void*>(nullptr), OS_INVALID_HANDLE, event, reinterpret_cast<void*>(0x12345)}) {
    EXPECT_EQ(OsWait(handle, OS_INFINITE), OsWaitResult::Failed);
    EXPECT_FALSE(OsSetEvent(handle));
    EXPECT_FALSE(OsReleaseMutex(handle));
    EXPECT_FALSE(OsCloseHandle(handle));
  }
}

TEST(Handles, AutoResetEventReleasesOneWaitPerSignal) {
  void* event = OsCreateEvent();
  // A fresh default event starts unsignalled.
  EXPECT_EQ(OsWait(event, 0), OsWaitResult::Timeout);
  OsSetEvent(event);
  OsSetEvent(event);  // signals do not count up
  // Two sets leave one signal, and this wait consumes it, so the next poll times out.
  EXPECT_EQ(OsWait(event, 0), OsWaitResult::Signalled);
  EXPECT_EQ(OsWait(event, 0), OsWaitResult::Timeout);
  OsCloseHandle(event);
}

TEST(Handles, ManualResetEventStaysSignalledUntilReset) {
  // The first wait succeeding shows this event starts signalled, and the second shows a wait
  // leaves it signalled.
  void* event = OsCreateEvent(true, true);
  EXPECT_EQ(OsWait(event, 0), OsWaitResult::Signalled);
  EXPECT_EQ(OsWait(event, 0), OsWaitResult::Signalled);
  OsResetEvent(event);
  // Once reset, even a short nonzero wait times out.
  EXPECT_EQ(OsWait(event, 10), OsWaitResult::Timeout);
  OsCloseHandle(event);
}

TEST(Handles, SemaphoreCountsUpToItsMaximum) {
  void* semaphore = OsCreateSemaphore(0, 1);
  EXPECT_EQ(OsWait(semaphore, 0), OsWaitResult::Timeout);
  EXPECT_TRUE(OsReleaseSemaphore(semaphore));
  // The count is already 1, its maximum, so this release is refused and the count stays 1.
  EXPECT_FALSE(OsReleaseSemaphore(semaphore));  // above the maximum
  EXPECT_EQ(OsWait(semaphore, 0), OsWaitResult::Signalled);
  EXPECT_EQ(OsWait(semaphore, 0), OsWaitResult::Timeout);
  // An initial count above the maximum is refused with null.
  EXPECT_EQ(OsCreateSemaphore(2, 1), nullptr);
  OsCloseHandle(semaphore);
}

struct MutexProbe {
  void* mutex;
  void* done;
  OsWaitResult result;
  bool released;
};

u32 TryMutexThenRelease(void* argument) {
  auto* probe = static_cast<MutexProbe*>(argument);
  probe->released = OsReleaseMutex(probe->mutex);  // not the owner
  probe->result = OsWait(probe->mutex, 0);
  OsSetEvent(probe->done);
  return 0;
}

TEST(Handles, MutexIsRecursiveAndOnlyItsOwnerReleasesIt) {
  // The result and released fields start at values the thread must overwrite, so a thread that
  // never ran fails the checks.
  MutexProbe probe{OsCreateMutex(), OsCreateEvent(), OsWaitResult::Failed, true};
  ASSERT_EQ(OsWait(probe.mutex, 0), OsWaitResult::Signalled);
  // The owner takes the mutex twice without blocking, so two releases are needed below.
  ASSERT_EQ(OsWait(probe.mutex, 0), OsWaitResult::Signalled);
  void* thread = OsStartThread(TryMutexThenRelease, &probe, 0, nullptr);
  // Waiting on the done event means the probe fields are read after the thread wrote them, while
  // this thread still owns the mutex.
  ASSERT_EQ(OsWait(probe.done, OS_INFINITE), OsWaitResult::Signalled);
  EXPECT_FALSE(probe.released);
  EXPECT_EQ(probe.result, OsWaitResult::Timeout);
  EXPECT_TRUE(OsReleaseMutex(probe.mutex));
  EXPECT_TRUE(OsReleaseMutex(probe.mutex));
  EXPECT_FALSE(OsReleaseMutex(probe.mutex));  // no longer owned
  EXPECT_EQ(OsWait(thread, OS_INFINITE), OsWaitResult::Signalled);
  OsCloseHandle(thread);
  OsCloseHandle(probe.mutex);
  OsCloseHandle(probe.done);
}

u32 TakeMutexAndEnd(void* mutex) {
  OsWait(mutex, OS_INFINITE);
  return 0;
}

u32 TakeMutexAndExit(void* mutex) {
  OsWait(mutex, OS_INFINITE);
  OsExitThread(3);
}

TEST(Handles, MutexOfAnEndedOwnerIsAbandonedOnceThenNormal) {
  // One body returns normally and the other leaves through OsExitThread; both must abandon the
  // mutex.
  for (OsThreadFunction body : {TakeMutexAndEnd, TakeMutexAndExit}) {
    void* mutex = OsCreateMutex();
    void* thread = OsStartThread(body, mutex, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(OsWait(thread, OS_INFINITE), OsWaitResult::Signalled);
    // An abandoned wait still grants ownership, so exactly one release follows.
    EXPECT_EQ(OsWait(mutex, 0), OsWaitResult::Abandoned);  // and now owned by this thread
    EXPECT_TRUE(OsReleaseMutex(mutex));
    EXPECT_EQ(OsWait(mutex, 0), OsWaitResult::Signalled);
    EXPECT_TRUE(OsReleaseMutex(mutex));
    OsCloseHandle(thread);
    OsCloseHandle(mutex);
  }
}

struct Unwound {
  bool* flag;
  // The destructor sets the flag only if OsExitThread unwinds the thread's stack.
  ~Unwound() { *flag = true; }
};

u32 ExitWithObjectOnStack(void* flag) {
  Unwound guard{static_cast<bool*>(flag)};
  OsExitThread(0);
}

TEST(Handles, ThreadExitUnwindsAndSignalsTheThreadHandle) {
  bool unwound = false;
  u32 id = 0;
  void* thread = OsStartThread(ExitWithObjectOnStack, &unwound, 1, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  // The id written back is nonzero and differs from the calling thread's id.
  EXPECT_NE(id, OsCurrentThreadId());
  ASSERT_EQ(OsWait(thread, OS_INFINITE), OsWaitResult::Signalled);
  EXPECT_TRUE(unwound);
  EXPECT_TRUE(OsCloseHandle(thread));
}

}  // namespace
