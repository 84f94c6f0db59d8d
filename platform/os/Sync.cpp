// Events, mutexes and semaphores.
#include "platform/os/HandleTable.h"
#include "platform/os/MutexOwnership.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// An event as the handle table holds it. A manual-reset event stays set for every waiter until
// Reset; an auto-reset event lets one waiter through and then clears itself.
class cOsEvent : public cOsObject {
 public:
  cOsEvent(bool manualReset, bool signalled) : mManualReset(manualReset), mSignalled(signalled) {}

  OsWaitResult Wait(u32 ms) override {
    std::unique_lock<std::mutex> lock(mLock);
    if (!OsWaitUntil(mChanged, lock, ms, [this] { return mSignalled; })) return OsWaitResult::Timeout;
    // notify_all wakes every waiter, but each one checks mSignalled again under the lock. With an
    // auto-reset event the first waiter to get the lock clears it, and the others wait on or time
    // out.
    if (!mManualReset) mSignalled = false;
    return OsWaitResult::Signalled;
  }
  void Set() {
    std::lock_guard<std::mutex> guard(mLock);
    mSignalled = true;
    mChanged.notify_all();
  }
  void Reset() {
    std::lock_guard<std::mutex> guard(mLock);
    mSignalled = false;
  }

 private:
  std::mutex mLock;
  std::condition_variable mChanged;
  const bool mManualReset;
  bool mSignalled;
};

class cOsMutex;

// The mutexes the calling thread owns; abandoned when the thread ends.
struct HeldMutexes {
  std::vector<std::weak_ptr<cOsMutex>> held;
  ~HeldMutexes();
};
thread_local HeldMutexes tHeld;

// A recursive mutex owned by a thread id, where 0 means free. If the owner ends without releasing
// it, the next thread to take it gets Abandoned once instead of Signalled.
class cOsMutex : public cOsObject, public std::enable_shared_from_this<cOsMutex> {
 public:
  OsWaitResult Wait(u32 ms) override {
    const u32 me = OsCurrentThreadId();
    std::unique_lock<std::mutex> lock(mLock);
    // A repeated wait by the owner returns at once and ignores the timeout. Three waits then need
    // three releases before another thread can take it.
    if (mOwner == me) {
      ++mCount;
      return OsWaitResult::Signalled;
    }
    if (!OsWaitUntil(mChanged, lock, ms, [this] { return mOwner == 0; })) return OsWaitResult::Timeout;
    mOwner = me;
    mCount = 1;
    // Added only on first taking, so the owner's list holds one entry however deep the count goes.
    tHeld.held.push_back(weak_from_this());
    if (mAbandoned) {
      mAbandoned = false;
      return OsWaitResult::Abandoned;
    }
    return OsWaitResult::Signalled;
  }

  bool Release() {
    const u32 me = OsCurrentThreadId();
    std::lock_guard<std::mutex> guard(mLock);
    if (mOwner != me) {
      OsSetLastError(EPERM);
      return false;
    }
    if (--mCount == 0) {
      mOwner = 0;
      Forget();
      mChanged.notify_all();
    }
    return true;
  }

  // The owner thread is ending while it holds the mutex.
  void Abandon(u32 thread) {
    std::lock_guard<std::mutex> guard(mLock);
    if (mOwner != thread) return;
    mOwner = 0;
    mCount = 0;
    mAbandoned = true;
    mChanged.notify_all();
  }

 private:
  // Removes this mutex, and any entry whose mutex is gone, from the calling thread's list. It runs
  // only from Release by the owner, so tHeld is the owner's list.
  void Forget() {
    auto& held = tHeld.held;
    held.erase(std::remove_if(held.begin(), held.end(),
                              [this](const std::weak_ptr<cOsMutex>& w) {
                                auto p = w.lock();
                                return !p || p.get() == this;
                              }),
               held.end());
  }

  std::mutex mLock;
  std::condition_variable mChanged;
  u32 mOwner = 0;  // thread id; 0 = free
  u32 mCount = 0;
  bool mAbandoned = false;
};

// Runs when a thread's tHeld is destroyed at its exit, so it covers any thread that took a mutex.
HeldMutexes::~HeldMutexes() { OsAbandonHeldMutexes(); }

class cOsSemaphore : public cOsObject {
 public:
  cOsSemaphore(u32 initial, u32 maximum) : mCount(initial), mMaximum(maximum) {}

  OsWaitResult Wait(u32 ms) override {
    std::unique_lock<std::mutex> lock(mLock);
    if (!OsWaitUntil(mChanged, lock, ms, [this] { return mCount > 0; })) return OsWaitResult::Timeout;
    --mCount;
    return OsWaitResult::Signalled;
  }
  bool Release(u32 count) {
    std::lock_guard<std::mutex> guard(mLock);
    // Written as a subtraction so the sum cannot overflow u32. With maximum 5 and count 3, a
    // release of 3 is refused and a release of 2 is taken; a release of 0 is refused too.
    if (count == 0 || count > mMaximum - mCount) {
      OsSetLastError(EOVERFLOW);
      return false;
    }
    mCount += count;
    mChanged.notify_all();
    return true;
  }

 private:
  std::mutex mLock;
  std::condition_variable mChanged;
  u32 mCount;
  const u32 mMaximum;
};

}  // namespace

void OsAbandonHeldMutexes() {
  const u32 me = OsCurrentThreadId();
  std::vector<std::weak_ptr<cOsMutex>> held;
  // The list is taken out before the loop so it is empty afterwards. A second call at the same
  // thread's end (its end mark, then tHeld's destructor) then finds nothing.
  held.swap(tHeld.held);
  for (auto& weak : held) {
    if (auto mutex = weak.lock()) mutex->Abandon(me);
  }
}

void* OsCreateEvent(bool manualReset, bool initiallySignalled) {
  return OsRegisterHandle(std::make_shared<cOsEvent>(manualReset, initiallySignalled));
}

bool OsSetEvent(void* event) {
  auto object = OsLookupHandleAs<cOsEvent>(event);
  if (!object) {
    OsSetLastError(EBADF);
    return false;
  }
  object->Set();
  return true;
}

bool OsResetEvent(void* event) {
  auto object = OsLookupHandleAs<cOsEvent>(event);
  if (!object) {
    OsSetLastError(EBADF);
    return false;
  }
  object->Reset();
  return true;
}

void* OsCreateMutex() { return OsRegisterHandle(std::make_shared<cOsMutex>()); }

bool OsReleaseMutex(void* mutex) {
  auto object = OsLookupHandleAs<cOsMutex>(mutex);
  if (!object) {
    OsSetLastError(EBADF);
    return false;
  }
  return object->Release();
}

void* OsCreateSemaphore(u32 initialCount, u32 maximumCount) {
  if (maximumCount == 0 || initialCount > maximumCount) {
    OsSetLastError(EINVAL);
    return nullptr;
  }
  return OsRegisterHandle(std::make_shared<cOsSemaphore>(initialCount, maximumCount));
}

bool OsReleaseSemaphore(void* semaphore, u32 count) {
  auto object = OsLookupHandleAs<cOsSemaphore>(semaphore);
  if (!object) {
    OsSetLastError(EBADF);
    return false;
  }
  return object->Release(count);
}
