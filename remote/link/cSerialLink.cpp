#include "remote/link/cSerialLink.h"

#include "remote/link/cLinkMonitor.h"

#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/serial/SerialPortMap.h"

#include <string>

cSerialLink::cSerialLink(PELLORANID link, void* recordsArrivedEvent)
    : mLink(link),
      mWakeEvent(CreateCorvathEvent()),
      mSendQueue0(mWakeEvent, &mRunning),
      mSendQueue1(mWakeEvent, &mRunning),
      mReceiveQueue(recordsArrivedEvent) {}

cSerialLink::~cSerialLink() {
  Stop();
  DeleteCorvathEvent(mWakeEvent);
}

int cSerialLink::Start(cLinkMonitor* monitor) {
  if (IsRunning()) return -1;
  mMonitor = monitor;
  mReceiveQueue.SetMonitor(monitor);
  const char* portName = PelloranPortName(mLink);
  if (portName == nullptr) return -1;
  mDevice = FindSerialPortDevice(portName);
  if (mDevice.empty() || !mPort.Open(mDevice.c_str())) {
    const std::string reason = mDevice.empty() ? SERIAL_PORT_NO_DEVICE : mPort.OpenProblem();
    mOpenProblem = SerialPortOpenProblem(mDevice, reason);
    ErrorMessage(ERRVAL_NOT_FOUND, "Serial link cannot open %s (%s): %s", portName, mDevice.c_str(), reason.c_str());
    return -1;
  }
  mOpenProblem.clear();
  mFrameReader.Reset();
  mWriterFailed = 0;
  mRunning = 1;
  if (!mLaunch(&mWriter, mWriterThread, "Serial Writer Thread") ||
      !mLaunch(&mReader, mReaderThread, "Serial Reader Thread")) {
    Stop();
    return -1;
  }
  return 0;
}

bool cSerialLink::mLaunch(cCorvathThreadBlock* block, void (*body)(void*), const char* name) {
  void* started = CreateCorvathEvent();
  const bool launched =
      block->LaunchCorvathThread(body, this, CORVATH_PRIORITY_ABOVE_NORMAL, started, name);
  if (launched) WaitForCorvathEvent(started, 10000);
  DeleteCorvathEvent(started);
  return launched;
}

int cSerialLink::Stop() {
  mRunning = 0;
  mPort.Cancel();
  SetCorvathEvent(mWakeEvent);
  WaitForCorvathThreadEnd(&mWriter, CORVATH_INFINITE);
  WaitForCorvathThreadEnd(&mReader, CORVATH_INFINITE);
  mPort.Close();
  mWriterFailed = 0;
  return 0;
}

ERRVAL cSerialLink::Send(const LINK_SEND_RECORD& record, u32 queue) {
  const ERRVAL queued = (queue == 0 ? mSendQueue0 : mSendQueue1).Push(record);
  if (queued == ERRVAL_OK) ++mRecordsQueued;
  return queued;
}

void cSerialLink::mWriterThread(void* argument) {
  auto* self = static_cast<cSerialLink*>(argument);
  for (;;) {
    if (!WaitForCorvathEvent(self->mWakeEvent, CORVATH_INFINITE)) {
      self->mFailWriter(SERIAL_RESULT::FAILED);
      return;
    }
    if (!self->IsRunning()) return;
    if (!self->mDrainQueues()) return;
  }
}

// Every normal record lets at most one streaming record through after it; then the
// streaming queue is emptied.
bool cSerialLink::mDrainQueues() {
  while (!mSendQueue0.IsEmpty()) {
    if (!mWriteNextOf(&mSendQueue0)) return false;
    if (!mSendQueue1.IsEmpty() && !mWriteNextOf(&mSendQueue1)) return false;
  }
  while (!mSendQueue1.IsEmpty()) {
    if (!mWriteNextOf(&mSendQueue1)) return false;
  }
  return true;
}

bool cSerialLink::mWriteNextOf(cSendQueue* queue) {
  if (!queue->CopyFront(&mOutgoing)) return true;
  if (!mWriteFrame(mOutgoing)) return false;
  queue->Pop();
  return true;
}

// A frame for a line that hung up is lost, as on a line with nobody at the other end; the
// reader opens the line again.
bool cSerialLink::mWriteFrame(const LINK_SEND_RECORD& record) {
  const u32 length = EncodeLinkFrame(record.data, record.length, mFrame);
  if (length == 0) return true;  // cannot happen: queued records never exceed one record
  const SERIAL_RESULT result = mPort.Write(mFrame, length, LINK_WRITE_STALL_MS);
  if (result == SERIAL_RESULT::OK || result == SERIAL_RESULT::HANGUP) return true;
  mFailWriter(result);
  return false;
}

// A dead writer takes the link down: running is cleared, so senders are never refused
// again and stop retrying, and the reader ends, so the link monitor hears silence.
void cSerialLink::mFailWriter(SERIAL_RESULT result) {
  if (!IsRunning()) return;  // stopping: the port was cancelled on purpose
  mWriterFailed = 1;
  mRunning = 0;
  mPort.Cancel();
  ErrorMessage(result == SERIAL_RESULT::TIMEOUT ? ERRVAL_TIMED_OUT : ERRVAL_SYSTEM,
               "Serial link %u writer failed; link stopped", mLink + 1);
}

// The reader sleeps until a byte comes: Stop and a failed writer cancel the port, which
// ends the wait, and silence is the link monitor's to notice, so no read time-out is needed.
void cSerialLink::mReaderThread(void* argument) {
  auto* self = static_cast<cSerialLink*>(argument);
  while (self->IsRunning()) {
    u8 byte;
    const SERIAL_RESULT result = self->mPort.ReadByte(&byte, OS_INFINITE);
    if (result == SERIAL_RESULT::TIMEOUT) continue;
    if (result == SERIAL_RESULT::OK) {
      if (self->mFrameReader.Feed(byte)) self->mDeliver(self->mFrameReader.Record());
      continue;
    }
    if (!self->IsRunning()) return;
    if (result != SERIAL_RESULT::HANGUP) {
      ErrorMessage(ERRVAL_SYSTEM, "Serial link %u read failed", self->mLink + 1);
      return;
    }
    if (!self->mReopenAfterHangUp()) return;
  }
}

// A line that hangs up (a USB serial adapter pulled out, the far side of a pseudo-terminal
// closed) takes the link down at once and is opened again every LINK_REOPEN_MS until its
// device is back, so that a remote plugged in again links up as at first contact. Said once
// on the console, and again when the line is back; false when the link stops meanwhile.
bool cSerialLink::mReopenAfterHangUp() {
  const char* port = PelloranPortName(mLink);
  ErrorMessage(ERRVAL_SYSTEM, "Serial link %u: the line hung up", mLink + 1);
  if (mMonitor != nullptr) mMonitor->NoteLineDropped();
  CorvathPrintf("Remote %u (%s): the line %s hung up; opening it again every %u s\n", mLink + 1, port,
                mDevice.c_str(), LINK_REOPEN_MS / 1000);
  SERIAL_RESULT reopened;
  do {
    reopened = mPort.Reopen(LINK_REOPEN_MS);
  } while (reopened == SERIAL_RESULT::HANGUP);
  if (reopened != SERIAL_RESULT::OK) return false;
  mFrameReader.Reset();
  LogText("Serial link %u: the line is open again\n", mLink + 1);
  CorvathPrintf("Remote %u (%s): the line %s is open again\n", mLink + 1, port, mDevice.c_str());
  return true;
}

// Records too short for their kind are dropped. A full receive queue is retried every
// millisecond, so input backs up into the line (which then sends XOFF).
void cSerialLink::mDeliver(const LINK_RECEIVED_RECORD& record) {
  if (!IsRemoteRecordComplete(record)) return;
  while (mReceiveQueue.Push(record) == ERRVAL_TRY_AGAIN) {
    if (!IsRunning()) return;
    OsSleep(1);
  }
}
