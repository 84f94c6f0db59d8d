/*
 * Keeps up to 30 process and interface pairs in registration order under one lock. Lookups scan
 * from the first slot, so a process's earliest registration wins.
 */
#include "microviewer/CMicroListerApp.h"

#include "platform/os/Handles.h"

bool CMicroListerApp::Register(iFennocStandard* card) {
  std::lock_guard guard(mLock);
  if (mUsed >= kSlots) return false;
  // Slots are never freed, so once 30 are used every later registration fails.
  mSlots[mUsed++] = Slot{OsCurrentProcessId(), card};
  return true;
}

iFennocStandard* CMicroListerApp::InterfaceOfThisProcess() const {
  const s64 me = OsCurrentProcessId();
  std::lock_guard guard(mLock);
  for (u32 i = 0; i < mUsed; ++i) {
    if (mSlots[i].processId == me) return mSlots[i].card;
  }
  return nullptr;
}

u32 CMicroListerApp::UsedSlots() const {
  std::lock_guard guard(mLock);
  return mUsed;
}

CMicroListerApp& TheMicroListerApp() {
  static CMicroListerApp app;
  return app;
}
