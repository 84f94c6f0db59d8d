// The display thread of the bridge: one queued notification per tick, the screen refresh,
// the keep-alive, and the link-up and link-down sequences that signal 16 brings.
#include "remote/bridge/cRemoteBridge.h"

#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"

#include <algorithm>
#include <cstdio>

namespace {
// The bridge whose display thread runs on this thread: its posts never wait.
thread_local const cRemoteBridge* tDisplayThreadOf = nullptr;
}  // namespace

// The display thread ticks every 20 ms while the screen is busy. Once
// REMOTE_QUIET_TICKS_BEFORE_IDLE ticks in a row found nothing to do, it sleeps until a
// notification, a record from the remote or an attachment write wakes it (the ticks then
// go on at once), or until the keep-alive is due, which goes out without a refresh.
void cRemoteBridge::mDisplayLoop() {
  tDisplayThreadOf = this;
  u32 refreshTicks = 0;
  u32 quietTicks = 0;
  u32 keepAliveDue = OsTickCount() + REMOTE_KEEP_ALIVE_MS;
  while (IsRunning()) {
    const bool woken = mWaitForDisplayWork(keepAliveDue, quietTicks);
    if (!IsRunning()) break;
    if (woken) {
      quietTicks = mDisplayTick(&refreshTicks)
                       ? 0
                       : std::min(quietTicks + 1, REMOTE_QUIET_TICKS_BEFORE_IDLE);
    }
    if (static_cast<s32>(OsTickCount() - keepAliveDue) >= 0) {
      mLinkMonitor.SendKeepAlive();
      keepAliveDue = OsTickCount() + REMOTE_KEEP_ALIVE_MS;
    }
    if (mSerialLink.HasWriterFailed() && !mLinkMonitor.IsLinkUp()) mRestartStalledLink();
  }
  tDisplayThreadOf = nullptr;
}

// One tick: at most one notification, then the current mode's refresh (every 5th tick
// while timecode is locked). True when it found something to do.
bool cRemoteBridge::mDisplayTick(u32* refreshTicks) {
  bool busy = mDisplayActivity.exchange(0) != 0;
  if (cAsyncMsg* oldest = mSignals.Oldest()) {
    mHandleAsyncMessage(oldest);
    busy = true;
  }
  if (!IsTimecodeLocked() || ++*refreshTicks >= REMOTE_LOCKED_REFRESH_TICKS) {
    const u32 sentBefore = mSerialLink.RecordsQueued();
    mScreens->Tick();
    busy = busy || mSerialLink.RecordsQueued() != sentBefore;
    *refreshTicks = 0;
  }
  return busy;
}

// Waits for the next tick: 20 ms while the screen is busy or a notification waits, else
// until something happens or the keep-alive is due. False when only the keep-alive woke it.
bool cRemoteBridge::mWaitForDisplayWork(u32 keepAliveDue, u32 quietTicks) {
  if (quietTicks < REMOTE_QUIET_TICKS_BEFORE_IDLE || mSignals.Count() != 0) {
    WaitForCorvathEvent(mDisplayWake, REMOTE_DISPLAY_TICK_MS);
    return true;
  }
  // Idle is announced before the queue and the activity mark are looked at again, so
  // activity either is seen here or sees the flag and wakes the wait.
  mDisplayIdle = 1;
  bool woken = mSignals.Count() != 0 || mDisplayActivity.load() != 0;
  const s32 untilKeepAlive = static_cast<s32>(keepAliveDue - OsTickCount());
  if (!woken && untilKeepAlive > 0) {
    woken = WaitForCorvathEvent(mDisplayWake, static_cast<u32>(untilKeepAlive));
  }
  mDisplayIdle = 0;
  return woken;
}

void cRemoteBridge::mNoteDisplayActivity() {
  mDisplayActivity = 1;
  if (mDisplayIdle.load() != 0) SetCorvathEvent(mDisplayWake);
}

void cRemoteBridge::mAttachmentWritten(void* bridge) {
  static_cast<cRemoteBridge*>(bridge)->mNoteDisplayActivity();
}

ERRVAL cRemoteBridge::mPost(cAsyncMsg* message, bool wait) {
  void* completion =
      wait && tDisplayThreadOf != this && IsRunning() ? CreateCorvathEvent() : nullptr;
  bool waits = false;
  const ERRVAL queued = mSignals.Append(message, [&](cAsyncMsg* queuedMessage) {
    // Under the list's lock: Stop clears running under it too, so a message queued with an
    // event here is either handled or released by Stop.
    waits = completion != nullptr && IsRunning();
    if (waits) queuedMessage->SetCompletionEvent(completion);
  });
  if (queued == ERRVAL_OK && mDisplayIdle.load() != 0) SetCorvathEvent(mDisplayWake);
  if (queued == ERRVAL_OK && waits) WaitForCorvathEvent(completion, CORVATH_INFINITE);
  if (completion != nullptr) DeleteCorvathEvent(completion);
  return queued;
}

void cRemoteBridge::mHandleAsyncMessage(cAsyncMsg* message) {
  if (message->Type() == ASYNC_LINK_STATE) {
    if (static_cast<const cAsyncValueMsg*>(message)->value != 0) {
      mLinkUp();
    } else {
      mLinkDown();
    }
  }
  mScreens->DispatchSignal(*message);
  void* completion = mSignals.Take(message);
  delete message;
  if (completion != nullptr) SetCorvathEvent(completion);
}

// The start-up error is the one the host was given by the core's Startup: a core whose start
// failed early refuses the attachment, so its code is shown whether or not the bridge could
// attach. A core that started and still refuses the attachment counts as no core.
std::string cRemoteBridge::mStartupNotice() {
  if (mHardwareOk == 0) return REMOTE_NOTICE_HARDWARE;
  if (Startup() == ERRVAL_DRAV_UNAVAILABLE) return REMOTE_NOTICE_NO_CORE;
  if (mStartupError != 0) {
    char text[48];
    std::snprintf(text, sizeof text, "Orvex SYSTEM ERROR: %XH", static_cast<u32>(mStartupError));
    return text;
  }
  if (!GetConnectionStatus()) return REMOTE_NOTICE_NO_CORE;
  return "";
}

// A failed step leaves its notice on the remote, the panel not ready and the core
// detached; the next link-up tries everything again. The core is detached before the
// notice goes out, so a remote that shows the notice never meets an attached bridge.
int cRemoteBridge::mLinkUp() {
  if (!GetConnectionStatus()) ConnectToDRAV();
  mScreens->ResetState();
  std::string notice = mStartupNotice();
  if (notice.empty() && mScreens->CreatePanelObjects() == 0) {
    if (!mFirmware.Check(&mLinkMonitor.SystemSender())) {
      if (IsRunning()) notice = REMOTE_NOTICE_FIRMWARE;
    } else if (mScreens->CreateScreens() == 0) {
      mScreens->SelectFirstMachine();
      mScreens->SetReady(true);
      return 0;
    }
  }
  if (GetConnectionStatus()) DisconnectFromCommandProcessor();
  if (!notice.empty()) mScreens->ShowNotice(notice.c_str());
  return -1;
}

void cRemoteBridge::mLinkDown() {
  mScreens->SetReady(false);
  mScreens->LeaveScreens();
  mLinkMonitor.SetKeepAliveFlag(false);
  if (GetConnectionStatus()) DisconnectFromCommandProcessor();
}

// A remote that held the line too long (XOFF past the writer's patience) ended the link's
// writer. Once the link is down (the screens have run their link-down sequence), the link
// is started again, so the remote links up anew as soon as its line moves.
void cRemoteBridge::mRestartStalledLink() {
  mSerialLink.Stop();
  if (mSerialLink.Start(&mLinkMonitor) != 0) {
    ErrorMessage(ERRVAL_FILE_OPEN, "Remote %u: the stalled serial link cannot be started again",
                 mLink + 1);
    return;
  }
  LogText("Remote %u: serial link started again after a stalled write\n", mLink + 1);
}

void cRemoteBridge::SetLinkState(u32 up) { mSignalInitializePelloran(up, 1); }

bool cRemoteBridge::IsPanelReady() const { return mScreens->IsReady(); }

void cRemoteBridge::StoreFirmwareVersion(u8 major, u8 minor, u8 letter) {
  mScreens->StoreFirmwareVersion(major, minor, letter);
  mFirmware.StoreVersion(major, minor, letter);
}
