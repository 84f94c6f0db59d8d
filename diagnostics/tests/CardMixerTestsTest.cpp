// The mixer-block and Dorazadov operations, tests and tools, and the Z80 wait test, on
// emulated Z80s.
#include "diagnostics/card/cCMixHostRegisterTool.h"
#include "diagnostics/card/cDorazadovTool.h"
#include "diagnostics/tests/CardFixture.h"

#include <functional>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class CardMixerTests : public CardFixture {
 protected:
  // Pops failure ids until 0 marks the queue empty, so each check sees only the failures recorded
  // since the previous call.
  std::vector<u32> Failures() {
    std::vector<u32> ids;
    for (u32 id = console->Failures().PopFailure(); id != 0; id = console->Failures().PopFailure()) ids.push_back(id);
    return ids;
  }
  // Selects device 0 before returning; tests that need another card change m_CardIndex afterwards.
  std::unique_ptr<cDorazadovTool> Tool() {
    auto tool = std::make_unique<cDorazadovTool>(*console, engine->Root().CommandLine(), card.get());
    tool->m_Device = 0;
    tool->SelectDevice();
    return tool;
  }
};

// Each row arms one fault on the nth call of one card operation. It then checks the text the
// operation prints and the value it returns; the first line of that text names the step that
// failed.
TEST_F(CardMixerTests, OperationsNameTheirFailingStep) {
  // Each injected fault here is a command timeout, so its display text follows the step's own
  // message.
  const std::string timeout = ErrvalDisplayText(ERRVAL_FENNOC_COMMAND_TIMEOUT) + "\r\n";
  struct Row {
    const char* what;
    FennOp op;
    u32 nth;
    std::function<ERRVAL(cDorazadovTool&)> call;
    std::string expected;
    ERRVAL result;
  };
  const Row rows[] = {
      {"SetAdfWork", FennOp::WriteZ80Memory, 3, [](cDorazadovTool& t) { return t.SetAdfWork(); },
       "Error poking Z80 address 0x3B78 on card 0\r\n" + timeout + "Error setting Dorazadov Sub mode 0\r\n",
       ERRVAL_UNDEFINED},
      {"SetCMixSendData", FennOp::WriteCMIXMemory, 3, [](cDorazadovTool& t) { return t.SetCMixSendData(1, 0x123456); },
       "Error poking address 0x00000381 on card 0\r\n" + timeout, ERRVAL_FENNOC_COMMAND_TIMEOUT},
      {"SetCMixConfigMode", FennOp::WriteCMIXRegister, 2, [](cDorazadovTool& t) { return t.SetCMixConfigMode(0); },
       "Error disabling the CMIX DSP engine\r\n" + timeout, ERRVAL_FENNOC_COMMAND_TIMEOUT},
      {"SetupCMixClocks", FennOp::WriteCMIXRegister, 6, [](cDorazadovTool& t) { return t.SetupCMixClocks(); },
       "Error enabling the CMIX DSP engine\r\n" + timeout, ERRVAL_FENNOC_COMMAND_TIMEOUT},
      {"SetCMixRunMode", FennOp::WriteCMIXRegister, 1, [](cDorazadovTool& t) { return t.SetCMixRunMode(2); },
       "Error setting the CMIX Test Control Register\r\n" + timeout, ERRVAL_FENNOC_COMMAND_TIMEOUT},
      {"SetCMixPortModes", FennOp::WriteCMIXRegister, 13, [](cDorazadovTool& t) { return t.SetCMixPortModes(2); },
       "Error setting CMix Host Register setting ports for input\r\n" + timeout, ERRVAL_UNDEFINED},
      {"SetCMixPortOutput", FennOp::WriteCMIXRegister, 1, [](cDorazadovTool& t) { return t.SetCMixPortOutput(3, 2); },
       "Error setting CMix Host Register setting test port as an output\r\n" + timeout, ERRVAL_UNDEFINED},
      {"SetCMixMapNull", FennOp::WriteCMIXMap, 5, [](cDorazadovTool& t) { return t.SetCMixMapNull(2); },
       "Error setting CMix Map for unused ports to default values\r\n" + timeout, ERRVAL_FENNOC_COMMAND_TIMEOUT},
      {"SetCMixMapZero", FennOp::WriteCMIXMap, 8, [](cDorazadovTool& t) { return t.SetCMixMapZero(4, 2); },
       "Error setting CMix Map to default values\r\n" + timeout, ERRVAL_FENNOC_COMMAND_TIMEOUT},
      {"SetCMixMapSend", FennOp::WriteCMIXMap, 1, [](cDorazadovTool& t) { return t.SetCMixMapSend(4, 2, 1); },
       "Error setting CMix Map to target SEND value\r\n" + timeout, ERRVAL_FENNOC_COMMAND_TIMEOUT},
      {"SetCMixMapReceive", FennOp::WriteCMIXMap, 1, [](cDorazadovTool& t) { return t.SetCMixMapReceive(4, 2, 1); },
       "Error setting CMix Map to target RECEIVE value\r\n" + timeout, ERRVAL_FENNOC_COMMAND_TIMEOUT},
      {"ReadAdfLocation", FennOp::ReadZ80Memory, 1,
       [](cDorazadovTool& t) {
         u32 value = 0;
         return t.ReadAdfLocation(5, &value);
       },
       "Error peeking Z80 address 0x3000 on card 0\r\n" + timeout, ERRVAL_FENNOC_COMMAND_TIMEOUT},
      {"FillWcsWithNops", FennOp::WriteZ80Memory, 54, [](cDorazadovTool& t) { return t.FillWcsWithNops(); },
       "Error poking Z80 address 0x3AF8 on card 0\r\n" + timeout, ERRVAL_FENNOC_COMMAND_TIMEOUT},
  };
  OpenCard();
  auto tool = Tool();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Clears the previous row's fault so only this row's fault can fire.
    api->ClearFaults();
    api->InjectFault({row.op, -1, FennFaultMode::OnNthCall, row.nth});
    // Discards any text printed so far, so the comparison below sees only this operation's lines.
    driver.TakeText();
    // Some operations return ERRVAL_UNDEFINED rather than the timeout they met; each row holds the
    // value its operation gives.
    EXPECT_EQ(row.call(*tool), row.result);
    EXPECT_EQ(driver.TakeText(), row.expected);
  }
}

TEST_F(CardMixerTests, PortModesAndTheControlStoreFill) {
  OpenCard();
  auto tool = Tool();
  tool->m_CardIndex = 1;
  // On card 1, block 2, ports 0–11 end with host register value 00h and ports 12–23 with 80h, at
  // registers 48h–5Fh.
  ASSERT_EQ(tool->SetCMixPortModes(2), ERRVAL_OK);
  for (u32 port = 0; port < 24; ++port) EXPECT_EQ(api->CmixRegister(1, 2, 0x48 + port), port < 12 ? 0x00 : 0x80);
  tool->m_CardIndex = 0;
  api->ClearCalls();
  // The 54th and last write carries 8 bytes. A timeout on that write is the FillWcsWithNops row
  // that reports 3AF8h.
  ASSERT_EQ(tool->FillWcsWithNops(), ERRVAL_OK);
  const auto writes = CallsOf(FennOp::WriteZ80Memory);
  ASSERT_EQ(writes.size(), 54u);
  EXPECT_EQ(writes.back().data.size(), 8u);
}

TEST_F(CardMixerTests, DspRamTestPassesFailsAndStaysInItsBlock) {
  OpenCard();
  api->ClearCalls();
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "CMIXDSPRAMTEST 0 2"), HasSubstr("Passed.\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{});
  // For block 2, every card memory access stays within 838000h–8382FFh.
  for (const FennCall& call : api->Calls()) {
    if (call.op != FennOp::WriteCardMemory && call.op != FennOp::ReadCardMemory) continue;
    EXPECT_GE(call.args[1], 0x838000);
    EXPECT_LE(call.args[1], 0x8382FF);
  }
  // Bit 100h of offset 123h in block 1 is stuck at 0. The test writes FFFFFFh, reads FFFEFFh, and
  // reports address 83A123h.
  ASSERT_TRUE(api->Describe("stuck cmixmem:0:1:0x123 0x000100 0"));
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "CMIXDSPRAMTEST 0 1"),
              HasSubstr("Error: wrote FFFFFF, read FFFEFF back at address 0x0083A123 on card 0\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{13});
  // Fresh cards drop the stuck bit before the aliasing fault is planted.
  OpenCard();
  ASSERT_TRUE(api->Describe("alias cmixmem:0:0 4"));
  const std::string text = RunIn("REVERBCARDTESTS", "CMIXDSPRAMTEST 0 0");
  // The value written at 83C000h is that address itself. Reading 83C010h back gives the value that
  // matches the address 10h higher.
  EXPECT_THAT(text, HasSubstr("Error: wrote 83C000, read 83C010 back at address 0x0083C000 on card 0\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{13});
}

TEST_F(CardMixerTests, PingPongRamTestWritesThroughTheMixerAndSkipsItsLastWord) {
  OpenCard();
  api->ClearCalls();
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "CMIXPINGPONGRAMTEST 1 0"), HasSubstr("Passed.\r\n"));
  const auto writes = CallsOf(FennOp::WriteCMIXMemory);
  // Four passes of 255 words each, from 300h to 3FEh; 3FFh, the last word, is never written.
  ASSERT_EQ(writes.size(), 4u * 255u);
  EXPECT_EQ(writes.front().args[1], 0x300);
  EXPECT_EQ(writes[254].args[1], 0x3FE);
  // A bit stuck at 3FFh is therefore never seen and the test still passes, while the same fault at
  // 310h fails with id 15.
  ASSERT_TRUE(api->Describe("stuck cmixmem:1:0:0x3FF 0x000001 1"));
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "CMIXPINGPONGRAMTEST 1 0"), HasSubstr("Passed.\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{});
  ASSERT_TRUE(api->Describe("stuck cmixmem:1:0:0x310 0x000001 1"));
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "CMIXPINGPONGRAMTEST 1 0"), HasSubstr("at address 0x0083C310 on card 1\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{15});
}

TEST_F(CardMixerTests, HostPortTestWalksTheTestControlRegister) {
  OpenCard();
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "CMIXHOSTPORTTEST 0 1"), HasSubstr("Passed.\r\n"));
  // The walk leaves 80h in register 7Bh of block 1.
  EXPECT_EQ(api->CmixRegister(0, 1, 0x7B), 0x80);
  // Bit 08h stuck at 0 shows up as 08h written and 00h read back.
  ASSERT_TRUE(api->Describe("stuck cmixreg:0:1:0x7B 0x08 0"));
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "CMIXHOSTPORTTEST 0 1"), HasSubstr("Error: wrote 08, read back 00\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{14});
  // Block id 3 is refused, and the refusal records failure 14 again right after the previous one
  // was drained.
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "CMIXHOSTPORTTEST 0 3"), HasSubstr("CMIX ID must be 0, 1 or 2\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{14});
}

TEST_F(CardMixerTests, HostRegisterToolRefusesABlockPastTheThree) {
  OpenCard();
  cCMixHostRegisterTool tool(*console, engine->Root().CommandLine(), card.get());
  api->ClearCalls();
  // Block 3 is refused before any card call, as the empty call log shows.
  EXPECT_EQ(tool.Write(0, 3, 0x48, 0x80), ERRVAL_UNDEFINED);
  EXPECT_EQ(driver.TakeText(), "CMix ID out of range\r\n");
  EXPECT_TRUE(api->Calls().empty());
  // With the block id in range, the value written to register 50h reads back into m_Data.
  EXPECT_EQ(tool.Write(2, 1, 0x50, 0x80), ERRVAL_OK);
  EXPECT_EQ(tool.Read(2, 1, 0x50), ERRVAL_OK);
  EXPECT_EQ(tool.m_Data, 0x80);
}

TEST_F(CardMixerTests, AdfToolWritesReadsAndRefuses) {
  OpenCard();
  struct Row {
    const char* line;
    const char* expected;
    bool writes;
  };
  const Row rows[] = {
      {"DORAZADOVADFTOOL 0 4 10 123456", "DeviceID must be less than 4\r\n", false},
      {"DORAZADOVADFTOOL 0 1 60 123456", "Location must be less than 96\r\n", false},
      {"DORAZADOVADFTOOL 0 3 5 12345678", "Wrote: 0x345678 and Read 0x345678 from ADF location 0x05\r\nPassed\r\n", true},
  };
  // The first two rows are refused before any Z80 write; only the third row writes.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    api->ClearCalls();
    EXPECT_THAT(RunIn("REVERBCARDTOOLS", row.line), HasSubstr(row.expected));
    EXPECT_EQ(CallsOf(FennOp::WriteZ80Memory).empty(), !row.writes);
  }
  // The call log is cleared before each row, so this loop sees only the third row's writes.
  bool found = false;
  for (const FennCall& call : CallsOf(FennOp::WriteZ80Memory)) {
    // Location 5, at four bytes per location from 8000h, is 8014h. The value 12345678 keeps its
    // low 24 bits and goes out low byte first as 78 56 34.
    if (call.args[0] == 1 && call.args[2] == 0x8000 + 4 * 5) {
      EXPECT_EQ(call.data, (std::vector<u8>{0x78, 0x56, 0x34}));
      found = true;
    }
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(api->AdfWord(0, 3, 5), 0x345678u);

  // With the card closed, the tool reports it and never reaches Passed.
  card->Close();
  const std::string closed = RunIn("REVERBCARDTOOLS", "DORAZADOVADFTOOL 0 3 5 1");
  EXPECT_THAT(closed, HasSubstr("Reverb card Not open\r\n"));
  EXPECT_THAT(closed, Not(HasSubstr("Passed")));
}

TEST_F(CardMixerTests, AdfTestPassesAndReportsAStuckBitOrAHungZ80) {
  OpenCard();
  for (const char* line : {"DORAZADOVADFTEST 0 0", "DORAZADOVADFTEST 2 3 2"}) {
    EXPECT_THAT(RunIn("REVERBCARDTESTS", line), HasSubstr("Passed.\r\n"));
    EXPECT_EQ(Failures(), std::vector<u32>{});
  }
  // After the passing runs, no code is left loaded on the card.
  EXPECT_FALSE(card->CodeLoaded());
  // Bit 01h of chip offset 10h is stuck at 1, so 55FFAAh reads as 55FFABh. Offset 10h at four
  // bytes per location is CurAddr 04h.
  ASSERT_TRUE(api->Describe("stuck chip:0:1:0x10 0x01 1"));
  const std::string text = RunIn("REVERBCARDTESTS", "DORAZADOVADFTEST 0 1");
  EXPECT_THAT(text, HasSubstr("\r\nADF test failed!!!!!\r\n"));
  EXPECT_THAT(text, HasSubstr("\r\nCurAddr value 0x04\r\n\r\nExpected value 0x55ffaa\r\n"));
  EXPECT_THAT(text, HasSubstr("\r\nActual value 0x55ffab\r\n\r\nTerviadr value 0x8000\r\n\r\nRalatchadr value 0x8b0a\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{8});
  // A hung Z80 makes the test break out of its wait, which the fixture's fast counter ends at
  // once. The failure id is still 8.
  ASSERT_TRUE(api->Describe("hang z80 0 1"));
  const std::string hung = RunIn("REVERBCARDTESTS", "DORAZADOVADFTEST 0 2");
  EXPECT_THAT(hung, HasSubstr("\r\n\r\nError: Breaking out!"));
  EXPECT_THAT(hung, Not(HasSubstr("Passed.")));
  EXPECT_EQ(Failures(), std::vector<u32>{8});
}

TEST_F(CardMixerTests, WcsTestCoversExactlyTheChipsControlStore) {
  OpenCard();
  // Bytes just outside 8600h–8B00h on this chip, and one on another, are planted to show that the
  // test leaves them untouched.
  api->SetZ80Byte(0, 1, 0, 0x85FF, 0x5A);
  api->SetZ80Byte(0, 1, 0, 0x8B01, 0xA5);
  api->SetZ80Byte(0, 0, 0, 0x8600, 0x77);
  api->ClearCalls();
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "DORAZADOVWCSTEST 0 1 1"), HasSubstr("Passed.\r\n"));
  std::vector<s64> parameters;
  for (const FennCall& call : CallsOf(FennOp::WriteCardMemory)) {
    // The parameter writes carry 0500h and 8600h along with their high bytes 05h and 86h. The
    // start 8600h plus the length 500h reaches 8B00h, the last address checked below.
    if (call.args[0] == 1 && call.args[1] >= 0x9D1088 && call.args[1] <= 0x9D108B) parameters.push_back(call.args[2]);
  }
  EXPECT_EQ(parameters, (std::vector<s64>{0x05, 0x0500, 0x86, 0x8600}));
  for (u32 address = 0x8600; address <= 0x8B00; ++address) {
    ASSERT_EQ(api->Z80Byte(0, 1, 0, static_cast<u16>(address)), 0x00) << std::hex << address;
  }
  EXPECT_EQ(api->Z80Byte(0, 1, 0, 0x85FF), 0x5A);
  EXPECT_EQ(api->Z80Byte(0, 1, 0, 0x8B01), 0xA5);
  EXPECT_EQ(api->Z80Byte(0, 0, 0, 0x8600), 0x77);

  // Offset 923h of chip 3 is reported as 8923h, inside the store.
  ASSERT_TRUE(api->Describe("stuck chip:0:3:0x923 0x02 1"));
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "DORAZADOVWCSTEST 0 1 1"),
              HasSubstr("\r\nWCS test failed!!!!!\r\n\r\nError at address 0x8923 on card 0\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{11});
  // Dorazadov id 2 is refused, and the refusal records failure 11 again.
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "DORAZADOVWCSTEST 0 1 2"), HasSubstr("Dorazadov ID must be 0 or 1\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{11});
}

TEST_F(CardMixerTests, WaitTestNeedsTheChipBusAndTheClockBoard) {
  OpenCard();
  std::string text = RunIn("REVERBCARDTESTS", "Z80WAITTEST 1 0 1");
  // A healthy run prints Test finished rather than Passed, and records no failure.
  EXPECT_THAT(text, HasSubstr("Test finished\r\n"));
  EXPECT_THAT(text, Not(HasSubstr("Passed")));
  EXPECT_EQ(Failures(), std::vector<u32>{});
  // The run leaves 2 in backplane latch 001h.
  EXPECT_EQ(api->BackplaneLatch(0x001), 2);

  ASSERT_TRUE(api->Describe("hang chipbus 1 0"));
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "Z80WAITTEST 1 0 1"), HasSubstr("\r\nZ80 Wait test failed!!!!!\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{20});

  // Fresh cards clear the hung chip bus before slot 0 is emptied.
  OpenCard();
  api->SetSlotId(0, FENN_EMPTY_SLOT_ID);
  api->ClearCalls();
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "Z80WAITTEST 1 1 0"), HasSubstr("Error: no IO Clock board found\r\n"));
  // Without the clock board the test stops before any backplane write, yet still records failure
  // 20.
  EXPECT_TRUE(CallsOf(FennOp::WriteIOBackplane).empty());
  EXPECT_EQ(Failures(), std::vector<u32>{20});
}

}  // namespace
