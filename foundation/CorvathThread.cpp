/*
 * Runs a named thread that sleeps on an auto-reset wake event until another thread posts into its
 * 256-slot ring or sets flag bits. Posters and the owner share the ring indices, the flag word and
 * the waiting marks under one mutex. A poster sets the wake event only when the owner has marked
 * itself waiting. LaunchCorvathThread must come first, because it creates the event and the mutex
 * that every post and wait uses.
 */
#include "foundation/CorvathThread.h"

#include "platform/os/Handles.h"

#include <cstring>

cCorvathThreadBlock::cCorvathThreadBlock()
    : mThreadHandle(nullptr),
      mStartedEvent(nullptr),
      mThreadId(0),
      mLaunched(0),
      mFunction(nullptr),
      mArgument(nullptr),
      mWriteIndex(0),
      mReadIndex(0),
      mFlags(0),
      mRing{},
      mWakeEvent(nullptr),
      mMutex(nullptr),
      mWaiting(0),
      mWaitPending(0),
      mName{} {}

cCorvathThreadBlock::~cCorvathThreadBlock() {
  if (mWakeEvent != nullptr) DeleteCorvathEvent(mWakeEvent);
  if (mMutex != nullptr) DeleteCorvathMutex(mMutex);
}

bool cCorvathThreadBlock::LaunchCorvathThread(CORVATH_THREAD_FUNCTION function, void* argument, s32 priority,
                                              void* startedEvent, const char* name) {
  mFunction = function;
  mArgument = argument;
  mStartedEvent = startedEvent;
  mWriteIndex = 0;
  mReadIndex = 0;
  mWaiting = 0;
  mWaitPending = 0;
  // A relaunch gets a new wake event and mutex.
  if (mWakeEvent != nullptr) DeleteCorvathEvent(mWakeEvent);
  if (mMutex != nullptr) DeleteCorvathMutex(mMutex);
  // A failure here returns false with mLaunched 0, so WaitForCorvathThreadEnd later refuses the
  // block.
  mWakeEvent = CreateCorvathEvent();
  mMutex = CreateCorvathMutex();
  mLaunched = 0;
  if (mWakeEvent == nullptr || mMutex == nullptr) return false;

  // The name is in place before the thread can read it.
  std::strncpy(mName, name != nullptr ? name : "", CORVATH_THREAD_NAME_LENGTH);
  // strncpy leaves no terminator when the name fills all 64 characters, so the extra 65th byte
  // closes it.
  mName[CORVATH_THREAD_NAME_LENGTH] = '\0';
  mThreadHandle = OsStartThread(ThreadBlockEntry, this, priority, &mThreadId);
  if (mThreadHandle == nullptr) return false;
  mLaunched = 1;
  return true;
}

u32 cCorvathThreadBlock::ThreadBlockEntry(void* argument) {
  auto* block = static_cast<cCorvathThreadBlock*>(argument);
  OsSetCurrentThreadName(block->mName);
  if (block->mStartedEvent != nullptr) {
    // Signalled once, before the function runs, so a launcher waiting on it knows the name is set
    // and the thread is running.
    SetCorvathEvent(block->mStartedEvent);
    block->mStartedEvent = nullptr;
  }
  if (block->mFunction != nullptr) block->mFunction(block->mArgument);
  return 0;
}

bool cCorvathThreadBlock::mStore(u16 id, std::uintptr_t value) {
  // One slot always stays empty so that equal indices mean empty. With write 255 and read 0,
  // (255+1)%256 == 0 reports the ring full.
  if ((mWriteIndex + 1) % CORVATH_RING_SLOTS == mReadIndex) return false;  // full: 255 messages
  mRing[mWriteIndex] = CORVATH_THREAD_MESSAGE{id, value};
  mWriteIndex = (mWriteIndex + 1) % CORVATH_RING_SLOTS;
  // The event is set only for an owner that marked itself waiting under the lock, so posts to a
  // busy owner leave no stray wake-up behind.
  if (mWaiting) {
    SetCorvathEvent(mWakeEvent);
    mWaiting = 0;
  }
  return true;
}

bool cCorvathThreadBlock::PostCorvathThreadMessage(u16 id, std::uintptr_t value) {
  if (!WaitForCorvathMutex(mMutex, CORVATH_INFINITE)) return false;
  const bool stored = mStore(id, value);
  ReleaseCorvathMutex(mMutex);
  return stored;
}

bool cCorvathThreadBlock::ISRPostCorvathThreadMessage(u16 id, std::uintptr_t value) {
  // Storing without the lock could race the owner's "ring empty, set waiting, sleep" step
  // and leave a message unnoticed until some later wake-up. The lock is short and a leaf.
  return PostCorvathThreadMessage(id, value);
}

bool cCorvathThreadBlock::SetCorvathThreadFlags(u32 bits) {
  if (!WaitForCorvathMutex(mMutex, CORVATH_INFINITE)) return false;
  mFlags |= bits;
  // With bits 0 the flags may still be 0, and then a sleeping owner is left asleep.
  if (mWaiting && mFlags != 0) {
    SetCorvathEvent(mWakeEvent);
    mWaiting = 0;
  }
  ReleaseCorvathMutex(mMutex);
  return true;
}

bool cCorvathThreadBlock::WaitForCorvathThreadMessage(u16* id, std::uintptr_t* value, u32* flags, u32 timeout) {
  return mWait(id, value, flags, timeout, true);
}

bool cCorvathThreadBlock::WaitForCorvathRound(u16* id, std::uintptr_t* value, u32* flags, u32 timeout) {
  return mWait(id, value, flags, timeout, false);
}

bool cCorvathThreadBlock::mWait(u16* id, std::uintptr_t* value, u32* flags, u32 timeout, bool consumeLateWake) {
  // A sleep that ended by time-out may still have a late wake-up on the event: consume it
  // so that it cannot cut the next sleep short.
  if (consumeLateWake && mWaitPending && WaitForCorvathEvent(mWakeEvent, timeout)) mWaitPending = 0;

  if (!WaitForCorvathMutex(mMutex, CORVATH_INFINITE)) {
    *flags = 0;
    return false;
  }
  // The waiting mark is set before the lock is released, so a post that lands between the release
  // and the sleep still sets the event.
  if (mReadIndex == mWriteIndex && mFlags == 0) {
    mWaiting = 1;
    mWaitPending = 1;
    ReleaseCorvathMutex(mMutex);
    // After a time-out mWaitPending stays 1, so the next WaitForCorvathThreadMessage first drains
    // any wake-up that a poster set late.
    if (WaitForCorvathEvent(mWakeEvent, timeout)) mWaitPending = 0;
    WaitForCorvathMutex(mMutex, CORVATH_INFINITE);
  }
  bool received = false;
  // After a time-out or a wake by flags alone the ring can still be empty; then only the flags are
  // handed out.
  if (mReadIndex != mWriteIndex) {
    *id = mRing[mReadIndex].id;
    *value = mRing[mReadIndex].value;
    mReadIndex = (mReadIndex + 1) % CORVATH_RING_SLOTS;
    received = true;
  }
  *flags = mFlags;
  mFlags = 0;
  ReleaseCorvathMutex(mMutex);
  return received;
}

void cCorvathThreadBlock::ExitCorvathThread() { OsExitThread(0); }

bool WaitForCorvathThreadEnd(cCorvathThreadBlock* block, u32 timeout) {
  if (block == nullptr || !block->mLaunched) return false;
  OsWait(block->mThreadHandle, timeout);
  OsCloseHandle(block->mThreadHandle);
  block->mThreadHandle = nullptr;
  block->mLaunched = 0;
  return true;
}
