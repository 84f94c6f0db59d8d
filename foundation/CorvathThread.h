#pragma once
// Thread blocks: a named thread with a 255-message ring, a word of flag bits and the
// event on which it sleeps; plus thin wrappers over the platform's events and mutexes.
#include "platform/os/Types.h"

#include <cstdint>

// Wait without a time limit (the platform's infinite wait).
constexpr u32 CORVATH_INFINITE = 0xFFFFFFFF;

// Relative thread priorities.
constexpr s32 CORVATH_PRIORITY_BELOW_NORMAL = -1;
constexpr s32 CORVATH_PRIORITY_NORMAL = 0;
constexpr s32 CORVATH_PRIORITY_ABOVE_NORMAL = 1;
constexpr s32 CORVATH_PRIORITY_HIGHEST = 2;

using CORVATH_THREAD_FUNCTION = void (*)(void* argument);

// One ring slot. The value may carry a pointer, so it is pointer-sized.
struct CORVATH_THREAD_MESSAGE {
  u16 id;
  std::uintptr_t value;
};

constexpr u32 CORVATH_RING_SLOTS = 256;  // holds at most 255 messages
constexpr u32 CORVATH_THREAD_NAME_LENGTH = 64;

class cCorvathThreadBlock {
 public:
  cCorvathThreadBlock();
  // Closes the wake event and the mutex; does not stop the thread (end it first with
  // WaitForCorvathThreadEnd).
  ~cCorvathThreadBlock();
  cCorvathThreadBlock(const cCorvathThreadBlock&) = delete;
  cCorvathThreadBlock& operator=(const cCorvathThreadBlock&) = delete;

  // Starts the thread at function(argument). The new thread signals startedEvent (when
  // not null) before it calls the function. priority: CORVATH_PRIORITY_* (best effort).
  // The name is cut to 64 characters. False (nothing logged) when the event, the mutex or
  // the thread cannot be created.
  bool LaunchCorvathThread(CORVATH_THREAD_FUNCTION function, void* argument, s32 priority,
                           void* startedEvent, const char* name);

  // Queue one message; false when the ring is full (the message is dropped) or the lock
  // failed. Any thread.
  bool PostCorvathThreadMessage(u16 id, std::uintptr_t value);
  // The form for callers that must not wait long (the MIDI input callback): takes the same
  // short lock as PostCorvathThreadMessage so that no wake-up is ever lost.
  bool ISRPostCorvathThreadMessage(u16 id, std::uintptr_t value);
  // flags |= bits, waking the owner; false when the lock failed.
  bool SetCorvathThreadFlags(u32 bits);

  // Owner thread only. Waits up to timeout ms for a message or a flag bit. True with the
  // oldest message in *id / *value; false when none (then *id / *value are untouched).
  // *flags always receives the flag bits, which are cleared. False with flags 0 is a
  // time-out.
  bool WaitForCorvathThreadMessage(u16* id, std::uintptr_t* value, u32* flags, u32 timeout);
  // The same wait for an owner that runs a round after every wait (a periodic loop): a
  // late wake-up left by an earlier time-out is not consumed first, so an idle round
  // follows the one before after timeout ms rather than after up to twice that; such a
  // wake-up only starts one round early.
  bool WaitForCorvathRound(u16* id, std::uintptr_t* value, u32* flags, u32 timeout);

  // Ends the calling thread at once with exit code 0 (stack objects are unwound).
  [[noreturn]] static void ExitCorvathThread();

  const char* GetThreadName() const { return mName; }
  u32 GetThreadId() const { return mThreadId; }
  bool IsLaunched() const { return mLaunched != 0; }
  void* GetThreadHandle() const { return mThreadHandle; }

 private:
  friend bool WaitForCorvathThreadEnd(cCorvathThreadBlock* block, u32 timeout);
  static u32 ThreadBlockEntry(void* block);
  bool mStore(u16 id, std::uintptr_t value);
  bool mWait(u16* id, std::uintptr_t* value, u32* flags, u32 timeout, bool consumeLateWake);

  void* mThreadHandle;
  void* mStartedEvent;
  u32 mThreadId;
  u8 mLaunched;
  CORVATH_THREAD_FUNCTION mFunction;
  void* mArgument;
  u32 mWriteIndex;
  u32 mReadIndex;
  u32 mFlags;
  CORVATH_THREAD_MESSAGE mRing[CORVATH_RING_SLOTS];
  void* mWakeEvent;
  void* mMutex;
  u8 mWaiting;
  u8 mWaitPending;
  char mName[CORVATH_THREAD_NAME_LENGTH + 1];
};

// Waits up to timeout ms for the block's thread to end, then closes the thread handle and
// forgets the thread. False when the block is not launched; true otherwise, also when the
// wait ran out of time.
bool WaitForCorvathThreadEnd(cCorvathThreadBlock* block, u32 timeout);

// Events (auto-reset) and mutexes (recursive, owned by the taking thread).
void* CreateCorvathEvent();
void* CreateCorvathMutex();
void DeleteCorvathEvent(void* handle);
void DeleteCorvathMutex(void* handle);
void SetCorvathEvent(void* handle);
void ResetCorvathEvent(void* handle);
// True only when the object was signalled or acquired normally; a time-out, a failure
// and an abandoned mutex give false. An abandoned mutex is not kept by the caller: the
// wait releases it again, so the next waiter acquires it normally.
bool WaitForCorvathEvent(void* handle, u32 ms);
bool WaitForCorvathMutex(void* handle, u32 ms);
void ReleaseCorvathMutex(void* handle);
