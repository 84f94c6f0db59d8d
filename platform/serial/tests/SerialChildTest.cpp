#include "platform/serial/SerialChild.h"
#include "platform/serial/cSerialPort.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>

namespace {

// The exit of a program started on a line, as its launcher reports it.
class cExitWatch {
 public:
  std::function<void(int)> Reporter() {
    return [this](int status) {
      std::lock_guard<std::mutex> hold(mLock);
      mStatus = status;
      mEnded = true;
      mChanged.notify_all();
    };
  }
  // The exit status, or -2 when the program has not ended within the guard.
  int Wait() {
    std::unique_lock<std::mutex> hold(mLock);
    return mChanged.wait_for(hold, std::chrono::seconds(30), [this] { return mEnded; }) ? mStatus : -2;
  }

 private:
  std::mutex mLock;
  std::condition_variable mChanged;
  bool mEnded = false;
  int mStatus = -1;
};

std::string ReadText(cSerialPort& port, size_t count) {
  std::string got;
  u8 byte = 0;
  while (got.size() < count && port.ReadByte(&byte, 2000) == SERIAL_RESULT::OK) got += static_cast<char>(byte);
  return got;
}

// A program that flushes the line as it ends (as the ZModem sender does after its last
// bytes) still gets every byte it wrote to the far end, however quickly the far end reads:
// a flush must not reach bytes that the far end has not yet taken, neither the program's
// own nor that of the line's next user, who opens it the moment the program has ended.
TEST(SerialChild, TheLastBytesOfAProgramThatFlushesTheLineOnExitReachTheFarEnd) {
  cSerialPort farEnd;
  ASSERT_TRUE(farEnd.OpenPseudoTerminal());
  const std::string last = "**\x18" "B0800000000022d\r\x8aOO";
  for (int round = 0; round < 20; ++round) {
    cExitWatch exit;
    ASSERT_TRUE(StartOnSerialDevice({LINE_FLUSHER_PATH, last}, farEnd.SlavePath().c_str(), exit.Reporter()));
    ASSERT_EQ(farEnd.Write(reinterpret_cast<const u8*>("go\n"), 3, 1000), SERIAL_RESULT::OK);
    ASSERT_EQ(exit.Wait(), 0) << "round " << round;
    cSerialPort next;  // the line's next user takes it at once, as the boot link does
    ASSERT_TRUE(next.Open(farEnd.SlavePath().c_str())) << "round " << round;
    ASSERT_EQ(ReadText(farEnd, last.size()), last) << "round " << round;
  }
}

// When the far end hangs up, the program's input ends: one still waiting for input (the
// flusher waits for a line) sees its end and exits, and its launcher reports it.
TEST(SerialChild, AHangUpEndsTheInputOfTheProgram) {
  cSerialPort farEnd;
  ASSERT_TRUE(farEnd.OpenPseudoTerminal());
  cExitWatch exit;
  ASSERT_TRUE(StartOnSerialDevice({LINE_FLUSHER_PATH, "x"}, farEnd.SlavePath().c_str(), exit.Reporter()));
  farEnd.Close();
  EXPECT_EQ(exit.Wait(), 1);  // the flusher's status for an input that ended before its line
}

TEST(SerialChild, ARefusedOrMissingProgramStartsNothing) {
  cSerialPort farEnd;
  ASSERT_TRUE(farEnd.OpenPseudoTerminal());
  cSerialPort holder;
  ASSERT_TRUE(holder.Open(farEnd.SlavePath().c_str()));
  EXPECT_FALSE(StartOnSerialDevice({LINE_FLUSHER_PATH, "x"}, farEnd.SlavePath().c_str()));  // the line is held
  holder.Close();
  EXPECT_FALSE(StartOnSerialDevice({"/nonexistent/program"}, farEnd.SlavePath().c_str()));
  EXPECT_FALSE(StartOnSerialDevice({}, farEnd.SlavePath().c_str()));
  EXPECT_TRUE(holder.Open(farEnd.SlavePath().c_str()));  // none of them kept the line
}

}  // namespace
