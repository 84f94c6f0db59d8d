/*
 * Tests the boot services against a running link and peer. It covers the paths built from the
 * system drive, the size limit on system messages and long display texts, the boot log shared by
 * two sessions, and reading the remote image's header.
 */
#include "boot/tests/BootServicesFixture.h"

#include "platform/os/Clock.h"
#include "platform/os/DriveMap.h"
#include "remote/bridge/tests/FirmwareImage.h"

namespace {

TEST_F(BootServicesTest, PathsFollowTheSystemDrive) {
  const char* expected[boot::BOOT_PATH_COUNT] = {
      "D:", "D:\\Orvex", "D:\\Orvex\\Vexil2", "F:\\StartDesk.log", "D:\\Orvex\\App\\Zavorirov.exe",
      "D:\\Orvex\\App\\TestBench.exe", "D:\\Orvex\\StartDesk\\txzm.exe", "D:\\Orvex\\Vexil2\\boot.rom",
      "D:\\Orvex\\Vexil2\\Vexil2.rom"};
  // All nine paths match; index 9, one past them, gives an empty string.
  for (u32 i = 0; i < boot::BOOT_PATH_COUNT; ++i) EXPECT_EQ(services->Path(i), expected[i]) << i;
  EXPECT_EQ(services->Path(9), "");

  OsSetSystemDriveExpansionFails(true);
  boot::cBootServices unknown(link.get(), Capture);
  OsSetSystemDriveExpansionFails(false);
  EXPECT_EQ(unknown.Path(boot::BOOT_PATH_SYSTEM_DRIVE), "");
  // With the drive unknown, drive-relative paths lose their "D:", while the log path on F: stays
  // whole.
  EXPECT_EQ(unknown.Path(boot::BOOT_PATH_APPLICATION), "\\Orvex\\App\\Zavorirov.exe");
  EXPECT_EQ(unknown.Path(boot::BOOT_PATH_LOG), "F:\\StartDesk.log");
  EXPECT_NE(DisplayedTexts(1).find("Can't read environment : "), std::string::npos);
}

TEST_F(BootServicesTest, SystemMessagesUpTo1015DataBytesAndLongTextsSendOnlyTheBeginning) {
  ASSERT_TRUE(peer->WaitUntil([&] { return peer->SystemMessageCount(CSYS_ARE_YOU_THERE) == 1; }, 5000));
  const std::string data(1016, 'x');
  EXPECT_EQ(services->SendSystemMessage(CSYS_DISPLAY_TEXT, 1015, data.data()), 0);
  // 1015 data bytes is the most accepted; 1016 returns -1. Display of 1016 characters still sends,
  // cut to its first 1015, and each Display call adds one begin-text message.
  EXPECT_EQ(services->SendSystemMessage(CSYS_DISPLAY_TEXT, 1016, data.data()), -1);
  services->Display(data);
  services->Display("done");
  EXPECT_EQ(DisplayedTexts(2), std::string(1015, 'x') + "done");
  EXPECT_EQ(peer->SystemMessageCount(CSYS_BEGIN_TEXT), 2u);
  EXPECT_NE(Captured().find("1   -> done\n"), std::string::npos);
}

// Traced against the expected stamp: year 1995, month 3 as March, 2 as Tuesday, day 14, then
// 12:41:29.
void FixedLocalClock(bool, OsUtcTime* time) { *time = OsUtcTime{1995, 3, 2, 14, 12, 41, 29, 0}; }

TEST_F(BootServicesTest, BothSessionsLogIntoOneBootLogUntilTheLastEnds) {
  OsSetWallClockSource(FixedLocalClock);
  boot::cSerialLink secondLink(PELLORAN_COM2, recordsArrived, Capture);
  auto second = std::make_unique<boot::cBootServices>(&secondLink, Capture);
  services->Log("first %d", 7);
  second->Log("second\n");
  services.reset();
  second->Log("after the first ended");
  second.reset();
  OsSetWallClockSource(nullptr);
  const std::string stamp = "    [Tuesday, March 14, 1995, 12:41:29]\r\n";
  // Each file entry starts with its link number and ends with the stamp and CR LF, after any
  // newline of the text itself. Link 2's entries still reach the same file after the first
  // services end.
  EXPECT_EQ(Read("F/StartDesk.log"), "1 first 7" + stamp + "2 second\n" + stamp + "2 after the first ended" + stamp);
  EXPECT_NE(Captured().find("1 first 7\n2 second\n2 after the first ended\n"), std::string::npos);
}

TEST_F(BootServicesTest, ImageHeaderIsReadAndLogged) {
  std::vector<char> header(64, 0);
  // Read little-endian: id 1; 0x1000 is Size 4096; bytes 2, 5, 'B', 0 form 0x420502, and the next
  // four form 0x19951231, both logged as hex digits; 7 is Comp.
  const u8 fields[] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 2, 5, 'B', 0, 0x31, 0x12, 0x95, 0x19,
                       0x07, 0x00, 0x00, 0x00};
  std::copy(std::begin(fields), std::end(fields), header.begin());
  Put("D/Orvex/Vexil2/Vexil2.rom", std::string(header.begin(), header.end()));
  boot::REMOTE_IMAGE_HEADER read;
  ASSERT_EQ(services->ReadImageHeader(&read), 0);
  EXPECT_EQ(read.major, 2);
  EXPECT_EQ(read.minor, 5);
  EXPECT_EQ(read.letter, 'B');
  EXPECT_NE(Captured().find("1 File Header  Id:1 Size:4096 Ver:420502 Date:19951231 Comp:7\n"), std::string::npos)
      << Captured();

  WriteFirmwareImage(root.Path(), 2, 5, 'B', 63);  // one byte short
  EXPECT_EQ(services->ReadImageHeader(&read), -1);

  std::filesystem::remove(Host("D/Orvex/Vexil2/Vexil2.rom"));
  // The prefilled values show that a missing file overwrites major, minor and letter with 'z'.
  read = boot::REMOTE_IMAGE_HEADER{0, 0, 1, 2, 3};
  EXPECT_EQ(services->ReadImageHeader(&read), -1);
  EXPECT_EQ(read.major, 'z');
  EXPECT_EQ(read.minor, 'z');
  EXPECT_EQ(read.letter, 'z');
  EXPECT_NE(Captured().find("Can't open D:\\Orvex\\Vexil2\\Vexil2.rom"), std::string::npos);
  EXPECT_NE(DisplayedTexts(1).find("Error : D:\\Orvex\\Vexil2\\Vexil2.rom : File not found\n"), std::string::npos);
}

}  // namespace
