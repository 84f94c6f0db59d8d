#pragma once
// The console's small blocking serial port: COM1 or COM2 by index (0 or 1), opened as a
// plain line (57600 8N1, no flow control, DTR and RTS off), one byte at a time, reads that
// give up after 250 ms. It wraps the platform's port, whose class has the same name, so it
// lives in the console's namespace. Write and ReadByte may run on two threads at once;
// Close wakes a blocked ReadByte.
#include "platform/serial/cSerialPort.h"

#include <string>

namespace diag {

constexpr u32 SERIAL_READ_TIMEOUT_MS = 250;
// A byte the line has not taken after this long fails the write (output never waits for
// ever on a line that nobody reads).
constexpr u32 SERIAL_WRITE_STALL_MS = 2000;

class cSerialPort {
 public:
  explicit cSerialPort(s32 index = 0) : mIndex(index) {}
  cSerialPort(const cSerialPort&) = delete;
  cSerialPort& operator=(const cSerialPort&) = delete;

  // 0, or -1 (left closed) for an index other than 0 and 1, an unmapped port, a missing
  // device or one that another opener holds. Closes the port first when it is open.
  s32 Open();
  // Why the last Open failed, as the remote links tell it (SerialPortOpenProblem): "cannot
  // open DEVICE: REASON", or "no device is set for the port"; empty after one that worked.
  const std::string& OpenProblem() const { return mOpenProblem; }
  // "COM1:" or "COM2:", the port's name; "" for another index.
  const char* Name() const;
  void Close() { mPort.Close(); }
  // One byte a write; -1 when closed or a byte is not taken.
  s32 Write(const u8* bytes, u32 count);
  // 0 with the byte, or -1 when closed, on an error or when nothing came within 250 ms.
  s32 ReadByte(u8* byte);
  // Reads until nothing comes.
  void Drain();
  // An index below 2: closes, stores it and opens again when the port was open.
  void SetPort(s32 index);
  s32 GetPort() const { return mIndex; }
  s32 IsOpen() const { return mPort.IsOpen() ? 1 : 0; }

 private:
  s32 mIndex;
  ::cSerialPort mPort;
  std::string mOpenProblem;
};

}  // namespace diag
