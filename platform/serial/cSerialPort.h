#pragma once
// One serial line of the mainframe: a termios device or one end of a pseudo-terminal,
// set to raw 57600 baud 8N1 with software flow control (XON 0xF9, XOFF 0xFB).
// Reads wait with a time-out; Cancel (and Close) wakes every thread blocked in the port.
#include "platform/os/Types.h"
#include "platform/serial/cPseudoTerminalFarEnd.h"

#include <condition_variable>
#include <mutex>
#include <string>

// HANGUP: the far end left the line. On a device the line hung up (carrier loss where the
// port reports it, a pseudo-terminal whose maker closed it, a USB adapter pulled out) and
// stays so until the device is opened again (Reopen); reads and writes answer it. On a
// pseudo-terminal made here the last opener of its far end has gone (cPseudoTerminalFarEnd):
// told to the reader once per departure, after the bytes that opener wrote, and the next read
// waits for the next opener.
enum class SERIAL_RESULT { OK, TIMEOUT, FAILED, CANCELLED, HANGUP };

// The line's set-up: software flow control (the remote link's), or a plain line with no
// flow control at all and DTR and RTS held off (a terminal or a loop-back plug).
enum class SERIAL_LINE { FLOW_CONTROL, PLAIN };

class cSerialPort {
public:
  static constexpr u8 kXon = 0xF9;
  static constexpr u8 kXoff = 0xFB;

  cSerialPort();
  ~cSerialPort();
  cSerialPort(const cSerialPort&) = delete;
  cSerialPort& operator=(const cSerialPort&) = delete;

  // Opens an existing device for exclusive use and sets it up; false when the device does
  // not exist, is held by another opener or is not a terminal. A pseudo-terminal refuses
  // the modem-control lines of a plain line, which is ignored.
  bool Open(const char* devicePath, SERIAL_LINE line = SERIAL_LINE::FLOW_CONTROL);
  // Why the last Open failed, as OpenExclusiveSerialDevice (SerialDevice.h) tells it ("No
  // such file or directory", "in use by sz (process 812)"); empty after one that worked.
  // Read by the thread that opens.
  const std::string& OpenProblem() const { return mOpenProblem; }
  // True when the last Open failed because another opener holds the device ("in use by
  // ..."): the one refusal that passes once that opener lets go. A device that is not there,
  // that this login may not open or that is no terminal stays so.
  bool OpenRefusedInUse() const { return mOpenRefusedInUse; }
  // Creates a pseudo-terminal pair and holds its master end with the same settings;
  // SlavePath() names the device the other side opens. Reads tell each departure of the far
  // end's openers (false when they cannot be watched).
  bool OpenPseudoTerminal();
  const std::string& SlavePath() const { return mSlavePath; }
  bool IsOpen() const;

  // Reads one byte, waiting at most timeoutMs; TIMEOUT when nothing came. With OS_INFINITE
  // (platform/os/Handles.h) the wait has no limit: only data, a hang-up or Cancel end it.
  // One thread reads a port at a time.
  SERIAL_RESULT ReadByte(u8* byte, u32 timeoutMs);
  // Reads what the line holds, at most size bytes, waiting at most timeoutMs (OS_INFINITE:
  // no limit) for the first; *got is the count. TIMEOUT when nothing came.
  SERIAL_RESULT Read(u8* buffer, u32 size, u32* got, u32 timeoutMs);
  // Writes all bytes; partial writes are continued. TIMEOUT when the line accepted nothing
  // for stallTimeoutMs (output held by XOFF); HANGUP when the line hung up.
  SERIAL_RESULT Write(const u8* data, u32 length, u32 stallTimeoutMs);
  // Drops what was written and has not been taken by the far end yet. On a pair made here
  // the thread that reads the port calls it.
  void DropUnreadOutput();

  // A device opened by path whose line hung up: closes it at once (when it still is open),
  // waits waitMs (OS_INFINITE: until Cancel, which ends any wait) and opens the device at the
  // same path again with the same set-up. OK once it is open again; HANGUP while the device cannot be opened (it
  // is still away: call again); CANCELLED once cancelled; FAILED for a pseudo-terminal made
  // here or a closed port. Meanwhile reads and writes of other threads answer HANGUP. The
  // thread that reads the port calls it.
  SERIAL_RESULT Reopen(u32 waitMs);

  // Wakes every blocked reader and writer; later reads and writes answer CANCELLED.
  void Cancel();
  // Cancels, waits until no thread is inside the port, then closes the device.
  void Close();

private:
  SERIAL_RESULT mEnter();
  void mLeave();
  bool mFinishOpen(int fd, bool exclusive);
  SERIAL_RESULT mWaitFor(short events, u32 timeoutMs);
  SERIAL_RESULT mWaitForInput(u32 timeoutMs);
  bool mMadeHere() const { return mFarEnd.EventDescriptor() >= 0; }

  int mFd = -1;
  int mWakeFd = -1;
  bool mExclusive = false;  // Open put the device in exclusive mode
  std::string mDevicePath;  // Open's device, opened again by Reopen
  std::string mOpenProblem;  // why the last Open failed
  bool mOpenRefusedInUse = false;  // ... because another opener holds the device
  SERIAL_LINE mLine = SERIAL_LINE::FLOW_CONTROL;
  std::string mSlavePath;
  cPseudoTerminalFarEnd mFarEnd;  // a pair made here: who has its far end (reader only)

  std::mutex mLock;
  std::condition_variable mIdle;
  u32 mUsers = 0;
  bool mCancelled = false;
  bool mLineDown = false;  // Reopen has closed the hung-up line and not opened it again
};
