// SERIALAUDIOTEST and SERIALAUDIOTOOL on the simulated card's serial wiring.
#include "diagnostics/tests/CardFixture.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Adds helpers that read the console's failures and count the receive reads the serial audio test
// makes.
class SerialAudio : public CardFixture {
 protected:
  // Pops ids until PopFailure returns 0, newest first, so the stack is left empty and the next
  // call sees only later failures.
  std::vector<u32> Failures() {
    std::vector<u32> ids;
    for (u32 id = console->Failures().PopFailure(); id != 0; id = console->Failures().PopFailure()) ids.push_back(id);
    return ids;
  }
  // The receivers' final reads: a mixer block's receive word, a chip's ADF read.
  struct Checks {
    // Reads of the block 2 receive word, plus Z80 reads whose fourth argument is 3.
    size_t card = 0;
    // Reads of the block 0 receive word behind the AES board.
    size_t aes = 0;
  };
  Checks CountChecks() const {
    Checks checks;
    for (const FennCall& call : api->Calls()) {
      // Only card memory reads with a first argument of 0 count.
      if (call.op == FennOp::ReadCardMemory && call.args[0] == 0) {
        if (call.args[1] == 0x838302) ++checks.card;  // block 2
        if (call.args[1] == 0x83C302) ++checks.aes;   // block 0, behind the AES board
      }
      if (call.op == FennOp::ReadZ80Memory && call.args[3] == 3) ++checks.card;
    }
    return checks;
  }
};

TEST_F(SerialAudio, EveryRoutePassesOnAHealthyCard) {
  OpenCard();
  // The log is cleared after opening so the counts cover the test run alone.
  api->ClearCalls();
  const std::string text = RunIn("REVERBCARDTESTS", "SERIALAUDIOTEST 0");
  EXPECT_THAT(text, HasSubstr("Testing Dorazadov 4 to Dorazadov 3:\r\n"));
  EXPECT_THAT(text, HasSubstr("Testing CMix 2 port 11 to CMix 1 port 1 through the AES card:\r\n"));
  EXPECT_THAT(text, HasSubstr("Passed.\r\n"));
  EXPECT_THAT(text, Not(HasSubstr("Failed")));
  EXPECT_EQ(Failures(), std::vector<u32>{});
  const Checks checks = CountChecks();
  // A healthy run makes 96 card checks and 47 AES checks; the rows below compare against these.
  EXPECT_EQ(checks.card, 96u);
  EXPECT_EQ(checks.aes, 47u);
}

TEST_F(SerialAudio, AnOldOrMissingAesBoardSkipsItsRoutes) {
  struct Row {
    u8 slotId;
    const char* line;
  };
  // Slot id 0x32 gives the old-ROM warning and an empty slot gives the missing-board error; both
  // skip the AES routes.
  for (const Row row : {Row{0x32, "Attention!! System contains AES card with old ROM version.\r\n"},
                        Row{FENN_EMPTY_SLOT_ID, "Error: no IO AES board found\r\n"}}) {
    SCOPED_TRACE(row.line);
    OpenCard();
    // Slot 1's id is what decides the AES routes here.
    api->SetSlotId(1, row.slotId);
    api->ClearCalls();
    const std::string text = RunIn("REVERBCARDTESTS", "SERIALAUDIOTEST 2");
    EXPECT_THAT(text, HasSubstr(row.line));
    EXPECT_THAT(text, HasSubstr("Passed.\r\n"));
    EXPECT_THAT(text, Not(HasSubstr("through the AES card")));
    // The card routes still run in full, with the same 96 checks as a healthy card.
    EXPECT_EQ(CountChecks().card, 96u);
    EXPECT_EQ(Failures(), std::vector<u32>{});
  }
}

TEST_F(SerialAudio, EachBrokenLinkFailsAtItsRouteAndChannel) {
  struct Row {
    const char* fault;
    const char* heading;
    const char* sent;
    const char* received;
  };
  // Each fault names the link by card, device and port, matching the device and port of its Sent
  // line. Both zero and none leave 000000 in the receiver, and stuck 0x000002 1 forces that bit
  // on, so 555555 arrives as 555557; AES routes send 2AAAAA.
  const Row rows[] = {
      {"link 0:2:1 zero", "Testing CMix 3 to Dorazadov 2:\r\n", "Sent - 555555 on device 2 port 1 chan 0\r\n",
       "Received - 000000 on device 4 port 0 chan 0\r\n"},
      // The earlier routes into block 2 left the word in its receive location.
      {"link 0:4:0 none", "Testing Dorazadov 2 to CMix 3:\r\n", "Sent - 555555 on device 4 port 0 chan 0\r\n",
       "Received - 000000 on device 2 port 5 chan 0\r\n"},
      {"link 0:3:1 stuck 0x000002 1", "Testing Dorazadov 1 to Dorazadov 2:\r\n",
       "Sent - 555555 on device 3 port 1 chan 0\r\n", "Received - 555557 on device 4 port 1 chan 0\r\n"},
      {"link 0:6:1 none", "Testing Dorazadov 4 to Dorazadov 3:\r\n", "Sent - 555555 on device 6 port 1 chan 0\r\n",
       "Received - 000000 on device 5 port 1 chan 0\r\n"},
      {"link 0:1:9 zero", "Testing CMix 2 port 9 to CMix 1 port 3 through the AES card:\r\n",
       "Sent - 2AAAAA on device 1 port 9 chan 0\r\n", "Received - 000000 on device 0 port 3 chan 0\r\n"},
      {"link 0:1:2 none", "Testing CMix 2 port 2 to CMix 1 port 10 through the AES card:\r\n",
       "Sent - 2AAAAA on device 1 port 2 chan 0\r\n", "Received - 000000 on device 0 port 10 chan 0\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fault);
    OpenCard();
    ASSERT_TRUE(api->Describe(row.fault));
    const std::string text = RunIn("REVERBCARDTESTS", "SERIALAUDIOTEST 0");
    const std::size_t heading = text.find(row.heading);
    ASSERT_NE(heading, std::string::npos) << text;
    // The failure block must follow its own heading, so a failure reported under an earlier route
    // would not match.
    EXPECT_NE(text.find(std::string("Failed!\r\n") + row.sent + row.received, heading), std::string::npos) << text;
    EXPECT_THAT(text, Not(HasSubstr("Passed.")));
    // A failed run leaves the single id 12.
    EXPECT_EQ(Failures(), std::vector<u32>{12});
  }
}

TEST_F(SerialAudio, ADeadClockFailsTheFirstRoute) {
  OpenCard();
  // The dead clock fails the very first route of the run on card 1.
  ASSERT_TRUE(api->Describe("deadclock 1"));
  const std::string text = RunIn("REVERBCARDTESTS", "SERIALAUDIOTEST 1");
  EXPECT_THAT(text, HasSubstr("Testing CMix 3 to Dorazadov 1:\r\nFailed!\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{12});
}

TEST_F(SerialAudio, ACardThatCannotBeTestedLeavesTheId) {
  OpenCard();
  // A card ID out of range still leaves id 12, as does a closed card below, so a run that could
  // not test is recorded as failed.
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "SERIALAUDIOTEST 3"), HasSubstr("Card ID must be 0, 1 or 2\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{12});
  card->Close();
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "SERIALAUDIOTEST 0"), HasSubstr("Error - card is not open\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{12});
}

TEST_F(SerialAudio, AFailureInTheSecondPassLeavesOneId) {
  OpenCard();
  api->ClearCalls();
  RunIn("REVERBCARDTESTS", "SERIALAUDIOTEST 0");
  // One healthy run gives the number of card reads per pass.
  const u32 readsPerPass = static_cast<u32>(CallsOf(FennOp::ReadCardMemory).size());
  // The fault counts from here, so read readsPerPass + 10 falls ten reads into the second pass of
  // the three-pass run that follows.
  api->InjectFault({FennOp::ReadCardMemory, -1, FennFaultMode::OnNthCall, readsPerPass + 10});
  const std::string text = RunIn("REVERBCARDTESTS", "SERIALAUDIOTEST 0 3");
  EXPECT_THAT(text, Not(HasSubstr("Passed.")));
  // A failure in any pass leaves one id, not one per pass.
  EXPECT_EQ(Failures(), std::vector<u32>{12});
  // A later clean run leaves nothing, so the earlier failure is not carried over.
  EXPECT_THAT(RunIn("REVERBCARDTESTS", "SERIALAUDIOTEST 0 0"), HasSubstr("Passed.\r\n"));
  EXPECT_EQ(Failures(), std::vector<u32>{});
}

TEST_F(SerialAudio, TheToolRefusesBadRoutesAndSendsOncePerPass) {
  OpenCard();
  struct Row {
    const char* line;
    const char* refusal;
  };
  // Each row breaks one rule; device 2 accepts ports up to 11 and device 3 only 0 and 1, so port 2
  // on device 3 gives the less-than-2 message.
  const Row rows[] = {
      {"SERIALAUDIOTOOL 0 2 3 2 3 0 555555", "When sending and receiving to the same device, different ports must be used.\r\n"},
      {"SERIALAUDIOTOOL 0 7 0 2 3 0 555555", "DeviceID must be less than 7\r\n"},
      {"SERIALAUDIOTOOL 0 2 0 3 0 8 555555", "ChanID must be less than 8\r\n"},
      {"SERIALAUDIOTOOL 0 2 12 3 0 0 555555", "PortID must be less than 12\r\n"},
      {"SERIALAUDIOTOOL 0 3 2 2 4 0 555555", "PortID must be less than 2\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    api->ClearCalls();
    EXPECT_THAT(RunIn("REVERBCARDTOOLS", row.line), HasSubstr(row.refusal));
    // Refusals come before any card call.
    EXPECT_TRUE(api->Calls().empty());
  }
  api->ClearCalls();
  // The trailing 2 asks for two passes.
  EXPECT_THAT(RunIn("REVERBCARDTOOLS", "SERIALAUDIOTOOL 0 2 0 3 0 0 123456 2"), HasSubstr("Serial Audio Tool: "));
  size_t sends = 0;
  // Counts CMIX writes of 0x123456 at 0x301; one per pass gives two.
  for (const FennCall& call : CallsOf(FennOp::WriteCMIXMemory)) sends += call.args[1] == 0x301 && call.args[2] == 0x123456;
  EXPECT_EQ(sends, 2u);
}

TEST_F(SerialAudio, TheToolReloadsTheStandardCodeAfterATestProgram) {
  OpenCard();
  // The boot test leaves the standard code unloaded, which the next check confirms.
  RunIn("REVERBCARDTESTS", "Z80BOOTTEST 0 0");
  ASSERT_FALSE(card->CodeLoaded());
  const u32 downloads = api->CodeDownloads(0);
  RunIn("REVERBCARDTOOLS", "SERIALAUDIOTOOL 0 3 0 2 4 0 123456");
  // The tool downloaded the standard code once before sending, and the sent word reached the ADF
  // at 0x4E.
  EXPECT_EQ(api->CodeDownloads(0), downloads + 1);
  EXPECT_EQ(api->AdfWord(0, 0, 0x4E), 0x123456u);
}

}  // namespace
