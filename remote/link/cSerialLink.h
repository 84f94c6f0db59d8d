#pragma once
// The link layer to one remote: its serial port, the two transmit queues with their writer
// thread (queue 0 normal records, queue 1 streaming records) and the reader thread that
// unframes received bytes into the receive queue.
#include "foundation/CorvathThread.h"
#include "platform/serial/cSerialPort.h"
#include "remote/link/PelloranId.h"
#include "remote/link/cFrameReader.h"
#include "remote/link/cReceiveQueue.h"
#include "remote/link/cSendQueue.h"

#include <atomic>
#include <string>

class cLinkMonitor;

// How long the line may refuse all output (held by XOFF) before a frame write fails.
constexpr u32 LINK_WRITE_STALL_MS = 2000;
// How often a device whose line hung up is opened again.
constexpr u32 LINK_REOPEN_MS = 3000;

class cSerialLink {
public:
  // recordsArrivedEvent is set for every record queued on the receive queue.
  cSerialLink(PELLORANID link, void* recordsArrivedEvent);
  // Stops the link first: the threads have ended before the queues go.
  ~cSerialLink();
  cSerialLink(const cSerialLink&) = delete;
  cSerialLink& operator=(const cSerialLink&) = delete;

  // Opens the port of the link number ("COM1:", "COM2:") and starts the writer, then the
  // reader thread; -1 (nothing started) when the port cannot be opened or the link runs.
  // The monitor (may be null) hears of every record and of a line that hangs up. A line that
  // hangs up is opened again every LINK_REOPEN_MS until its device is back; meanwhile
  // records are lost as on a line with nobody at the other end.
  int Start(cLinkMonitor* monitor);
  // Why the last Start could not open the port: "cannot open DEVICE: REASON" with the
  // system's reason (cSerialPort::OpenProblem); empty when the port opened. Read by the
  // thread that starts the link.
  const std::string& OpenProblem() const { return mOpenProblem; }
  // Wakes both threads, waits for them to end, then closes the port and forgets a failed
  // writer; always 0.
  int Stop();

  // Queues a record on queue 0 (queue 0) or the streaming queue 1 (any other value):
  // 0, or ERRVAL_TRY_AGAIN when that queue is full.
  ERRVAL Send(const LINK_SEND_RECORD& record, u32 queue);

  // Records queued since the link was made; a thread compares two readings to tell whether
  // anything was sent in between.
  u32 RecordsQueued() const { return mRecordsQueued.load(); }

  cReceiveQueue& ReceiveQueue() { return mReceiveQueue; }
  PELLORANID LinkNumber() const { return mLink; }
  bool IsRunning() const { return mRunning.load() != 0; }
  // True once the writer has ended on a failed write (until Stop); the link then no
  // longer runs.
  bool HasWriterFailed() const { return mWriterFailed.load() != 0; }

private:
  static void mWriterThread(void* link);
  static void mReaderThread(void* link);
  bool mLaunch(cCorvathThreadBlock* block, void (*body)(void*), const char* name);
  bool mDrainQueues();
  bool mWriteNextOf(cSendQueue* queue);
  bool mWriteFrame(const LINK_SEND_RECORD& record);
  void mDeliver(const LINK_RECEIVED_RECORD& record);
  void mFailWriter(SERIAL_RESULT result);
  bool mReopenAfterHangUp();

  PELLORANID mLink;
  cLinkMonitor* mMonitor = nullptr;  // set by Start before the threads run
  cSerialPort mPort;
  std::string mDevice;  // the port's device, set by Start
  std::string mOpenProblem;  // why Start could not open the port
  std::atomic<u32> mRunning{0};
  std::atomic<u32> mWriterFailed{0};
  std::atomic<u32> mRecordsQueued{0};
  cCorvathThreadBlock mWriter;
  void* mWakeEvent;
  cSendQueue mSendQueue0;
  cSendQueue mSendQueue1;
  u8 mFrame[LINK_FRAME_MAX];  // the frame being written, escapes included
  LINK_SEND_RECORD mOutgoing;  // the record being written
  cCorvathThreadBlock mReader;
  cFrameReader mFrameReader;
  cReceiveQueue mReceiveQueue;
};
