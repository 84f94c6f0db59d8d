// The machine's "Machine Frame Thread": serves one request at a time under the record
// lock and signals its end.
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineManager.h"

#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"

ERRVAL cProgramFileMachineManager::StartThread() {
  // The two events are created only on the first start and kept across restarts; the destructor
  // deletes them.
  if (mRequestEvent == nullptr) mRequestEvent = CreateCorvathEvent();
  if (mDoneEvent == nullptr) mDoneEvent = CreateCorvathEvent();
  // This event serves one launch only and is deleted on every path out, including when the other
  // two could not be made.
  void* started = CreateCorvathEvent();
  if (mRequestEvent == nullptr || mDoneEvent == nullptr || started == nullptr) {
    if (started != nullptr) DeleteCorvathEvent(started);
    return ERRVAL_SYNC_OBJECT;
  }
  // Cleared before launch, so a thread started again after StopThread does not quit at its first
  // wake.
  mExit = false;
  if (!mThread.LaunchCorvathThread(&cProgramFileMachineManager::ThreadEntry, this,
                                   CORVATH_PRIORITY_HIGHEST, started, "Machine Frame Thread")) {
    DeleteCorvathEvent(started);
    ErrorMessage(ERRVAL_TIMED_OUT, "Booting Machine Frame Thread\n");
    return ERRVAL_TIMED_OUT;
  }
  // The wait is bounded by kThreadStartWaitMs, so a thread that never comes up gives
  // ERRVAL_TIMED_OUT instead of hanging the caller.
  const bool up = WaitForCorvathEvent(started, kThreadStartWaitMs);
  DeleteCorvathEvent(started);
  if (!up) {
    ErrorMessage(ERRVAL_TIMED_OUT, "Waiting for Machine Frame Thread startup\n");
    return ERRVAL_TIMED_OUT;
  }
  return 0;
}

void cProgramFileMachineManager::StopThread() {
  if (!mThread.IsLaunched()) return;
  // The flag is set before the wake, so the loop sees it first and returns without taking any
  // pending request.
  mExit = true;
  SetCorvathEvent(mRequestEvent);
  WaitForCorvathThreadEnd(&mThread, CORVATH_INFINITE);
}

// The arguments are stored before mRequest and mRequest before the wake, so the thread reads this
// post's arguments; a second Post before the thread takes the first overwrites it, so callers pair
// each Post with WaitDone.
void cProgramFileMachineManager::Post(REQUEST request, s32 position, bool flag, u32 argument) {
  mRequestPosition = position;
  mRequestFlag = flag;
  mRequestArgument = argument;
  mRequest = request;
  SetCorvathEvent(mRequestEvent);
}

void cProgramFileMachineManager::WaitDone() { WaitForCorvathEvent(mDoneEvent, CORVATH_INFINITE); }

void cProgramFileMachineManager::ThreadEntry(void* machine) {
  static_cast<cProgramFileMachineManager*>(machine)->mThreadLoop();
}

void cProgramFileMachineManager::mThreadLoop() {
  for (;;) {
    WaitForCorvathEvent(mRequestEvent, CORVATH_INFINITE);
    if (mExit.load()) return;
    // Exchanging with REQUEST_NONE means a wake that brought no new request serves nothing and
    // signals nothing.
    const u32 request = mRequest.exchange(REQUEST_NONE);
    const s32 position = mRequestPosition.load();
    if (request == REQUEST_LOCATE) {
      Locate(position);
    } else if (request == REQUEST_FRAME) {
      ProcessFrame(position, mRequestFlag.load());
    } else if (request == REQUEST_SNAPSHOT) {
      // Kept for the poster to read after WaitDone.
      mRequestResult = Snapshot(position, mRequestArgument.load());
    } else if (request == REQUEST_END_PASS) {
      EndPass(position);
    }
    // Any request taken signals done, even one that matches no branch.
    if (request != REQUEST_NONE) SetCorvathEvent(mDoneEvent);
  }
}
