// The card description: its lines, the file Init reads and the faults it plants.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/fennapi/tests/FennTestSupport.h"

namespace {

std::string gPrinted;
// A printf-shaped sink that appends to gPrinted. Text longer than 511 characters is cut by
// vsnprintf, while n still reports the full length.
int Capture(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  gPrinted += text;
  return n;
}

TEST(FennDescription, GoodLinesAreTakenAndBadOnesRefused) {
  const char* good[] = {
      "", "   # a comment", "absent 2", "dpram 1024", "dpram 2048", "budget 5000", "slot 4 0x31", "jitterfree 1",
      "init 0x1000B", "init ERRVAL_FENNOC_INIT_2", "init -1", "fail WriteCardMemory 0 ERRVAL_FENNOC_COMMAND_TIMEOUT", "fail ReadZ80Memory * 65540 skip 3 count 2",
      "stuck dpram:0:1:0x7FD 0x01 1", "stuck sram:1:0:3:0xFFFF 0xFF 0", "stuck chip:0:3:0xB0A 0x80 1",
      "stuck dram:0:0:0xFFFF 0x800000 1", "stuck cmixmem:2:2:0x3FF 0xFFFFFF 0", "stuck cmixreg:0:1:0x7B 0x10 1",
      "stuck backplane:0x201 0x02 0", "alias dpram:0:0 10", "alias sram:0:1:2 13", "alias chip:0:2 11",
      "alias dram:1:3 15", "alias cmixmem:0:0 9", "alias cmixreg:0:2 7", "alias backplane 11", "hang z80 2 1",
      "hang chipbus 0 0", "nosignal 1 1", "deadmailbox 0 1", "deadclock 2", "link 0:0:11 none",
      "link 1:6:1 stuck 0x800000 0", "link 2:3:0 zero  # comment after",
  };
  // Many of these sit just past a good line: slot 5 against slot 4, chip 4 against chip 3, dpram
  // 0x800 against 0x7FD, and register 0x100 against 0x7B.
  const char* bad[] = {
      "absent 3", "absent", "dpram 512", "budget -1", "slot 5 0x31", "slot 0 0x100", "jitterfree 2", "init x", "init ERRVAL_NO_SUCH_NAME",
      "fail NoSuchCall 0 1", "fail WriteCardMemory 3 1", "fail WriteCardMemory 0", "fail WriteCardMemory 0 1 skip",
      "fail WriteCardMemory 0 1 often 2", "stuck dpram:0:2:0 1 1", "stuck dpram:0:0:0x800 1 1",
      "stuck sram:0:0:0:0x3FFF 1 1", "stuck sram:0:0:4:0x4000 1 1", "stuck chip:0:4:0 1 1", "stuck chip:0:0:0xC00 1 1",
      "stuck dram:0:0:0x10000 1 1", "stuck cmixmem:0:3:0 1 1", "stuck cmixreg:0:0:0x100 1 1", "stuck cmixreg:0:0:0 0x100 1",
      "stuck backplane:0xA00 1 1", "stuck backplane:0 1 2", "stuck dpram:0:0 1 1", "stuck flash:0:0:0 1 1",
      "alias dpram:0:0 11", "alias sram:0:0:0 14", "alias backplane:0 3", "hang cpu 0 0", "hang z80 0 2",
      "nosignal 0", "deadclock", "link 0:7:0 zero", "link 0:3:2 zero", "link 0:0:12 none", "link 0:0:0 stuck 1",
      "link 0:0:0 sometimes", "reboot",
  };
  // Three cards, so the good lines that name card 2 are in range.
  auto api = MakeRunningCards(3);
  for (const char* line : good) EXPECT_TRUE(api->Describe(line)) << line;
  gPrinted.clear();
  // A separate card prints through Capture and is never initialised, so Describe is checked before
  // Init. Each refusal must print a line with the "FennAPI: " prefix.
  cFennAPI quiet(&Capture, 1);
  for (const char* line : bad) {
    gPrinted.clear();
    EXPECT_FALSE(quiet.Describe(line)) << line;
    EXPECT_NE(gPrinted.find("FennAPI: "), std::string::npos) << line;
  }
}

TEST(FennDescription, FailSkipsItsGoodCallsThenFailsCountTimes) {
  auto api = MakeRunningCards(2);
  // The first two calls on card 1 pass and the next two fail. The fifth passes again once the
  // count is used up; card 0 is never affected.
  ASSERT_TRUE(api->Describe("fail RunBootDiagnostics 1 0x10003 skip 2 count 2"));
  const ERRVAL expected[] = {0, 0, ERRVAL_FENNOC_QUEUE_FULL, ERRVAL_FENNOC_QUEUE_FULL, 0};
  for (ERRVAL result : expected) {
    EXPECT_EQ(api->RunBootDiagnostics(0), ERRVAL_OK);
    EXPECT_EQ(api->RunBootDiagnostics(1), result);
  }
}

TEST(FennDescription, StuckBitsAndAliasesShowToEveryAccessor) {
  auto api = MakeRunningCards(1);
  // Bit 0 of word 0x10 in block 1 is held at 1, so writing 0x000100 reads back as 0x000101, both
  // through card memory at 0x83A010 and through CmixWord.
  ASSERT_TRUE(api->Describe("stuck cmixmem:0:1:0x10 0x000001 1"));
  // Register numbers in block 0 keep 7 bits, so 0xFB lands on 0x7B.
  ASSERT_TRUE(api->Describe("alias cmixreg:0:0 7"));
  ASSERT_TRUE(api->Describe("stuck backplane:0x220 0x80 1"));
  ASSERT_EQ(api->WriteCMIXMemory(0, 1, 0x10, 0x000100, 100), 0);
  u32 value = 0;
  ASSERT_EQ(api->ReadCardMemory(0, 0, 0x83A010, &value), ERRVAL_OK);
  EXPECT_EQ(value, 0x000101u);
  EXPECT_EQ(api->CmixWord(0, 1, 0x10), 0x000101u);
  ASSERT_EQ(api->WriteCMIXRegister(0, 0, 0xFB, 0x42, 300), 0);  // lands on 0x7B
  EXPECT_EQ(api->CmixRegister(0, 0, 0x7B), 0x42);
  // The register number is written to the first port, then the value is read from the next one.
  ASSERT_EQ(api->WriteCardMemory(0, 0, 0x9D2000, 0x7B), ERRVAL_OK);   // through the block's ports
  ASSERT_EQ(api->ReadCardMemory(0, 0, 0x9D2001, &value), ERRVAL_OK);
  EXPECT_EQ(value, 0x42u);
  u8 byte = 0;
  // The stuck 0x80 bit at level 1 turns a written 0x01 into 0x81.
  ASSERT_EQ(api->WriteIOBackplane(0, 0x220, 0x01), ERRVAL_OK);
  ASSERT_EQ(api->ReadIOBackplane(0, 0x220, &byte), ERRVAL_OK);
  EXPECT_EQ(byte, 0x81);
}

TEST(FennDescription, TheClockBoardShowsTheJitterFreeInput) {
  auto api = MakeRunningCards(1);
  u8 byte = 0;
  // Bit 0 of the clock board's register follows the jitter-free input, not the write: 0x03 reads
  // back as 0x02 when it is off, and 0x02 reads back as 0x03 once it is on.
  ASSERT_EQ(api->WriteIOBackplane(0, 0x001, 0x03), ERRVAL_OK);
  ASSERT_EQ(api->ReadIOBackplane(0, 0x001, &byte), ERRVAL_OK);
  EXPECT_EQ(byte, 0x02);
  ASSERT_TRUE(api->Describe("jitterfree 1"));
  ASSERT_EQ(api->WriteIOBackplane(0, 0x001, 0x02), ERRVAL_OK);
  ASSERT_EQ(api->ReadIOBackplane(0, 0x001, &byte), ERRVAL_OK);
  EXPECT_EQ(byte, 0x03);
  ASSERT_EQ(api->ReadIOBackplane(0, 0x002, &byte), ERRVAL_OK);
  EXPECT_EQ(byte, 0xFF);  // the clock board has nothing beyond +1
}

class FennDescriptionFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/fenn-description-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mFolder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(mFolder); }
  // Empty text writes no file, so Init finds no description at all.
  std::unique_ptr<cFennAPI> Card(const std::string& text) {
    FennSetup setup;
    setup.cardCount = 2;
    setup.descriptionFile = mFolder + "/simcard.conf";
    if (!text.empty()) std::ofstream(setup.descriptionFile) << text;
    return std::make_unique<cFennAPI>(&Capture, setup);
  }
  std::string mFolder;
};

TEST_F(FennDescriptionFile, InitReadsTheFileAndAbsentMeansHealthy) {
  auto healthy = Card("");
  EXPECT_EQ(healthy->Init(), ERRVAL_OK);
  auto described = Card("absent 1\nslot 2 0x35\ninit ERRVAL_FENNOC_INIT_2\nbudget 10\n");
  // Init returns the code named by the file's init line, yet the card is initialised and the other
  // lines still apply.
  EXPECT_EQ(described->Init(), ERRVAL_FENNOC_INIT_2);
  EXPECT_TRUE(described->Initialised());  // the card works either way
  EXPECT_EQ(described->RunBootDiagnostics(1), ERRVAL_FENNOC_CARD_RANGE);
  EXPECT_EQ(described->SlotId(2), 0x35);
}

// A line not understood is named by file and line, its control bytes escaped and its text
// cut, however long it is.
TEST_F(FennDescriptionFile, ABadLineIsShownEscapedAndCutWithItsPlace) {
  // The second line holds an escape byte, a bell and 100000 letters. The report escapes the
  // control bytes, keeps 65 of the letters, and names the file without its folder.
  auto card = Card("absent 1\n\x1B[2Jjunk\x07" + std::string(100000, 'x') + "\nstuck dpram:0:0:0 1 7\n");
  gPrinted.clear();
  EXPECT_NE(card->Init(), ERRVAL_OK);
  EXPECT_EQ(gPrinted, "simcard.conf:2: cannot read '\\x1B[2Jjunk\\x07" + std::string(65, 'x') +
                          "...': no setting or fault of this name takes these words\n"
                          "simcard.conf:3: cannot read 'stuck dpram:0:0:0 1 7': bad mask or level\n");
}

// The fault is read from the file on each Init, but it is planted only once: after the second
// Init, just one call fails.
TEST_F(FennDescriptionFile, ASecondInitPlantsNothingTwice) {
  auto card = Card("fail RunBootDiagnostics 0 ERRVAL_FENNOC_QUEUE_FULL count 1\n");
  ASSERT_EQ(card->Init(), ERRVAL_OK);
  card->Shutdown();
  ASSERT_EQ(card->Init(), ERRVAL_OK);
  EXPECT_EQ(card->RunBootDiagnostics(0), ERRVAL_FENNOC_QUEUE_FULL);
  EXPECT_EQ(card->RunBootDiagnostics(0), ERRVAL_OK);
}

TEST_F(FennDescriptionFile, ABadLineIsPrintedAndFailsInit) {
  auto card = Card("absent 0\nstuck nowhere 1 1\n");
  gPrinted.clear();
  // Unlike an init line, a line that cannot be read fails Init with ERRVAL_UNDEFINED and leaves
  // the card uninitialised.
  EXPECT_EQ(card->Init(), ERRVAL_UNDEFINED);
  EXPECT_FALSE(card->Initialised());
  EXPECT_NE(gPrinted.find("nowhere"), std::string::npos);
}

}  // namespace
