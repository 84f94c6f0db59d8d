#pragma once
// The boot console's link to one remote: the frame and port settings of the remote link,
// one send queue with its writer thread, and the reader thread that unframes received
// bytes into the receive queue. It runs on the platform directly (the boot console links
// no deliverable library) and writes its few messages to the console.
#include "platform/serial/cSerialPort.h"
#include "remote/link/PelloranId.h"
#include "remote/link/cFrameReader.h"
#include "remote/link/cReceiveRing.h"
#include "remote/link/cSendQueue.h"

#include <atomic>
#include <string>

namespace boot {

// The boot console's rings are the shared ones: the receive ring notifies no link monitor,
// and the send ring refuses every push while full, whether the link runs or not.
using cReceiveQueue = ::cReceiveRing;
using cSendQueue = ::cSendQueue;

constexpr u32 BOOT_LINK_OPEN_ATTEMPTS = 301;        // about 50 minutes of a device held by another
constexpr u32 BOOT_LINK_OPEN_RETRY_MS = 10000;
constexpr u32 BOOT_LINK_FIRST_MESSAGE_MS = 2000;
constexpr u32 BOOT_LINK_READ_TIMEOUT_MS = 250;
constexpr u32 BOOT_LINK_WRITE_STALL_MS = 2000;      // a line held by XOFF this long fails the writer
constexpr u32 BOOT_LINK_SEND_GIVE_UP_MS = 5000;     // a sender waits this long for room
constexpr u32 BOOT_LINK_THREAD_START_MS = 10000;

// Where the link's console lines go (why its port cannot be opened, "." per retry,
// "1  BAD CHECKSUM!").
using BootConsoleWriter = void (*)(const char* text);
// Writes to standard output and flushes.
void WriteBootConsole(const char* text);

// What a program's link does its own way: how often a device another program holds is tried,
// how frames are read, and whether a bad checksum is written to the console (it is always
// counted).
struct SERIAL_LINK_OPTIONS {
  u32 openAttempts;
  LINK_READER_OPTIONS reader;
  bool printBadChecksum;
};
constexpr SERIAL_LINK_OPTIONS BOOT_LINK_OPTIONS{BOOT_LINK_OPEN_ATTEMPTS, LINK_READER_BOOT, true};

class cSerialLink {
public:
  // recordsArrivedEvent is set for every record queued on the receive queue.
  cSerialLink(PELLORANID link, void* recordsArrivedEvent, BootConsoleWriter console = WriteBootConsole,
              const SERIAL_LINK_OPTIONS& options = BOOT_LINK_OPTIONS);
  // Stops first, so no thread outlives the queues.
  ~cSerialLink();
  cSerialLink(const cSerialLink&) = delete;
  cSerialLink& operator=(const cSerialLink&) = delete;

  // Opens the port of the link number ("COM1:", "COM2:"), retrying every 10 s while another
  // program holds the mapped device, up to the options' attempts; a port without a device,
  // and a device that is not there, that this login may not open or that is no terminal,
  // fail at once. Then starts the writer and the reader. With a first-message event, waits
  // up to 2000 ms for it and stops again when it does not come. 0, or -1 when the link did
  // not start (also when it already runs).
  int Start(void* firstMessageEvent);
  // Why the last Start could not open the port, as every program's link tells it
  // (SerialPortOpenProblem: "cannot open DEVICE: REASON", "no device is set for the port");
  // empty when the port opened. Read by the thread that starts the link.
  const std::string& OpenProblem() const { return mOpenProblem; }
  // Clears running, wakes the writer, cancels the port, waits for both threads to end,
  // then closes the port; always 0.
  int Stop();

  // Queues a record: 0 when queued. A full queue is retried until there is room; -1 at
  // once when the writer does not run (stopped, or ended on a failed write), else after
  // 5000 ms without room.
  int Send(const LINK_SEND_RECORD& record);
  // One try to queue a record: 0 when queued, -1 when the queue is full.
  int TrySend(const LINK_SEND_RECORD& record) { return mSendQueue.Push(record) == 0 ? 0 : -1; }
  // Moves a stopped link to another link number (nothing while it runs).
  void SetLinkNumber(PELLORANID link);
  // Frames dropped for a bad checksum.
  u32 BadChecksums() const { return mBadChecksums.load(); }
  // True when the reader ended on its own: the line hung up (the remote left) or failed.
  // Set once every record read before the loss is queued, then the records-arrived event is
  // set; cleared when the link starts again.
  bool LineLost() const { return mLineLost.load() != 0; }

  cReceiveQueue& ReceiveQueue() { return mReceiveQueue; }
  PELLORANID LinkNumber() const { return mLink; }
  bool IsRunning() const { return mRunning.load() != 0; }
  // Writer and reader threads that have not ended (0 to 2).
  u32 ThreadsRunning() const { return mThreads.load(); }

private:
  static u32 mWriterThread(void* link);
  static u32 mReaderThread(void* link);
  bool mOpenPort();
  bool mLaunch(u32 (*body)(void*), void** handle);
  bool mWriteFrame(const LINK_SEND_RECORD& record);
  void mDeliver(const LINK_RECEIVED_RECORD& record);
  void mPrint(const char* format, u32 value) const;

  PELLORANID mLink;
  BootConsoleWriter mConsole;
  SERIAL_LINK_OPTIONS mOptions;
  std::string mOpenProblem;  // why Start could not open the port
  std::atomic<u32> mBadChecksums{0};
  void* mRecordsArrived;
  std::atomic<u32> mLineLost{0};
  cReceiveQueue mReceiveQueue;
  cSerialPort mPort;
  void* mWriter = nullptr;
  void* mWakeEvent;
  cSendQueue mSendQueue;
  void* mStartEvent;
  std::atomic<u32> mRunning{0};
  std::atomic<u32> mWriterRunning{0};
  std::atomic<u32> mThreads{0};
  void* mReader = nullptr;
  cFrameReader mFrameReader;
  u8 mFrame[LINK_FRAME_MAX];   // the frame being written, escapes included
  LINK_SEND_RECORD mOutgoing;  // the record being written
};

}  // namespace boot
