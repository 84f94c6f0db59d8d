#pragma once
// Holds the state lock of a user interface for one call and hands out its core interface
// and system database (null once detached). The core's DetachFromDRAV takes the same lock,
// so neither pointer can go stale while a call uses it. The lock is recursive: a Signal*
// handler may call accessors on the core's thread.
#include "foundation/CorvathThread.h"
#include "uisupport/cDRAVuserInterface.h"

class cDRAVuserInterface::cCoreAccess {
 public:
  explicit cCoreAccess(cDRAVuserInterface* ui)
      : mUi(ui), mHeld(WaitForCorvathMutex(ui->mStateMutex, CORVATH_INFINITE)) {}
  ~cCoreAccess() {
    if (mHeld) ReleaseCorvathMutex(mUi->mStateMutex);
  }
  cCoreAccess(const cCoreAccess&) = delete;
  cCoreAccess& operator=(const cCoreAccess&) = delete;

  iDRAVcommandInterface* Core() const { return mHeld ? mUi->mCore : nullptr; }
  iDRAVsystemDatabase* Database() const { return mHeld ? mUi->mDatabase : nullptr; }

 private:
  cDRAVuserInterface* mUi;
  bool mHeld;
};
