#pragma once
// The engine's axis lock held for a scope, shared by the engine's source files.
#include "DRAV/Automation/cAutomationEngine.h"
#include "foundation/CorvathThread.h"

class cAutomationEngine::cAxisLock {
 public:
  explicit cAxisLock(void* lock) : mLock(lock) {
    if (mLock != nullptr) WaitForCorvathMutex(mLock, CORVATH_INFINITE);
  }
  ~cAxisLock() {
    if (mLock != nullptr) ReleaseCorvathMutex(mLock);
  }
  cAxisLock(const cAxisLock&) = delete;
  cAxisLock& operator=(const cAxisLock&) = delete;

 private:
  void* mLock;
};
