// The firmware check against image files on the system drive, with a remote that answers
// (or not) as soon as it is asked.
#include "foundation/Errval.h"
#include "platform/os/Clock.h"
#include "platform/os/DriveMap.h"
#include "remote/bridge/cFirmwareCheck.h"
#include "remote/link/SystemMessages.h"
#include "remote/link/cSystemSender.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace {

// Takes the version request off the line and answers it with the version, if any.
class cAnsweringSender final : public cLinkSender {
 public:
  cAnsweringSender() : cLinkSender(nullptr) {}
  cFirmwareCheck* check = nullptr;
  std::optional<std::array<u8, 3>> version;
  u32 requests = 0;

 protected:
  ERRVAL mQueue(const LINK_SEND_RECORD& record, u32, bool) override {
    if (record.data[0] == LINK_SYSTEM_MESSAGE && record.data[2] == CSYS_REQUEST_FIRMWARE_VERSION) {
      ++requests;
      if (version) check->StoreVersion((*version)[0], (*version)[1], (*version)[2]);
    }
    return ERRVAL_OK;
  }
};

class FirmwareCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvex-firmware-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mRoot = pattern;
    OsSetPlatformRoot(mRoot);
    sender.check = &check;
  }
  void TearDown() override { std::filesystem::remove_all(mRoot); }

  // An image header of `size` bytes with the version at bytes 8 to 10, under a name
  // spelled as the boot console spells it or in lower case.
  void WriteImage(u8 major, u8 minor, u8 letter, size_t size = 64, bool lowerCase = false) {
    const std::string folder = mRoot + "/D/Orvex/Vexil2";
    std::filesystem::create_directories(folder);
    std::vector<char> header(size, 0);
    const u8 version[] = {major, minor, letter};
    for (size_t i = 0; i < 3 && 8 + i < size; ++i) header[8 + i] = static_cast<char>(version[i]);
    std::ofstream(folder + (lowerCase ? "/vexil2.rom" : "/Vexil2.rom"), std::ios::binary)
        .write(header.data(), static_cast<std::streamsize>(size));
  }

  std::string mRoot;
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
  const Case cases[] = {
      {"same version", {2, 0, 'A'}, 64, false, true},
      {"name found in any case", {2, 0, 'A'}, 64, true, true},
      {"letter differs", {2, 0, 'B'}, 64, false, false},
      {"minor differs", {2, 1, 'A'}, 64, false, false},
      {"major differs", {3, 0, 'A'}, 64, false, false},
      {"short header", {2, 0, 'A'}, 40, false, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(mRoot + "/D");
    WriteImage(2, 0, 'A', c.headerSize, c.lowerCase);
    sender.version = c.remote;
    EXPECT_EQ(c.match, check.Check(&system)) << c.what;
  }
  std::filesystem::remove_all(mRoot + "/D");
  EXPECT_FALSE(check.Check(&system)) << "no image";
}

TEST_F(FirmwareCheckTest, SilenceIsAMismatchAfterTheWait) {
  WriteImage(2, 0, 'A');
  const u32 begin = OsTickCount();
  EXPECT_FALSE(check.Check(&system));
  EXPECT_GE(OsTickCount() - begin, 300u);
  EXPECT_EQ(1u, sender.requests);
  EXPECT_EQ(5000u, REMOTE_FIRMWARE_WAIT_MS);
}

TEST_F(FirmwareCheckTest, AbortEndsAWaitingCheckAtOnceUntilAllowed) {
  WriteImage(2, 0, 'A');
  cFirmwareCheck slow(60000);
  sender.check = &slow;
  bool matched = true;
  std::thread waiting([&] { matched = slow.Check(&system); });
  slow.Abort();
  waiting.join();  // returns long before the minute is over
  EXPECT_FALSE(matched);
  sender.version = std::array<u8, 3>{2, 0, 'A'};
  EXPECT_FALSE(slow.Check(&system));
  slow.Allow();
  EXPECT_TRUE(slow.Check(&system));
}

}  // namespace
