#pragma once
// Holds the preset library lock for one operation and gives it back on every path.
#include "foundation/CorvathThread.h"
#include "platform/os/Types.h"

class cLibraryLockHold {
 public:
  cLibraryLockHold(void* lock, u32 timeoutMs)
      : mLock(lock), mHeld(WaitForCorvathMutex(lock, timeoutMs)) {}
  ~cLibraryLockHold() {
    if (mHeld) ReleaseCorvathMutex(mLock);
  }
  cLibraryLockHold(const cLibraryLockHold&) = delete;
  cLibraryLockHold& operator=(const cLibraryLockHold&) = delete;
  bool Held() const { return mHeld; }

 private:
  void* mLock;
  bool mHeld;
};
