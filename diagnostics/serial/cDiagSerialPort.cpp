#include "diagnostics/serial/cDiagSerialPort.h"

#include "platform/serial/SerialPortMap.h"

#include <string>

namespace diag {

namespace {
constexpr const char* kPortNames[2] = {"COM1:", "COM2:"};
}  // namespace

s32 cSerialPort::Open() {
  mPort.Close();
  mOpenProblem.clear();
  const std::string device = FindSerialPortDevice(Name());
  if (device.empty() || !mPort.Open(device.c_str(), SERIAL_LINE::PLAIN)) {
    mOpenProblem = SerialPortOpenProblem(device, mPort.OpenProblem());
    return -1;
  }
  return 0;
}

const char* cSerialPort::Name() const { return mIndex == 0 || mIndex == 1 ? kPortNames[mIndex] : ""; }

// The platform port refuses reads and writes once closed, without a test of its own here:
// the terminal's reader calls ReadByte while the window thread may close the port.
s32 cSerialPort::Write(const u8* bytes, u32 count) {
  for (u32 i = 0; i < count; ++i) {
    if (mPort.Write(bytes + i, 1, SERIAL_WRITE_STALL_MS) != SERIAL_RESULT::OK) return -1;
  }
  return 0;
}

s32 cSerialPort::ReadByte(u8* byte) {
  return mPort.ReadByte(byte, SERIAL_READ_TIMEOUT_MS) == SERIAL_RESULT::OK ? 0 : -1;
}

void cSerialPort::Drain() {
  u8 byte = 0;
  while (ReadByte(&byte) == 0) {
  }
}

void cSerialPort::SetPort(s32 index) {
  if (index >= 2) return;
  const bool wasOpen = mPort.IsOpen();
  mPort.Close();
  mIndex = index;
  if (wasOpen) Open();
}

}  // namespace diag
