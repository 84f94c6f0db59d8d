// The DPRAM, Z80 and mailbox tests of REVERBCARDTESTS on emulated Z80s: healthy cards pass,
// and each planted fault fails the test meant to find it with its message and failure id.
#include "diagnostics/tests/CardFixture.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Helpers shared by the Z80 tests: Failures drains the failure stack, and Fill puts a card index
// into a text pattern.
class CardZ80Tests : public CardFixture {
 protected:
  // The failure ids left, newest first (the stack is emptied).
  std::vector<u32> Failures() {
    std::vector<u32> ids;
    // Popping stops at the first 0, which marks an empty stack, so a 0 id is never collected.
    for (u32 id = console->Failures().PopFailure(); id != 0; id = console->Failures().PopFailure()) ids.push_back(id);
    return ids;
  }
  // Replaces every '#' with the digit '0' + cardIndex, so only one-digit indexes come out right.
  // For example, "DPRAMTEST # 0" with index 2 becomes "DPRAMTEST 2 0".
  std::string Fill(const char* pattern, u32 cardIndex) {
    std::string text = pattern;
    for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#')) text[at] = char('0' + cardIndex);
    return text;
  }
};

// Runs each line on cards 0 and 2, alternating Z80 0 and 1 between lines.
TEST_F(CardZ80Tests, EveryTestPassesOnHealthyCards) {
  OpenCard();
  for (u32 cardIndex : {0u, 2u}) {
    for (const char* line : {"DPRAMTEST # 0", "Z80BOOTTEST # 1", "Z80DPRAMTEST # 0", "56KTOZ80CMDTEST # 1",
                             "Z80TO56KCMDTEST # 0", "Z80SRAMTEST # 1"}) {
      const std::string command = Fill(line, cardIndex);
      SCOPED_TRACE(command);
      EXPECT_THAT(RunIn("REVERBCARDTESTS", command), HasSubstr("Passed.\r\n"));
      // Failures() empties the stack, so each command is judged by the ids it left itself.
      EXPECT_EQ(Failures(), std::vector<u32>{});
    }
  }
}

// Each Row plants fault through api->Describe and runs line, both filled with the card index.
// expected must appear in the output and absent must not. id must be the only failure id left.
TEST_F(CardZ80Tests, EachPlantedFaultFailsItsTest) {
  struct Row {
    const char* fault;
    const char* line;
    const char* expected;
    const char* absent;
    u32 id;
    const char* before = nullptr;  // a line the expected text follows (a progress dot may lie between)
  };
  const Row rows[] = {
      {"stuck dpram:#:0:0x123 0x01 1", "DPRAMTEST # 0", "Error: wrote AA, read AB back at address 0x009D0123 on card #\r\n",
       nullptr, 7},
      {"alias dpram:#:0 3", "DPRAMTEST # 0", "Error: wrote 00, read 08 back at address 0x009D0000 on card #\r\n",
       nullptr, 7},
      {"hang z80 # 1", "Z80BOOTTEST # 1", "Failed: Z80 did not report correct data back\r\n", nullptr, 16},
      {"stuck dpram:#:1:0x300 0x10 1", "Z80DPRAMTEST # 1",
       "\r   DPRAM test failed!!!!!\r\n\r   Error at address 0x0300 on card #\r\n\r   Expected 00,  got 10\r\n",
       " Running 2nd part", 17},
      {"stuck dpram:#:1:0x123 0x10 1", "Z80DPRAMTEST # 1",
       "\r   DPRAM test failed!!!!!\r\n\r   Error at address 0x0123 on card #\r\n", nullptr, 17, " Running 2nd part\r\n"},
      {"stuck sram:#:0:2:0x5123 0x08 1", "Z80SRAMTEST # 0",
       "\r\nSRAM test failed!!!!!\r\n\r\nError at address 0x5123 on card #\r\n", "Passed.", 18, "\r  Bank 2: \n"},
      {"deadmailbox # 0", "56KTOZ80CMDTEST # 0",
       "Failure. Test expected AA at address 0x9D0014 but got 00 back on card #\r\n", nullptr, 6},
      {"nosignal # 0", "Z80TO56KCMDTEST # 0", "Check56kStatus: Timed out waiting for handshake.", "Passed.", 19},
  };
  for (u32 cardIndex : {0u, 2u}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(Fill(row.line, cardIndex) + " with " + Fill(row.fault, cardIndex));
      OpenCard();
      // ASSERT stops the row if Describe does not accept the description, so the command never
      // runs without its fault in place.
      ASSERT_TRUE(api->Describe(Fill(row.fault, cardIndex)));
      const std::string text = RunIn("REVERBCARDTESTS", Fill(row.line, cardIndex));
      // at is npos if the expected text is missing, and EXPECT_NE then reports it.
      const std::size_t at = text.find(Fill(row.expected, cardIndex));
      EXPECT_NE(at, std::string::npos) << text;
      if (row.before != nullptr) {
        // A missing before text makes find return npos, the largest value, so EXPECT_LT fails as
        // well.
        EXPECT_LT(text.find(row.before), at) << text;
      }
      if (row.absent != nullptr) {
        EXPECT_THAT(text, Not(HasSubstr(row.absent)));
      }
      EXPECT_EQ(Failures(), std::vector<u32>{row.id});
    }
  }
}

// The status bit is already set before the handshake. The test still has to time out with id 19,
// not take the stale bit as an answer.
TEST_F(CardZ80Tests, AStaleSignalDoesNotPassALostOne) {
  OpenCard();
  ASSERT_TRUE(api->Describe("nosignal 2 0"));
  // Sets the status word for Z80 0 on card 2 before the test runs.
  api->SetCardWord(2, 1, 1, FENN_HOST_STATUS_Z80_0);
  // Clears earlier calls so the count below sees only this command's reads.
  api->ClearCalls();
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "Z80TO56KCMDTEST 2 0"), HasSubstr("Timed out waiting for handshake"));
  EXPECT_EQ(Failures(), std::vector<u32>{19});
  size_t statusReads = 0;
  // Counts the ReadCardMemory calls whose first two arguments are 1 and 1; the bool adds 0 or 1
  // per call.
  for (const FennCall& call : CallsOf(FennOp::ReadCardMemory)) statusReads += call.args[0] == 1 && call.args[1] == 1;
  EXPECT_EQ(statusReads, 1u + 4095u);  // the read that clears the stale bit, then the handshake's
}

// For each revision, checks the last mailbox write, the last mailbox read and the highest DPRAM
// address the DPRAM test writes.
TEST_F(CardZ80Tests, MailboxAndDpramAddressesFollowTheBoardRevision) {
  struct Row {
    s32 boardRev;
    u16 z80;
    u32 command;
    u32 lastTested;
  };
  // Revision 1 on Z80 1 expects the last write at 0x9D17FE and the top write at 0x9D17FC. Revision
  // 0 on Z80 0 expects 0x9D03FE and 0x9D03FC.
  for (const Row row : {Row{1, 1, 0x9D17FE, 0x9D17FC}, Row{0, 0, 0x9D03FE, 0x9D03FC}}) {
    SCOPED_TRACE(row.boardRev);
    FennSetup setup = EmulatedCards();
    // Revision 0 runs with a 1024-byte DPRAM.
    if (row.boardRev == 0) setup.dpramBytes = 1024;
    OpenCard(setup);
    // The revision is set after OpenCard, in the console settings the commands read when they run.
    console->Settings().boardRev = row.boardRev;
    api->ClearCalls();
    EXPECT_THAT(RunIn("REVERBCARDTESTS", "56KTOZ80CMDTEST 0 " + std::to_string(row.z80)), HasSubstr("Passed."));
    const auto writes = CallsOf(FennOp::WriteCardMemory);
    ASSERT_FALSE(writes.empty());
    // The last write must be card 0, at the command address, with value 0.
    EXPECT_EQ(writes.back().args, (std::vector<s64>{0, row.command, 0}));
    EXPECT_EQ(CallsOf(FennOp::ReadCardMemory).back().args[1], DiagZ80Window(row.z80) + 0x14);

    api->ClearCalls();
    EXPECT_THAT(RunIn("REVERBCARDTESTS", "DPRAMTEST 0 " + std::to_string(row.z80)), HasSubstr("Passed."));
    s64 highest = 0;
    // Scans every write's address argument for the largest one, which must be the row's
    // lastTested.
    for (const FennCall& call : CallsOf(FennOp::WriteCardMemory)) highest = std::max(highest, call.args[1]);
    EXPECT_EQ(highest, row.lastTested);
  }
}

// A card whose DPRAM reads carry a ninth bit.
class cWideDpramCard : public cFennAPI {
 public:
  using cFennAPI::cFennAPI;
  // Passes the base result through unchanged. Any value read from the start of Z80 0's window to
  // the end of Z80 1's window comes back with bit 8 set.
  ERRVAL ReadCardMemory(u32 card, u32 space, u32 address, u32* value) override {
    const ERRVAL result = cFennAPI::ReadCardMemory(card, space, address, value);
    if (address >= FENN_DPRAM_WINDOW_Z80_0 && address < FENN_DPRAM_WINDOW_Z80_1 + FENN_DPRAM_BYTES) *value |= 0x100;
    return result;
  }
};

// Z80 1's window lies in the widened range, so a pass shows the test compares only the low byte of
// each read.
TEST_F(CardZ80Tests, DpramTestComparesOnlyTheLowByte) {
  OpenCard<cWideDpramCard>();
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "DPRAMTEST 1 1"), HasSubstr("Passed.\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{});
}

TEST_F(CardZ80Tests, BootTestClearsTheCodeFlagOnlyAfterItsWholeProgram) {
  OpenCard();
  // Fails the 10th WriteCardMemory call.
  api->InjectFault({FennOp::WriteCardMemory, -1, FennFaultMode::OnNthCall, 10});
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "Z80BOOTTEST 0 0"), HasSubstr("Error poking address 0x009D0009 on card 0\r\n"));
  // The failed download leaves CodeLoaded true. A full run afterwards passes and leaves it false.
  EXPECT_TRUE(card->CodeLoaded());
  EXPECT_EQ(Failures(), std::vector<u32>{16});
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "Z80BOOTTEST 0 0"), HasSubstr("Passed."));
  EXPECT_FALSE(card->CodeLoaded());
}

// 0x5A is planted at 0x4000 of card 1, Z80 0, bank 0. After each test leaves CodeLoaded false,
// PEEKZ80 must still read 5a and add exactly one code download for card 1.
TEST_F(CardZ80Tests, PeekZ80DownloadsTheStandardCodeOnceAfterATestThatOverwroteIt) {
  OpenCard();
  api->SetZ80Byte(1, 0, 0, 0x4000, 0x5A);
  for (const char* test : {"DPRAMTEST 1 0", "56KTOZ80CMDTEST 1 0"}) {
    SCOPED_TRACE(test);
    const u32 before = api->CodeDownloads(1);
    RunIn("REVERBCARDTESTS", test);
    EXPECT_FALSE(card->CodeLoaded());
    EXPECT_THAT(RunIn("REVERBCARDTOOLS", "PEEKZ80 1 0 0 4000 1"), HasSubstr("4000:  5a\n"));
    EXPECT_EQ(api->CodeDownloads(1), before + 1);
  }
}

// The card is never opened. Z80SRAMTEST reports through the card's print callback, while DPRAMTEST
// reports through the console.
TEST_F(CardZ80Tests, TestsOnACardThatIsNotOpenLeaveTheirIds) {
  card = std::make_unique<cReverbCard>(&RecordCardPrint, 3);
  commands = std::make_unique<cReverbCardCommands>(*console, engine->Root(), card.get());
  const std::string text = RunIn("REVERBCARDTESTS", "Z80SRAMTEST 0 0");
  EXPECT_THAT(text, Not(HasSubstr("Passed.")));
  EXPECT_EQ(CardPrints(), "Reverb card is NOT open\r\n");
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "DPRAMTEST 0 0"), HasSubstr("Error - card is not open\r\n"));
  // The newest id comes first, so DPRAMTEST's 7 comes before Z80SRAMTEST's 18.
  EXPECT_EQ(Failures(), (std::vector<u32>{7, 18}));
}

}  // namespace
