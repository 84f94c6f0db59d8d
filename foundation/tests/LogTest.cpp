/*
 * Tests the ring log writer. The file is a 144-byte header followed by a 1 MiB ring, and the text
 * is written from the position stored at header bytes 8 to 11. The tests cover message formatting
 * with code names and uptime, the 255-character line cut, wrapping at the ring's end, replacing a
 * header that does not fit the file, keeping a smaller ring, and the printf callback. Several
 * tests close the log, edit the header in place, then reopen it with OpenLogFile, so the writer
 * works from the edited header.
 */
#include "foundation/CorvathLog.h"

#include "foundation/tests/LogCapture.h"
#include "platform/enums/Errval.h"
#include "platform/os/Handles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>

namespace {

TEST(RingLog, FreshFileHasTheHeaderAndAZeroedRing) {
  LogCapture log;
  // The log is closed before its bytes are read, so the whole file is compared once the writer has
  // finished with it.
  CloseCorvathErrorLog();
  const std::vector<u8> bytes = log.FileBytes();
  ASSERT_EQ(bytes.size(), 144u + 1048576u);
  const u8 start[] = {0x00, 0x83, 0x10, 0x09, 0x01, 0x00, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(bytes.data(), start, sizeof start), 0);
  // Header bytes 12 to 14 hold the ring size, low byte first: 0x100000 is 1048576, the file size
  // less the header.
  EXPECT_EQ(bytes[12] | bytes[13] << 8 | bytes[14] << 16, 0x100000);
  // A fresh log holds only the boot banner, from the ring's start up to the stored position.
  const std::string boot(bytes.begin() + 144, bytes.begin() + 144 + log.Position());
  EXPECT_TRUE(std::regex_match(boot, std::regex("\n\\*\\*\\*\\*APPLICATION_BOOT::\\d\\d:\\d\\d:\\d\\d \\d\\d/\\d\\d/\\d{4}\\*\\*\\*\\*\n")))
      << boot;
  // The ring's last byte is still zero: the ring was zeroed, and only the banner was written.
  EXPECT_EQ(bytes.back(), 0);
}

TEST(RingLog, ErrorMessageCarriesTheCodeNameAndTheUptime) {
  LogCapture log;
  // Ticks count milliseconds from the start tick: 5000 reads as 0:00:05, and 3723000 reads as
  // 1:02:03, since 3723 = 3600 + 2*60 + 3.
  LogCapture::SetTick(1000 + 5000);
  // With ERRVAL_OK the text carries no code name; with any other code, ": NAME" follows the text.
  ErrorMessage(ERRVAL_OK, "x");
  ErrorMessage(ERRVAL_TIMED_OUT, "wait %d", 7);
  LogCapture::SetTick(1000 + 3723000);
  LogTimesnap();
  const std::string logged = log.Logged();
  const std::string expected = "x::Uptime 0:00:05\nwait 7: ERRVAL_TIMED_OUT::Uptime 0:00:05\n";
  EXPECT_EQ(logged.substr(0, expected.size()), expected);
  EXPECT_TRUE(std::regex_search(logged, std::regex("\n\\*\\*T::\\d\\d:\\d\\d:\\d\\d \\d\\d/\\d\\d/\\d{4} UP:1:02:03\n$")))
      << logged;
  u32 h, m, s;
  GetCorvathUptime(&h, &m, &s);
  EXPECT_EQ(h * 3600 + m * 60 + s, 3723u);
}

TEST(RingLog, LinesAreCutAt255Characters) {
  LogCapture log;
  const std::string longText(600, 'q');
  // 600 characters are cut to 255, and the cut line carries no line break.
  LogText("%s", longText.c_str());
  EXPECT_EQ(log.Logged(), std::string(255, 'q'));
  const u32 before = log.Position();
  // The cut applies to the whole message, code name and uptime included, so the position advances
  // exactly 255 bytes.
  ErrorMessage(ERRVAL_LIST_GROWING, "%s", longText.c_str());
  EXPECT_EQ(log.Position() - before, 255u);
}

TEST(RingLog, ALineCrossingTheRingEndWrapsToItsStart) {
  LogCapture log;
  CloseCorvathErrorLog();
  {  // move the stored position 10 bytes before the ring's end
    std::fstream file(log.Root().Path() + "/C/Corvath.log", std::ios::in | std::ios::out | std::ios::binary);
    // With 10 bytes left in the ring, a 25-byte line puts its first 10 bytes at the ring's end and
    // its other 15 at the ring's start, leaving the position at 15.
    const u32 position = 0x100000 - 10;
    file.seekp(8);
    file.write(reinterpret_cast<const char*>(&position), 4);
  }
  ASSERT_TRUE(OpenLogFile());
  LogText("%s", "ABCDEFGHIJklmnopqrstuvwxy");  // 25 bytes
  const std::vector<u8> bytes = log.FileBytes();
  ASSERT_EQ(bytes.size(), 144u + 0x100000u);
  EXPECT_EQ(std::string(bytes.end() - 10, bytes.end()), "ABCDEFGHIJ");
  EXPECT_EQ(std::string(bytes.begin() + 144, bytes.begin() + 159), "klmnopqrstuvwxy");
  EXPECT_EQ(log.Position(), 15u);
}

TEST(RingLog, AnUntrustworthyHeaderIsReplacedByAFreshFile) {
  LogCapture log;
  CloseCorvathErrorLog();
  struct Case {
    const char* what;
    u32 position;
    u32 ringSize;
  } cases[] = {
      {"ring larger than the file", 0, 0x200000},
      {"position past the ring", 0x1000, 0x800},
      {"empty ring", 0, 0},
  };
  // Each case overwrites the header of the fresh file the previous case left. OpenLogFile writes
  // no boot banner, so "after" begins the ring at position 5.
  for (const Case& c : cases) {
    {
      std::fstream file(log.Root().Path() + "/C/Corvath.log", std::ios::in | std::ios::out | std::ios::binary);
      file.seekp(8);
      file.write(reinterpret_cast<const char*>(&c.position), 4);
      file.write(reinterpret_cast<const char*>(&c.ringSize), 4);
    }
    ASSERT_TRUE(OpenLogFile()) << c.what;
    LogText("after");
    CloseLogFile();
    const std::vector<u8> bytes = log.FileBytes();
    EXPECT_EQ(bytes.size(), 144u + 0x100000u) << c.what;
    EXPECT_EQ(std::string(bytes.begin() + 144, bytes.begin() + 149), "after") << c.what;
    EXPECT_EQ(log.Position(), 5u) << c.what;
  }
}

TEST(RingLog, ASmallerRingInAnExistingFileIsHonoured) {
  LogCapture log;
  CloseCorvathErrorLog();
  {
    std::fstream file(log.Root().Path() + "/C/Corvath.log", std::ios::in | std::ios::out | std::ios::binary);
    // Byte k of the 20-byte text lands at (6 + k) % 8. The last pass writes "ij" at 0 and 1, and
    // "cdefgh" survives at 2 to 7, ending at position (6 + 20) % 8 = 2.
    const u32 header[2] = {6, 8};  // position 6 of an 8-byte ring
    file.seekp(8);
    file.write(reinterpret_cast<const char*>(header), 8);
  }
  const std::vector<u8> before = log.FileBytes();
  ASSERT_TRUE(OpenLogFile());
  LogText("0123456789abcdefghij");  // longer than the whole ring: never written past it
  const std::vector<u8> bytes = log.FileBytes();
  EXPECT_EQ(std::string(bytes.begin() + 144, bytes.begin() + 152), "ijcdefgh");
  EXPECT_EQ(log.Position(), 2u);
  // Nothing past the 8-byte ring is touched, even though the file is larger.
  EXPECT_TRUE(std::equal(bytes.begin() + 152, bytes.end(), before.begin() + 152));
}

TEST(RingLog, ClosedLogAndMissingCallbackDoNothing) {
  LogCapture log;
  const u32 position = log.Position();
  CloseCorvathErrorLog();
  // With the log closed, both calls are dropped and the stored position stays put.
  LogText("dropped");
  ErrorMessage(ERRVAL_NOT_FOUND, "dropped");
  EXPECT_EQ(log.Position(), position);

  SetCorvathPrintf(nullptr);
  // With no callback set, CorvathPrintf prints nothing and returns 0.
  EXPECT_EQ(CorvathPrintf("%d", 42), 0);
  // The string is static, so the lambda can reach it without a capture and still convert to a
  // plain function pointer.
  static std::string printed;
  SetCorvathPrintf([](char* text) { printed = text; });
  const std::string longText(600, 'z');
  // Output is cut at 511 characters, and the return value is the count handed to the callback.
  EXPECT_EQ(CorvathPrintf("%s", longText.c_str()), 511);
  EXPECT_EQ(printed, std::string(511, 'z'));
  SetCorvathPrintf(nullptr);
}

// A log that cannot be opened, or whose fresh file does not fit the drive, is closed and
// says why; a good one says nothing. Logging leaves the caller's last error as it found it.
TEST(RingLog, ALogThatCannotBeWrittenSaysWhy) {
  struct Case {
    const char* name;
    void (*make)(const std::string& log);
    const char* reason;
  } cases[] = {
      {"folder", [](const std::string& log) { std::filesystem::create_directory(log); }, "Is a directory"},
      {"fifo", [](const std::string& log) { mkfifo(log.c_str(), 0600); }, "not a regular file"},
      {"full drive", [](const std::string&) { OsSetMediaCapacity('C', 4096); }, "No space left on device"},
      {"good", [](const std::string&) {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRoot root;
    // The obstacle is placed at the log's path before InitCorvathErrorLog tries to create the
    // file.
    c.make(root.Path() + "/C/Corvath.log");
    InitCorvathErrorLog();
    // The 4096-byte capacity from the full-drive case is set back to 0 once the log has been
    // created, so it affects only that creation.
    OsSetMediaCapacity('C', 0);
    std::string reason;
    EXPECT_EQ(GetCorvathLogProblem(&reason), c.reason != nullptr);
    if (c.reason != nullptr) {
      EXPECT_EQ(reason, c.reason);
    }
    // EROFS marks the caller's last error, which logging must leave unchanged, whether or not the
    // log is open.
    OsSetLastError(EROFS);
    LogText("a line\n");
    EXPECT_EQ(OsGetLastError(), u32{EROFS});
    CloseCorvathErrorLog();
    // Closing the log clears any problem reported by GetCorvathLogProblem.
    EXPECT_FALSE(GetCorvathLogProblem(nullptr));
  }
}

}  // namespace
