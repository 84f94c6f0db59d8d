#pragma once
// The two guards of a user interface's own state.
//
// cStateLock holds the state lock for a few reads or writes of the core and database
// pointers, the connected flag and the client tag. It is never held while calling out:
// the core calls into this object while it holds its broadcast mutex, so a call into the
// core under this lock could wait for that mutex in the opposite order.
//
// cCoreAccess is one call into the core or its system database. It takes both pointers
// (null once detached) under the state lock and counts the call as in flight until it
// ends; the core's DetachFromDRAV waits until no call is in flight, so neither pointer can
// go stale while a call uses it.
#include "foundation/CorvathThread.h"
#include "uisupport/cDRAVuserInterface.h"

class cDRAVuserInterface::cStateLock {
 public:
  explicit cStateLock(cDRAVuserInterface* ui)
      : mMutex(ui->mStateMutex), mHeld(WaitForCorvathMutex(mMutex, CORVATH_INFINITE)) {}
  ~cStateLock() {
    if (mHeld) ReleaseCorvathMutex(mMutex);
  }
  cStateLock(const cStateLock&) = delete;
  cStateLock& operator=(const cStateLock&) = delete;

  bool Held() const { return mHeld; }

 private:
  void* mMutex;
  bool mHeld;
};

class cDRAVuserInterface::cCoreAccess {
 public:
  explicit cCoreAccess(cDRAVuserInterface* ui) : mUi(ui) {
    cStateLock lock(ui);
    if (!lock.Held() || !ui->mCore) return;
    mCore = ui->mCore;
    mDatabase = ui->mDatabase;
    mConnected = ui->mConnected != 0;
    mClientTag = ui->mClientTag;
    ui->mCallsInFlight.fetch_add(1);
  }
  ~cCoreAccess() {
    if (mCore) mUi->mEndCoreCall();
  }
  cCoreAccess(const cCoreAccess&) = delete;
  cCoreAccess& operator=(const cCoreAccess&) = delete;

  iDRAVcommandInterface* Core() const { return mCore; }
  iDRAVsystemDatabase* Database() const { return mDatabase; }
  // The connection as it was when the call began.
  bool Connected() const { return mConnected; }
  u32 ClientTag() const { return mClientTag; }

 private:
  cDRAVuserInterface* mUi;
  iDRAVcommandInterface* mCore = nullptr;
  iDRAVsystemDatabase* mDatabase = nullptr;
  bool mConnected = false;
  u32 mClientTag = 0;
};
