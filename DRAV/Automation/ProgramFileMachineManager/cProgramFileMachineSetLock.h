#pragma once
// The set lock held for a scope, shared by the set's source files.
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineSet.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"

// Holds the set lock for a scope; a lock not granted in time is logged and held by none.
class cProgramFileMachineSet::cSetLock {
 public:
  explicit cSetLock(void* lock)
      : mLock(lock), mHeld(lock != nullptr && WaitForCorvathMutex(lock, kLockWaitMs)) {
    if (!mHeld) ErrorMessage(ERRVAL_TIMED_OUT, "Grabbing program file machine set mutex\n");
  }
  ~cSetLock() {
    if (mHeld) ReleaseCorvathMutex(mLock);
  }
  cSetLock(const cSetLock&) = delete;
  cSetLock& operator=(const cSetLock&) = delete;
  bool Held() const { return mHeld; }

 private:
  void* mLock;
  bool mHeld;
};
