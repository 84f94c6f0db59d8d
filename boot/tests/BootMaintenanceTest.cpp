/*
 * Tests the boot services' maintenance actions on the fixture's temporary root. These are a
 * factory reset and a user-item erase, both limited to the system drive's folders, and copying the
 * ring log to the floppy. Each test writes files under the root and calls one service. It then
 * checks which files remain and which texts the remote was sent.
 */
#include "boot/tests/BootServicesFixture.h"

#include "foundation/CorvathLog.h"

namespace {

// Reset deletes only DriveD's System.cfg and keeps its preset bank. Erase then removes DriveD's
// UserPresets and Auto folders whole, and DriveE's file survives both.
TEST_F(BootServicesTest, ResetRemovesOnlyTheConfigurationsOfTheSystemDrive) {
  Put("F/Orvex/DriveD/UserPresets/System.cfg", "c");
  Put("F/Orvex/DriveD/UserPresets/Bank1.pre", "p");
  Put("F/Orvex/DriveD/Auto/Take.mvx", "a");
  Put("F/Orvex/DriveE/UserPresets/Other.cfg", "o");
  services->RestoreFactoryDefaults();
  EXPECT_FALSE(Exists("F/Orvex/DriveD/UserPresets/System.cfg"));
  EXPECT_TRUE(Exists("F/Orvex/DriveD/UserPresets/Bank1.pre"));
  EXPECT_TRUE(Exists("F/Orvex/DriveE/UserPresets/Other.cfg"));

  services->EraseUserItems();
  EXPECT_FALSE(Exists("F/Orvex/DriveD/UserPresets"));
  EXPECT_FALSE(Exists("F/Orvex/DriveD/Auto"));
  EXPECT_TRUE(Exists("F/Orvex/DriveE/UserPresets/Other.cfg"));
}

TEST_F(BootServicesTest, WithoutASystemDriveResetAndEraseRunNothing) {
  Put("F/Orvex/DriveD/UserPresets/System.cfg", "c");
  // The failure is on only while the services are built, yet the later calls still delete nothing:
  // whether there is a system drive is settled at construction.
  OsSetSystemDriveExpansionFails(true);
  boot::cBootServices unknown(link.get(), Capture);
  OsSetSystemDriveExpansionFails(false);
  unknown.RestoreFactoryDefaults();
  unknown.EraseUserItems();
  EXPECT_TRUE(Exists("F/Orvex/DriveD/UserPresets/System.cfg"));
  EXPECT_NE(DisplayedTexts(3).find("Can't read environment : "), std::string::npos);
}

// A ring log of 16 bytes whose newest text wrapped to the ring's start.
void PutRingLog(BootServicesTest* test, u32 magic) {
  std::string bytes(144, '\0');
  const u32 fields[] = {magic, 1, 4, 16};
  for (int f = 0; f < 4; ++f) {
    // Each field is written low byte first, so 16 lands as 0x10, 0, 0, 0 at offsets 12 to 15 of
    // the 144-byte header.
    for (int i = 0; i < 4; ++i) bytes[4 * f + i] = static_cast<char>(fields[f] >> (8 * i));
  }
  // These are the 16 ring bytes. Read from offset 4 and wrapping round, they give "a\nb\n", zero
  // padding, "c\n", padding, then "d\ne\n". The copy test expects this as a to e, with each
  // newline made CR LF and the zeros dropped.
  bytes += std::string("d\ne\n", 4) + std::string("a\nb\n\0\0\0c\n\0\0\0", 12);
  test->Put("C/Corvath.log", bytes);
}

TEST_F(BootServicesTest, LogCopyWritesTheRingOldestFirstAndDeletesTheLog) {
  Put("A/old.txt", "floppy in the drive");
  PutRingLog(this, LOG_FILE_MAGIC);
  EXPECT_EQ(services->CopyLogToFloppy(), 0);
  EXPECT_EQ(Read("A/Log.txt"), "a\r\nb\r\nc\r\nd\r\ne\r\n");
  EXPECT_FALSE(Exists("C/Corvath.log"));
  EXPECT_FALSE(Exists("C/xyzzy.txt"));
  EXPECT_FALSE(Exists("A/Corvath.txt"));
  EXPECT_EQ(DisplayedTexts(2), "Transferring log file...\nTransfer complete.\n");
}

TEST_F(BootServicesTest, LogCopyKeepsTheLogWhenItCannotBeCopied) {
  Put("A/Presets.arx", "what the floppy already holds");
  struct Case {
    const char* name;
    OsMediaState floppy;
    u32 magic;
    bool logPresent;
    const char* shown;
  } cases[] = {
      {"no log", OsMediaState::Ready, LOG_FILE_MAGIC, false, "Logfile does not exist.\n"},
      {"no floppy", OsMediaState::Empty, LOG_FILE_MAGIC, true, "There is no floppy in the drive.\n"},
      {"write-protected", OsMediaState::WriteProtected, LOG_FILE_MAGIC, true, "Disk is write-protected.\n"},
      {"untrusted header", OsMediaState::Ready, 0x12345678, true,
       "Transferring log file...\nTransfer failed; log file kept.\n"},
      {"full floppy", OsMediaState::Ready, LOG_FILE_MAGIC, true,
       "Transferring log file...\nTransfer failed; log file kept.\n"},
  };
  // Counts the display texts so far, so each case compares only its own output; the
  // transfer-failed cases send two messages, the rest one.
  u32 shown = 0;
  for (const Case& c : cases) {
    std::filesystem::remove(Host("C/Corvath.log"));
    if (c.logPresent) PutRingLog(this, c.magic);
    OsSetMediaState('A', c.floppy);
    // The capacity is cut for this case only; it and the media state are put back after every
    // case, so no limit carries into the next.
    if (std::string(c.name) == "full floppy") OsSetMediaCapacity('A', 24);
    const std::string before = DisplayedTexts(shown);
    EXPECT_EQ(services->CopyLogToFloppy(), 0);
    shown += std::string(c.shown) == "Transferring log file...\nTransfer failed; log file kept.\n" ? 2 : 1;
    EXPECT_EQ(DisplayedTexts(shown).substr(before.size()), c.shown) << c.name;
    EXPECT_EQ(Exists("C/Corvath.log"), c.logPresent) << c.name;
    OsSetMediaState('A', OsMediaState::Ready);
    OsSetMediaCapacity('A', 0);
  }
}

}  // namespace
