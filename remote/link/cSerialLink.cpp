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
  const std::string device = FindSerialPortDevice(portName);
  if (device.empty() || !mPort.Open(device.c_str())) {
    ErrorMessage(ERRVAL_NOT_FOUND, "Serial link cannot open %s (%s)", portName, device.c_str());
    return -1;
  }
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

bool cSerialLink::mWriteFrame(const LINK_SEND_RECORD& record) {
  const u32 length = EncodeLinkFrame(record.data, record.length, mFrame);
  if (length == 0) return true;  // cannot happen: queued records never exceed one record
  const SERIAL_RESULT result = mPort.Write(mFrame, length, LINK_WRITE_STALL_MS);
  if (result == SERIAL_RESULT::OK) return true;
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
// A line that hangs up is told to the monitor at once; the device stays hung up, so the
// reader then ends as after a failed read.
void cSerialLink::mReaderThread(void* argument) {
  auto* self = static_cast<cSerialLink*>(argument);
  while (self->IsRunning()) {
    u8 byte;
    const SERIAL_RESULT result = self->mPort.ReadByte(&byte, OS_INFINITE);
    if (result == SERIAL_RESULT::TIMEOUT) continue;
    if (result != SERIAL_RESULT::OK) {
      if (!self->IsRunning()) return;
      if (result == SERIAL_RESULT::HANGUP) {
        ErrorMessage(ERRVAL_SYSTEM, "Serial link %u: the line hung up", self->mLink + 1);
        if (self->mMonitor != nullptr) self->mMonitor->NoteLineDropped();
      } else {
        ErrorMessage(ERRVAL_SYSTEM, "Serial link %u read failed", self->mLink + 1);
      }
      return;
    }
    if (self->mFrameReader.Feed(byte)) self->mDeliver(self->mFrameReader.Record());
  }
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
