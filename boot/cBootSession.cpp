#include "boot/cBootSession.h"

#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "remote/link/SystemMessages.h"

namespace boot {

namespace {

constexpr u32 kThreadStartMs = 10000;
constexpr u32 kStopSettleMs = 1000;
constexpr u32 kStoppedMs = 200;
constexpr u32 kRunAppMs = 1000;

}  // namespace

cBootSession::cBootSession(void* decisionEvent, PELLORANID link, BOOT_CONSOLE_SHARED* shared,
                           BootConsoleWriter console)
    : mDecisionEvent(decisionEvent),
      mRecordsArrived(OsCreateEvent(false, false)),
      mLink(std::make_unique<cSerialLink>(link, mRecordsArrived, console)),
      mServices(std::make_unique<cBootServices>(mLink.get(), console)),
      mDialog(std::make_unique<cBootDialog>(mServices.get(), shared, decisionEvent)),
      mStartEvent(OsCreateEvent(false, false)) {}

cBootSession::~cBootSession() {
  Stop();
  mDialog.reset();
  mServices.reset();
  mLink.reset();
  OsCloseHandle(mStartEvent);
  OsCloseHandle(mRecordsArrived);
}

int cBootSession::Start() {
  mServices->Log("Starting Communications");
  mRunning = 1;
  mDispatch = OsStartThread(mDispatchThread, this, 1, nullptr);
  if (mDispatch == nullptr) {
    mRunning = 0;
    return -1;
  }
  OsWait(mStartEvent, kThreadStartMs);
  void* firstMessage = OsCreateEvent(false, false);
  mFirstMessage.store(firstMessage);
  const int started = mLink->Start(firstMessage);
  mFirstMessage.store(nullptr);
  OsCloseHandle(firstMessage);
  return started == 0 ? 0 : -1;
}

// Stopping twice does nothing the second time: the hand-over destroys the sessions and the
// end of the program would again.
int cBootSession::Stop() {
  if (mRunning.exchange(0) == 0 && mDispatch == nullptr) return 0;
  mServices->Log("Stopping Communications");
  OsSetEvent(mRecordsArrived);
  if (mDispatch != nullptr) {
    OsWait(mDispatch, OS_INFINITE);
    OsCloseHandle(mDispatch);
    mDispatch = nullptr;
  }
  OsSleep(kStopSettleMs);
  mLink->Stop();
  OsSleep(kStoppedMs);
  return 0;
}

void cBootSession::SendRunApp() {
  mServices->SendSystemMessage(CSYS_RUN_APP, 0, nullptr);
  OsSleep(kRunAppMs);
}

// The link's line is lost once every record read before the loss is on the queue; the flag
// is read before the queue is drained, so the departure is noted after the last of them was
// handled. A record may have restarted the link (a remote update): then the line is back.
u32 cBootSession::mDispatchThread(void* argument) {
  auto* self = static_cast<cBootSession*>(argument);
  OsSetEvent(self->mStartEvent);
  while (self->mRunning.load() != 0) {
    if (OsWait(self->mRecordsArrived, OS_INFINITE) != OsWaitResult::Signalled) break;
    const bool lineLost = self->mLink->LineLost();
    cReceiveQueue& queue = self->mLink->ReceiveQueue();
    while (self->mRunning.load() != 0 && !queue.IsEmpty()) {
      const LINK_RECEIVED_RECORD record = queue.Front();
      queue.Pop();
      if (record.length >= 1 && record.data[0] == LINK_SYSTEM_MESSAGE) {
        if (void* first = self->mFirstMessage.load()) OsSetEvent(first);
        self->mDialog->HandleRecord(record.data, record.length);
      }
    }
    if (lineLost && self->mLink->LineLost() && self->mRunning.load() != 0) self->mNoteRemoteLeft();
  }
  return 0;
}

// A remote whose line hung up has left: the main flow is woken, as by a decision, and
// counts the session as one whose remote was not found.
void cBootSession::mNoteRemoteLeft() {
  if (mRemoteLeft.exchange(1) != 0) return;
  mServices->Log("Vexil2 left: the line was lost");
  OsSetEvent(mDecisionEvent);
}

}  // namespace boot
