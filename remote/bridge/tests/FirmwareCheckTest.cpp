// The firmware check against image files on the system drive, with a remote that answers
// (or not) as soon as it is asked.
#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"
#include "platform/os/DriveMap.h"
#include "remote/bridge/cFirmwareCheck.h"
#include "remote/bridge/tests/AnsweringSender.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "remote/link/cSystemSender.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <thread>

namespace {

class FirmwareCheckTest : public testing::Test {
 protected:
  // Each test gets its own temporary platform root, so the image written below it is the only one
  // a check can find, and the answering sender is tied to this fixture's check.
  void SetUp() override {
    char pattern[] = "/tmp/orvex-firmware-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mRoot = pattern;
    OsSetPlatformRoot(mRoot);
    sender.check = &check;
  }
  void TearDown() override { std::filesystem::remove_all(mRoot); }


  std::string mRoot;
  // Checks here wait 300 ms for an answer, far below the REMOTE_FIRMWARE_WAIT_MS that the silence
  // test pins to 5000.
  cFirmwareCheck check{300};
  cAnsweringSender sender;
  cSystemSender system{&sender};
};

TEST_F(FirmwareCheckTest, ComparesMajorMinorAndLetterWithTheImageHeader) {
  struct Case {
    const char* what;
    std::array<u8, 3> remote;
    size_t headerSize;
    bool lowerCase;
    bool match;
  };
  // The image always holds version 2.0 'A'; only the remote's answer, the header size and the file
  // name's case change. A 40-byte header still holds bytes 8 to 10, so that case fails on the
  // header size alone.
  const Case cases[] = {
      {"same version", {2, 0, 'A'}, 64, false, true},
      {"name found in any case", {2, 0, 'A'}, 64, true, true},
      {"letter differs", {2, 0, 'B'}, 64, false, false},
      {"minor differs", {2, 1, 'A'}, 64, false, false},
      {"major differs", {3, 0, 'A'}, 64, false, false},
      {"short header", {2, 0, 'A'}, 40, false, false},
  };
  for (const Case& c : cases) {
    // Clearing the folder keeps an earlier case's file, spelled in the other case, from being
    // found.
    std::filesystem::remove_all(mRoot + "/D");
    WriteFirmwareImage(mRoot, 2, 0, 'A', c.headerSize, c.lowerCase);
    sender.version = c.remote;
    EXPECT_EQ(c.match, check.Check(&system)) << c.what;
  }
  std::filesystem::remove_all(mRoot + "/D");
  EXPECT_FALSE(check.Check(&system)) << "no image";
}

TEST_F(FirmwareCheckTest, SilenceIsAMismatchAfterTheWait) {
  WriteFirmwareImage(mRoot, 2, 0, 'A');
  const u32 begin = OsTickCount();
  EXPECT_FALSE(check.Check(&system));
  EXPECT_GE(OsTickCount() - begin, 300u);
  EXPECT_EQ(1u, sender.requests);
  EXPECT_EQ(5000u, REMOTE_FIRMWARE_WAIT_MS);
}

TEST_F(FirmwareCheckTest, AbortEndsAWaitingCheckAtOnceUntilAllowed) {
  WriteFirmwareImage(mRoot, 2, 0, 'A');
  cFirmwareCheck slow(60000);
  sender.check = &slow;
  bool matched = true;
  std::thread waiting([&] { matched = slow.Check(&system); });
  // Abort may come before the thread has entered Check; the later checks show it holds either way
  // until Allow, even when the remote's answer matches.
  slow.Abort();
  waiting.join();  // returns long before the minute is over
  EXPECT_FALSE(matched);
  sender.version = std::array<u8, 3>{2, 0, 'A'};
  EXPECT_FALSE(slow.Check(&system));
  slow.Allow();
  EXPECT_TRUE(slow.Check(&system));
}

}  // namespace
