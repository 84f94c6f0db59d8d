// The DRAM set-up, DORAZADOVDRAMTEST and the parameter block, with the simulated card's own
// DRAM test program and with small fixture images.
#include "diagnostics/card/DorazadovDramTest.h"
#include "diagnostics/tests/CardFixture.h"
#include "platform/fennapi/FennFirmwareFiles.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Parameter block, then at 4020h: wait for "state" 2, or spin forever.
std::string ImageWithCode(const std::vector<u8>& code) {
  // The 20h zero bytes fill the parameter block, so the first code byte lands at 4020h once the
  // image is loaded from 4000h. That is the start address checked in HealthyDramPassesWithItsSums.
  std::string image(0x20, '\0');
  image.append(code.begin(), code.end());
  return image;
}
// Waits for state 2, reports read_data 001234h and clears the state.
const std::vector<u8> kWrongSum = {0x3A, 0x00, 0x40, 0xFE, 0x02, 0x20, 0xF9, 0x21, 0x34, 0x12, 0x22,
                                   0x06, 0x40, 0xAF, 0x32, 0x00, 0x40, 0x76};
// Never clears the state.
const std::vector<u8> kHangs = {0x18, 0xFE};

class CardDram : public CardFixture {
 protected:
  CardDram() { EXPECT_TRUE(WriteFennDramTestProgram("D:")); }
  std::vector<u32> Failures() {
    std::vector<u32> ids;
    // Pops failure ids until PopFailure returns 0, which ends the list. Each call drains the
    // queue, so a later call sees only the failures recorded since the previous one.
    for (u32 id = console->Failures().PopFailure(); id != 0; id = console->Failures().PopFailure()) ids.push_back(id);
    return ids;
  }
  // Replaces DramTest.pci under D, the file whose path the test names in its error text when the
  // file is missing.
  void UseImage(const std::string& image) { WriteFile("D/Orvex/Fenn/DramTest.pci", image); }
  std::vector<FennCall> ProgramWrites() {
    std::vector<FennCall> writes;
    for (const FennCall& call : CallsOf(FennOp::WriteZ80Memory)) {
      // Keeps only writes whose Z80 address lies in 4000h–7FFFh, the window the image is loaded
      // into from 4000h on.
      if (call.args[2] >= 0x4000 && call.args[2] < 0x8000) writes.push_back(call);
    }
    return writes;
  }
};

TEST_F(CardDram, HealthyDramPassesWithItsSums) {
  OpenCard();
  api->ClearCalls();
  const std::string text = RunIn("REVERBCARDTESTS", "DORAZADOVDRAMTEST 0 1 1");
  EXPECT_THAT(text, HasSubstr("Card: 0, Z80: 1, Dorazadov: 1\r\n"));
  EXPECT_THAT(text, HasSubstr("Filling DRAM\r\n"));
  // StuckDramBitsFailWithAnotherSum relies on SUM1 3BFFF1 appearing only when the DRAM is healthy.
  EXPECT_THAT(text, HasSubstr("\r\nSUM0: FFFF0000, SUM1: 3BFFF1\r\nPassed.\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{});
  // The pins of chip 0, the chip window of Dorazadov 1 in Z80 1's block and the start.
  std::vector<std::pair<s64, std::vector<u8>>> writes;
  for (const FennCall& call : CallsOf(FennOp::WriteZ80Memory)) {
    // Keeps writes whose first argument is 1 and that fall below 4000h or hit 400Ah, so the
    // transfers of the program image are left out.
    if (call.args[0] == 1 && (call.args[2] < 0x4000 || call.args[2] == 0x400A)) writes.emplace_back(call.args[2], call.data);
  }
  EXPECT_EQ(writes, (std::vector<std::pair<s64, std::vector<u8>>>{
                        {0x3B10, {0x01, 0x57, 0x66}}, {0x3B13, {0xB0, 0xF8, 0x03}}, {0x400A, {0x00, 0x80}}}));
  // The program starts right after the 20h-byte parameter block at 4000h.
  EXPECT_EQ(api->Z80StartAddress(0, 1), 0x4020);
  EXPECT_EQ(api->DramWord(0, 3, 0x1234), 0xAAAAAAu);
}

TEST_F(CardDram, StuckDramBitsFailWithAnotherSum) {
  // Each fault runs on fresh cards. OpenCard closes and reopens the card object, so the first
  // stuck bit is gone when the second is planted.
  for (const char* fault : {"stuck dram:2:1:0x0100 0x000010 0", "stuck dram:2:1:0xFFFF 0x800000 1"}) {
    SCOPED_TRACE(fault);
    OpenCard();
    ASSERT_TRUE(api->Describe(fault));
    const std::string text = RunIn("REVERBCARDTESTS", "DORAZADOVDRAMTEST 2 0 1");
    EXPECT_THAT(text, HasSubstr("SUM1: "));
    EXPECT_THAT(text, Not(HasSubstr("SUM1: 3BFFF1")));
    EXPECT_THAT(text, Not(HasSubstr("Passed.")));
    // Failure id 9 is what each DRAM test failure in this file records.
    EXPECT_EQ(Failures(), std::vector<u32>{9});
  }
}

TEST_F(CardDram, ProgramsThatHangOrReportAWrongSumFail) {
  OpenCard();
  // This program never clears the state. The wait still ends at once, because the fixture's
  // counter moves on by a millisecond's ticks at every reading.
  UseImage(ImageWithCode(kHangs));
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "DORAZADOVDRAMTEST 0 0 0"),
              HasSubstr("\r\nZ80 not done, but dualport link not broken\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{9});
  UseImage(ImageWithCode(kWrongSum));
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "DORAZADOVDRAMTEST 0 0 0"), HasSubstr("SUM1: 001234\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{9});
}

TEST_F(CardDram, TheProgramFileGoesInTransfersOfTwentyFourBytesAndNoFurther) {
  OpenCard();
  UseImage(std::string(54, '\x11'));
  api->ClearCalls();
  RunIn("REVERBCARDTESTS", "DORAZADOVDRAMTEST 0 0 0");
  // A 54-byte image goes out as 24 + 24 + 6 bytes, at 4000h, 4018h and 4030h.
  auto writes = ProgramWrites();
  ASSERT_GE(writes.size(), 3u);
  EXPECT_EQ(writes[0].args[2], 0x4000);
  EXPECT_EQ(writes[0].data.size(), 24u);
  EXPECT_EQ(writes[1].args[2], 0x4018);
  EXPECT_EQ(writes[1].data.size(), 24u);
  EXPECT_EQ(writes[2].args[2], 0x4030);
  EXPECT_EQ(writes[2].data.size(), 6u);

  // 16385 bytes is one more than the 16384 of the 4000h–7FFFh window. The empty write list below
  // shows the image is refused before any transfer.
  UseImage(std::string(16385, '\0'));
  api->ClearCalls();
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "DORAZADOVDRAMTEST 0 0 0"), HasSubstr("Error loading Z80 test code\r\n"));
  EXPECT_TRUE(ProgramWrites().empty());
  // Failures was not called after the run with the 54-byte image, so that run's id 9 is popped
  // here along with this one's.
  EXPECT_EQ(Failures(), (std::vector<u32>{9, 9}));

  // The drive D: maps to mRoot plus "/D", so this deletes the file the error text names as
  // D:\Orvex\Fenn\DramTest.pci.
  std::filesystem::remove(mRoot + "/D/Orvex/Fenn/DramTest.pci");
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "DORAZADOVDRAMTEST 0 0 0"),
              HasSubstr("Error opening Z80 test code file: D:\\Orvex\\Fenn\\DramTest.pci.\r\nError loading Z80 test code\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{9});

  // An image that ends before the start address 4020h (an empty file too) holds no program.
  for (const size_t size : {size_t{0}, size_t{0x20}}) {
    // Sizes 0 and 20h both end at or before 4020h, so no byte lies at the start address. Nothing
    // is transferred and StartZ80Program is never called.
    UseImage(std::string(size, '\x11'));
    api->ClearCalls();
    EXPECT_THAT(RunIn("REVERBCARDTESTS", "DORAZADOVDRAMTEST 0 0 0"), HasSubstr("Error loading Z80 test code\r\n"));
    EXPECT_TRUE(ProgramWrites().empty());
    EXPECT_TRUE(CallsOf(FennOp::StartZ80Program).empty());
    EXPECT_EQ(Failures(), std::vector<u32>{9});
  }
}

TEST_F(CardDram, WithoutAClockBoardTheSetupFails) {
  OpenCard();
  // Emptying slot 0 removes the clock board that the set-up looks for there.
  api->SetSlotId(0, FENN_EMPTY_SLOT_ID);
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "DORAZADOVDRAMTEST 0 0 0"), HasSubstr("Error: no IO Clock board found\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{9});
}

TEST_F(CardDram, TheParameterBlockReadsAndWritesOneWord) {
  OpenCard();
  cDorazadovDramTool tool(*console, engine->Root().CommandLine(), card.get());
  ASSERT_EQ(tool.RunPass(1, 1, 3), ERRVAL_OK);
  // After RunPass the tool's DRAM base is 8000h.
  EXPECT_EQ(tool.m_DramBase, 0x8000);
  ASSERT_EQ(tool.PokeWriteData(0xABCDEF), ERRVAL_OK);
  ASSERT_EQ(tool.PokeCpcValue(0x1234), ERRVAL_OK);
  // PokeState 5 then 7 stores write_data at the cpc address: word 1234h of card 1 gets ABCDEFh and
  // its neighbour 1235h stays 0.
  ASSERT_EQ(tool.PokeState(5), ERRVAL_OK);
  ASSERT_EQ(tool.PokeState(7), ERRVAL_OK);
  EXPECT_EQ(api->DramWord(1, 3, 0x1234), 0xABCDEFu);
  EXPECT_EQ(api->DramWord(1, 3, 0x1235), 0u);
  ASSERT_EQ(tool.PokeCpcValue(0x1235), ERRVAL_OK);
  ASSERT_EQ(tool.PokeState(5), ERRVAL_OK);
  // PokeState 5 then 6 loads the word at the cpc address into read_data: 1235h gives 0, and 1234h
  // gives ABCDEFh back.
  ASSERT_EQ(tool.PokeState(6), ERRVAL_OK);
  ASSERT_EQ(tool.PeekReadData(), ERRVAL_OK);
  EXPECT_EQ(tool.m_ReadData, 0u);
  ASSERT_EQ(tool.PokeCpcValue(0x1234), ERRVAL_OK);
  ASSERT_EQ(tool.PokeState(5), ERRVAL_OK);
  ASSERT_EQ(tool.PokeState(6), ERRVAL_OK);
  ASSERT_EQ(tool.PeekReadData(), ERRVAL_OK);
  EXPECT_EQ(tool.m_ReadData, 0xABCDEFu);
  // The state reads 0 again once the read has been done.
  ASSERT_EQ(tool.PeekState(), ERRVAL_OK);
  EXPECT_EQ(tool.m_State, 0);
}

}  // namespace
