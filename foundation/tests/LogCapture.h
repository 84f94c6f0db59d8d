#pragma once
// Test fixture helper: a temporary root with the ring log open and a clock the test sets,
// and the text the log stored since the fixture started.
#include "foundation/CorvathLog.h"
#include "platform/os/tests/TempRoot.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class LogCapture {
 public:
  LogCapture() {
    sNow = 1000;
    OsSetTickSource([] { return sNow.load(); });
    InitCorvathErrorLog();
    mStart = Position();
  }
  ~LogCapture() { CloseCorvathErrorLog(); }

  static void SetTick(u32 tick) { sNow = tick; }

  // The whole log file as stored.
  std::vector<u8> FileBytes() const {
    std::ifstream in(mRoot.Path() + "/C/Corvath.log", std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
  }
  u32 Position() const {
    const std::vector<u8> bytes = FileBytes();
    return bytes.size() < 12 ? 0 : bytes[8] | bytes[9] << 8 | bytes[10] << 16 | static_cast<u32>(bytes[11]) << 24;
  }
  // The text logged since the fixture started (the ring has not wrapped in these tests).
  std::string Logged() const {
    const std::vector<u8> bytes = FileBytes();
    return std::string(bytes.begin() + 144 + mStart, bytes.begin() + 144 + Position());
  }
  const TempRoot& Root() const { return mRoot; }

 private:
  TempRoot mRoot;
  u32 mStart = 0;
  static inline std::atomic<u32> sNow{0};
};
