#include "boot/cSerialLink.h"

#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/serial/SerialPortMap.h"

#include <cstdio>
#include <string>

namespace boot {

void WriteBootConsole(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

cSerialLink::cSerialLink(PELLORANID link, void* recordsArrivedEvent, BootConsoleWriter console,
                         const SERIAL_LINK_OPTIONS& options)
    : mLink(link),
      mConsole(console),
      mOptions(options),
      mRecordsArrived(recordsArrivedEvent),
      mReceiveQueue(recordsArrivedEvent),
      mWakeEvent(OsCreateEvent(false, false)),
      mSendQueue(mWakeEvent, nullptr),
      mStartEvent(OsCreateEvent(false, false)),
      mFrameReader(options.reader) {}

cSerialLink::~cSerialLink() {
  Stop();
  OsCloseHandle(mStartEvent);
  OsCloseHandle(mWakeEvent);
}

void cSerialLink::mPrint(const char* format, u32 value) const {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  mConsole(text);
}

// A port name without a device fails at once: on the mainframe both ports always exist,
// and a mapping cannot appear while the console waits. A mapped device held by another
// program (the ZModem sender during a remote update) is retried: that program lets it go.
// Any other refusal is the device's own (it is not there, an unplugged or renamed adapter;
// this login may not open it; it is no terminal) and waiting does not mend it, so the link
// gives up at once and the boot goes on without that remote. Why the port cannot be opened
// is told once, on its own line, with the system's reason, and again only when the reason
// changes; each retry then prints its ".", and the line of dots is ended when the port opens
// or the link gives up.
bool cSerialLink::mOpenPort() {
  const char* portName = PelloranPortName(mLink);
  if (portName == nullptr) return false;
  const std::string device = FindSerialPortDevice(portName);
  if (device.empty()) {
    mOpenProblem = SerialPortOpenProblem(device, "");
    return false;
  }
  std::string told;
  bool dotsSinceTold = false;
  for (u32 attempt = 1;; ++attempt) {
    if (mPort.Open(device.c_str())) {
      if (dotsSinceTold) mConsole("\n");
      return true;
    }
    if (mPort.OpenProblem() != told) {
      told = mPort.OpenProblem();
      const std::string line = std::string(dotsSinceTold ? "\n" : "") + std::to_string(mLink + 1) +
                               " cannot open " + portName + " (" + device + "): " + told + "\n";
      mConsole(line.c_str());
      dotsSinceTold = false;
    }
    if (attempt >= mOptions.openAttempts || !mPort.OpenRefusedInUse()) {
      if (dotsSinceTold) mConsole("\n");
      mOpenProblem = SerialPortOpenProblem(device, told);
      return false;
    }
    mConsole(".");
    dotsSinceTold = true;
    OsSleep(BOOT_LINK_OPEN_RETRY_MS);
  }
}

int cSerialLink::Start(void* firstMessageEvent) {
  if (IsRunning() || ThreadsRunning() != 0) return -1;
  mOpenProblem.clear();
  if (!mOpenPort()) return -1;
  mFrameReader.Reset();
  mLineLost = 0;
  mRunning = 1;
  mWriterRunning = 1;
  if (!mLaunch(mWriterThread, &mWriter)) {
    mWriterRunning = 0;
    Stop();
    return -1;
  }
  if (!mLaunch(mReaderThread, &mReader)) {
    Stop();
    return -1;
  }
  if (firstMessageEvent != nullptr &&
      OsWait(firstMessageEvent, BOOT_LINK_FIRST_MESSAGE_MS) != OsWaitResult::Signalled) {
    Stop();
    return -1;
  }
  return 0;
}

bool cSerialLink::mLaunch(u32 (*body)(void*), void** handle) {
  OsResetEvent(mStartEvent);
  mThreads.fetch_add(1);
  *handle = OsStartThread(body, this, 1, nullptr);
  if (*handle == nullptr) {
    mThreads.fetch_sub(1);
    return false;
  }
  OsWait(mStartEvent, BOOT_LINK_THREAD_START_MS);
  return true;
}

int cSerialLink::Stop() {
  mRunning = 0;
  OsSetEvent(mWakeEvent);
  mPort.Cancel();
  for (void** thread : {&mWriter, &mReader}) {
    if (*thread == nullptr) continue;
    OsWait(*thread, OS_INFINITE);
    OsCloseHandle(*thread);
    *thread = nullptr;
  }
  mPort.Close();
  return 0;
}

void cSerialLink::SetLinkNumber(PELLORANID link) {
  if (!IsRunning() && ThreadsRunning() == 0) mLink = link;
}

int cSerialLink::Send(const LINK_SEND_RECORD& record) {
  const u32 start = OsTickCount();
  for (;;) {
    if (mSendQueue.Push(record) == 0) return 0;
    if (mWriterRunning.load() == 0) return -1;
    if (static_cast<s32>(OsTickCount() - start) >= static_cast<s32>(BOOT_LINK_SEND_GIVE_UP_MS)) return -1;
    OsSleep(1);
  }
}

u32 cSerialLink::mWriterThread(void* argument) {
  auto* self = static_cast<cSerialLink*>(argument);
  OsSetEvent(self->mStartEvent);
  u32 exitCode = 0;
  for (;;) {
    if (OsWait(self->mWakeEvent, OS_INFINITE) != OsWaitResult::Signalled) {
      exitCode = 1;
      break;
    }
    if (!self->IsRunning()) break;
    bool written = true;
    while (written && self->mSendQueue.CopyFront(&self->mOutgoing)) {
      written = self->mWriteFrame(self->mOutgoing);
      if (written) self->mSendQueue.Pop();
    }
    if (!written) {
      exitCode = 1;
      break;
    }
  }
  self->mWriterRunning = 0;
  self->mThreads.fetch_sub(1);
  return exitCode;
}

// One write per byte, each completed before the next.
bool cSerialLink::mWriteFrame(const LINK_SEND_RECORD& record) {
  const u32 length = EncodeLinkFrame(record.data, record.length, mFrame);
  for (u32 i = 0; i < length; ++i) {
    if (mPort.Write(&mFrame[i], 1, BOOT_LINK_WRITE_STALL_MS) != SERIAL_RESULT::OK) return false;
  }
  return true;
}

// A read that ends other than by Stop (the line hung up: the remote left; or it failed)
// ends the reader for good, so the owner is told: the link's remote can no longer be heard.
u32 cSerialLink::mReaderThread(void* argument) {
  auto* self = static_cast<cSerialLink*>(argument);
  OsSetEvent(self->mStartEvent);
  while (self->IsRunning()) {
    u8 byte;
    const SERIAL_RESULT result = self->mPort.ReadByte(&byte, BOOT_LINK_READ_TIMEOUT_MS);
    if (result == SERIAL_RESULT::TIMEOUT) continue;
    if (result != SERIAL_RESULT::OK) {
      if (self->IsRunning()) {
        self->mLineLost = 1;
        OsSetEvent(self->mRecordsArrived);
      }
      break;
    }
    if (self->mFrameReader.Feed(byte)) {
      self->mDeliver(self->mFrameReader.Record());
    } else if (self->mFrameReader.LastFrameWasBad()) {
      self->mBadChecksums.fetch_add(1);
      if (self->mOptions.printBadChecksum) self->mPrint("%u  BAD CHECKSUM!\n", self->mLink + 1);
    }
  }
  self->mThreads.fetch_sub(1);
  return 0;
}

// A full receive queue is retried until the dispatch thread makes room or the link stops.
void cSerialLink::mDeliver(const LINK_RECEIVED_RECORD& record) {
  while (mReceiveQueue.Push(record) != 0) {
    if (!IsRunning()) return;
    OsSleep(1);
  }
}

}  // namespace boot
