#pragma once
// The far end of a console serial port in tests: a pseudo-terminal whose device is mapped
// as COM1 or COM2, and a thread that answers every byte it reads (or none).
#include "platform/serial/SerialPortMap.h"
#include "platform/serial/cSerialPort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class cSerialFarEnd {
 public:
  // port: "COM1:" or "COM2:". answer: what to send back for each byte read (none: silent).
  explicit cSerialFarEnd(const char* port, std::function<u8(u8)> answer = nullptr) : mName(port) {
    EXPECT_TRUE(mMaster.OpenPseudoTerminal());
    SetSerialPortDevice(port, mMaster.SlavePath().c_str());
    if (answer) {
      mEcho = std::thread([this, answer] {
        while (!mStop.load()) {
          u8 byte = 0;
          if (mMaster.ReadByte(&byte, 50) != SERIAL_RESULT::OK) continue;
          const u8 back = answer(byte);
          mMaster.Write(&back, 1, 1000);
        }
      });
    }
  }
  ~cSerialFarEnd() {
    mStop = true;
    if (mEcho.joinable()) mEcho.join();
    SetSerialPortDevice(mName, nullptr);
  }
  cSerialPort& Master() { return mMaster; }
  const std::string& Device() const { return mMaster.SlavePath(); }

 private:
  const char* mName;
  cSerialPort mMaster;
  std::atomic<bool> mStop{false};
  std::thread mEcho;
};
