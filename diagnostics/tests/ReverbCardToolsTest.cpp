// The peek, poke and reset tools of REVERBCARDTOOLS, typed on the console.
#include "diagnostics/tests/CardFixture.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Adds nothing to CardFixture, so each test starts from the fixture's simulated card and console.
class ReverbCardTools : public CardFixture {};

TEST_F(ReverbCardTools, PeekZ80PrintsEightBytesALineAndRepeatsItsLastRange) {
  OpenCard();
  // Fills 0x4000 to 0x4011 with 1 to 0x12, so each byte shows its offset plus one and a misplaced
  // line is easy to spot.
  for (u16 i = 0; i < 0x12; ++i) api->SetZ80Byte(0, 0, 0, static_cast<u16>(0x4000 + i), static_cast<u8>(i + 1));
  // The count 12 is hex, so 18 bytes print as two full lines of eight and a line of two; full
  // lines keep a trailing space, the last line does not.
  const std::string expected =
      "4000:  01 02 03 04 05 06 07 08 \n"
      "4008:  09 0a 0b 0c 0d 0e 0f 10 \n"
      "4010:  11 12\n";
  EXPECT_THAT(RunIn("REVERBCARDTOOLS", "PEEKZ80 0 0 0 4000 12"), HasSubstr(expected));
  // With only the three IDs, the tool reuses the address and count of the previous peek and prints
  // the same block.
  EXPECT_THAT(RunIn("REVERBCARDTOOLS", "PEEKZ80 0 0 0"), HasSubstr(expected));

  // Clearing the log lets the last check see only the calls made by the refused commands.
  api->ClearCalls();
  EXPECT_THAT(RunIn("REVERBCARDTOOLS", "PEEKZ80 3 0 0"), HasSubstr("Card ID must be 0, 1 or 2\r\n"));
  EXPECT_THAT(RunIn("REVERBCARDTOOLS", "PEEKZ80 0 2 0"), HasSubstr("Z80 ID must be 0 or 1\r\n"));
  // Both ranges are checked before any read, so a refused peek makes no ReadZ80Memory call.
  EXPECT_TRUE(CallsOf(FennOp::ReadZ80Memory).empty());
}

TEST_F(ReverbCardTools, PeekZ80DownloadsTheStandardCodeAfterATestProgram) {
  OpenCard();
  probe->m_ProgramBase = FENN_DPRAM_WINDOW_Z80_0;
  ASSERT_EQ(probe->SendCodeToZ80(DIAG_WRITE_PROGRAM.data(), DIAG_WRITE_PROGRAM.size()), ERRVAL_OK);
  api->SetZ80Byte(0, 0, 0, 0x4800, 0x77);
  EXPECT_THAT(RunIn("REVERBCARDTOOLS", "PEEKZ80 0 0 0 4800 1"), HasSubstr("4800:  77\n"));
  // After a test program has been sent, the peek downloaded the standard code once before reading.
  EXPECT_EQ(api->CodeDownloads(0), 1u);
}

TEST_F(ReverbCardTools, PokeZ80WritesOneByteOrPrintsOnlyItsError) {
  OpenCard();
  // The value 1A5 does not fit a byte; only its low byte A5 is stored, as the next check shows.
  EXPECT_THAT(RunIn("REVERBCARDTOOLS", "POKEZ80 1 1 2 4321 1A5"), HasSubstr("Z80 poked.\r\n"));
  EXPECT_EQ(api->Z80Byte(1, 1, 2, 0x4321), 0xA5);
  // The fault fails the next WriteZ80Memory call; the poke then prints its own error line without
  // the error value's display text.
  api->InjectFault({FennOp::WriteZ80Memory, -1, FennFaultMode::OnNthCall, 1});
  const std::string text = RunIn("REVERBCARDTOOLS", "POKEZ80 1 1 2 4321 5");
  EXPECT_THAT(text, HasSubstr("PokeZ80 Command: Error poking Z80 on card\r\n"));
  EXPECT_THAT(text, Not(HasSubstr(ErrvalDisplayText(ERRVAL_FENNOC_COMMAND_TIMEOUT))));
}

TEST_F(ReverbCardTools, Peek56kAndPoke56k) {
  OpenCard();
  // Three words at 0x20 to 0x22 in memory space 1 of card 0; the peek prints each address in eight
  // hex digits and each word in six.
  for (u32 i = 0; i < 3; ++i) api->SetCardWord(0, 1, 0x20 + i, 0xABC000 + i);
  EXPECT_THAT(RunIn("REVERBCARDTOOLS", "PEEK56K 0 1 20 3"),
              HasSubstr("00000020:  ABC000\n00000021:  ABC001\n00000022:  ABC002\n"));
  EXPECT_THAT(RunIn("REVERBCARDTOOLS", "PEEK56K 0 3 0"), HasSubstr("Memory space must be 0, 1 or 2\r\n"));
  // A poke with space 3 prints its error line followed by the ERRVAL_UNDEFINED display text, where
  // the peek prints a range message.
  EXPECT_THAT(RunIn("REVERBCARDTOOLS", "POKE56K 0 3 0 0"),
              HasSubstr("Error Poking 56k\r\n" + ErrvalDisplayText(ERRVAL_UNDEFINED) + "\r\n"));
  // The whole address counts: 9D0100 is the DPRAM, not card address 0.
  EXPECT_THAT(RunIn("REVERBCARDTOOLS", "POKE56K 0 0 9D0100 AB"), HasSubstr("56k Poked\r\n"));
  // The byte AB reads back padded to six digits at the full eight-digit address.
  EXPECT_THAT(RunIn("REVERBCARDTOOLS", "PEEK56K 0 0 9D0100"), HasSubstr("009D0100:  0000AB\n"));
}

TEST_F(ReverbCardTools, ResetToolsHoldAndReleaseOnTheNamedCard) {
  OpenCard();
  // The arguments are card then Z80, and only those chips are held: Z80 0 on the same card stays
  // out of reset.
  EXPECT_THAT(RunIn("REVERBCARDTOOLS", "RESETDORAZADOV 2 1"), HasSubstr("Dorazadovs with Z80 1 on card 2 reset\r\n"));
  EXPECT_TRUE(api->ChipsInReset(2, 1));
  EXPECT_FALSE(api->ChipsInReset(2, 0));
  const std::string released = RunIn("REVERBCARDTOOLS", "UNRESETDORAZADOV 2 1");
  EXPECT_FALSE(api->ChipsInReset(2, 1));
  // The release prints nothing containing reset, unlike UNRESETZ80 below.
  EXPECT_THAT(released, Not(HasSubstr("reset")));
  EXPECT_THAT(RunIn("REVERBCARDTOOLS", "RESETZ80 1 0"), HasSubstr("Z80 0 on card 1 reset\r\n"));
  EXPECT_TRUE(api->Z80InReset(1, 0));
  EXPECT_THAT(RunIn("REVERBCARDTOOLS", "UNRESETZ80 1 0"), HasSubstr("Z80 0 on card 1 UN-reset\r\n"));
  EXPECT_FALSE(api->Z80InReset(1, 0));
  // Unlike POKEZ80, a failing RESETZ80 prints the timeout's display text after its error line.
  api->InjectFault({FennOp::HoldZ80Reset, -1, FennFaultMode::OnNthCall, 1});
  EXPECT_THAT(RunIn("REVERBCARDTOOLS", "RESETZ80 1 0"),
              HasSubstr("ResetZ80 Command: Error\r\n" + ErrvalDisplayText(ERRVAL_FENNOC_COMMAND_TIMEOUT)));
}

TEST_F(ReverbCardTools, ToolsStopAfterTheNotOpenLine) {
  // A card that is built but never opened, its prints captured by RecordCardPrint, with the
  // commands built around it.
  card = std::make_unique<cReverbCard>(&RecordCardPrint, 3);
  commands = std::make_unique<cReverbCardCommands>(*console, engine->Root(), card.get());
  for (const char* line : {"PEEKZ80 0 0 0", "POKEZ80 0 0 0 0 0", "PEEK56K 0 0 0", "POKE56K 0 0 0 0", "RESETZ80 0 0"}) {
    SCOPED_TRACE(line);
    CardPrints().clear();
    const std::string text = RunIn("REVERBCARDTOOLS", line);
    // Each tool stops at the open check: the card prints only its not-open line and no range
    // message follows, so that check comes before argument validation.
    EXPECT_EQ(CardPrints(), "Reverb card is NOT open\r\n");
    EXPECT_THAT(text, Not(HasSubstr("must be")));
  }
}

TEST_F(ReverbCardTools, TheToolsTableHoldsItsRowsInOrder) {
  OpenCard();
  const char* keywords[] = {"PEEKZ80", "POKEZ80", "PEEK56K", "POKE56K", "RESETZ80", "UNRESETZ80", "RESETDORAZADOV",
                            "UNRESETDORAZADOV"};
  // Minimum argument counts; PEEKZ80 needs three, which is why the short form with only the IDs is
  // accepted.
  const s32 minimums[] = {3, 5, 3, 4, 2, 2, 2, 2};
  const auto& rows = engine->Root().ReverbCardToolsTable().Children();
  ASSERT_GE(rows.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(rows[i]->Keyword(), keywords[i]);
    EXPECT_EQ(rows[i]->Count(), minimums[i]);
    // Every row must carry short help text.
    EXPECT_FALSE(rows[i]->m_GetShortHelp().empty()) << keywords[i];
  }
}

}  // namespace
