/*
 * Wraps the panel model and the screen root behind the bridge's interface, and takes the recursive
 * UI lock in each entry point before it forwards the call. The panel model is built with this
 * object as its poster, so its posts come back through the Post methods and go straight to the
 * bridge. The one exception is a machine change with a non-zero wait raised while a record is
 * being dispatched. It is stored in mDeferredMachine, and DispatchRecord sends it once it has
 * released the lock.
 */
#include "remote/ui/cRemoteScreens.h"

#include "platform/fennapi/iFennocStandard.h"
#include "remote/bridge/cRemoteBridge.h"

cRemoteScreens::cRemoteScreens(const REMOTE_SCREENS_CONTEXT& context)
    : mBridge(context.bridge),
      mPanel(*context.bridge, *this, context.sender),
      mRoot(context.sender, mPanel, context.monitor, mRegisters,
            context.cardConfiguration != nullptr ? context.cardConfiguration->unitCount : 0) {}

cRemoteScreens::~cRemoteScreens() {
  // The current mode is left under the lock, so no record or tick can be halfway through it.
  std::lock_guard<std::recursive_mutex> hold(mLock);
  mRoot.LeaveScreens();
}

void cRemoteScreens::StoreFirmwareVersion(u8 major, u8 minor, u8 letter) {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  mPanel.StoreFirmwareVersion(major, minor, letter);
}

void cRemoteScreens::ResetState() {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  mPanel.Reset();
  mRoot.ResetLink();
}

void cRemoteScreens::ShowNotice(const char* text) {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  mPanel.ShowNotice(text);
}

int cRemoteScreens::CreatePanelObjects() {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  return mPanel.CreatePanelObjects();
}

int cRemoteScreens::CreateScreens() {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  return mRoot.CreateScreens();
}

void cRemoteScreens::SelectFirstMachine() {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  mPanel.SelectMachine(0, 0, false);
}

void cRemoteScreens::LeaveScreens() {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  mRoot.LeaveScreens();
  mPanel.LinkDown();
}

void cRemoteScreens::DispatchRecord(const LINK_RECEIVED_RECORD& record) {
  s32 machine;
  {
    std::lock_guard<std::recursive_mutex> hold(mLock);
    // Records are dropped while the panel model is not ready.
    if (!mPanel.IsReady()) return;
    // mInRecord marks the span in which PostMachineChange stores a waiting machine change instead
    // of posting it.
    mInRecord = true;
    mRoot.DispatchRecord(record);
    mInRecord = false;
    // Each deferral overwrites mDeferredMachine, so only the last machine change of one record is
    // sent; -1 means none.
    machine = mDeferredMachine;
    mDeferredMachine = -1;
  }
  // Sent with wait 1 after the lock is free, since the display thread needs the lock to handle the
  // change.
  if (machine >= 0) mBridge->mSignalMachineChange(static_cast<u32>(machine), 1);
}

void cRemoteScreens::DispatchSignal(const cAsyncMsg& message) {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  mRoot.DispatchSignal(message);
}

void cRemoteScreens::Tick() {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  mRoot.Tick();
}

ERRVAL cRemoteScreens::PostMachineChange(u32 machine, u32 wait) {
  // A deferred change answers 0 at once; the bridge's own answer for it is never returned to the
  // caller.
  if (wait != 0 && mInRecord) {
    mDeferredMachine = static_cast<s32>(machine);
    return 0;
  }
  return mBridge->mSignalMachineChange(machine, wait);
}

ERRVAL cRemoteScreens::PostStoreModeChange(u32 on) { return mBridge->mSignalStoreModeChange(on); }

ERRVAL cRemoteScreens::PostAutomationStoreModeChange(u32 on) {
  return mBridge->mSignalAutomationStoreModeChange(on);
}

ERRVAL cRemoteScreens::PostFloppyNotice(ASYNC_MSG_TYPE type, u32 value) {
  return mBridge->mSignalFloppyNotice(type, value);
}
