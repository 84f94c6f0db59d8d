// Threads: detached POSIX threads whose handle is signalled when the thread has ended.
#include "platform/os/HandleTable.h"
#include "platform/os/MutexOwnership.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Ids start at 1 because 0 means "no id yet" here and "free" for a mutex owner.
std::atomic<u32> gNextThreadId{1};
thread_local u32 tThreadId = 0;

class cOsThread : public cOsObject {
 public:
  cOsThread(OsThreadFunction function, void* argument, s32 priority, u32 id)
      : mFunction(function), mArgument(argument), mPriority(priority), mId(id) {}

  OsWaitResult Wait(u32 ms) override {
    std::unique_lock<std::mutex> lock(mLock);
    if (!OsWaitUntil(mChanged, lock, ms, [this] { return mEnded; })) return OsWaitResult::Timeout;
    return OsWaitResult::Signalled;
  }

  void Run() {
    tThreadId = mId;
    ApplyPriority();
    // Runs also when the thread ends through OsExitThread (the stack is unwound).
    struct EndMark {
      cOsThread* thread;
      // Mutexes are abandoned before the end is signalled, so a thread woken by this handle sees
      // them abandoned, not still owned.
      ~EndMark() {
        OsAbandonHeldMutexes();
        std::lock_guard<std::mutex> guard(thread->mLock);
        thread->mEnded = true;
        thread->mChanged.notify_all();
      }
    } endMark{this};
    mFunction(mArgument);
  }

 private:
  // Best effort: a thread's nice value stands in for its priority; refusals are ignored.
  void ApplyPriority() {
    if (mPriority == 0) return;
    // Priority 1 gives nice -5 and priority 2 gives -10; any negative priority gives 5.
    const int nice = mPriority < 0 ? 5 : -5 * mPriority;
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
  }

  std::mutex mLock;
  std::condition_variable mChanged;
  bool mEnded = false;
  const OsThreadFunction mFunction;
  void* const mArgument;
  const s32 mPriority;
  const u32 mId;
};

// start is a heap copy of the creator's shared pointer. Copying it here keeps the object alive
// even if the thread ends before its handle is registered.
void* ThreadStart(void* start) {
  // The new thread keeps its object alive until it has ended.
  std::shared_ptr<cOsThread> self = *static_cast<std::shared_ptr<cOsThread>*>(start);
  delete static_cast<std::shared_ptr<cOsThread>*>(start);
  self->Run();
  return nullptr;
}

}  // namespace

u32 OsCurrentThreadId() {
  // Threads not started by OsStartThread, such as the main thread, draw an id on their first call.
  if (tThreadId == 0) tThreadId = gNextThreadId.fetch_add(1);
  return tThreadId;
}

u32 OsCurrentProcessId() { return static_cast<u32>(getpid()); }

void* OsStartThread(OsThreadFunction function, void* argument, s32 priority, u32* threadId) {
  if (function == nullptr) {
    OsSetLastError(EINVAL);
    return nullptr;
  }
  const u32 id = gNextThreadId.fetch_add(1);
  auto thread = std::make_shared<cOsThread>(function, argument, priority, id);
  auto* start = new std::shared_ptr<cOsThread>(thread);

  if (threadId != nullptr) *threadId = id;  // before the thread can look at it
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t posixThread;
  const int error = pthread_create(&posixThread, &attributes, ThreadStart, start);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    // The thread never ran, so the copy it would have deleted is deleted here.
    delete start;
    OsSetLastError(static_cast<u32>(error));
    return nullptr;
  }
  return OsRegisterHandle(std::move(thread));
}

// The exit code is not kept; the handle only tells that the thread ended.
void OsExitThread(u32) { pthread_exit(nullptr); }

void OsSetCurrentThreadName(const char* name) {
  if (name == nullptr || name[0] == '\0') return;
  // 15 characters plus the terminator is the most pthread_setname_np takes, so a 20-character name
  // keeps its first 15.
  char shortName[16];
  std::strncpy(shortName, name, sizeof shortName - 1);
  shortName[sizeof shortName - 1] = '\0';
  (void)pthread_setname_np(pthread_self(), shortName);
}
