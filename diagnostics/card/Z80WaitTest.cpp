/*
 * Runs the Z80 wait test on one card: the command handler reads the card, Z80 and Dorazadov IDs
 * and runs one pass per repeat. Each pass checks the card and the Dorazadov ID, stores the card,
 * the Z80 and both windows in the shared tool state, and starts the IO clock board and the mixer
 * clocks. It then loads the wait program into the Z80's window while the Z80 is held in reset and
 * writes the program's parameters. Last, it lets RunMemoryTestProgram release the Z80 and poll its
 * status byte.
 */
#include "diagnostics/card/Z80WaitTest.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/engine/DiagFormat.h"

namespace {

constexpr u32 kFailureId = 20;
constexpr u32 kClockControl = 1;  // the clock board's control register
constexpr u8 kClockRun = 2;
// The number of chip writes given to the program: its high byte goes to 0xC5 and the whole value
// to 0xC4.
constexpr u32 kChipWrites = 1000;

// With no time-out line, a time-out reports the running status and the result word instead. With
// no address format, a failure gives no address or byte details. The poll gives up after 10000
// status reads.
const MEMORY_TEST_RUN kWaitRun = {
    DIAG_WAIT_STATUS_OFFSET,
    10000,
    "\r\nError un-resetting the Z80 in m_RunTest\r",
    nullptr,
    "Test finished\r",
    "\r\nZ80 Wait test failed!!!!!\r",
    nullptr,
    nullptr,
};

}  // namespace

cZ80WaitTest::cZ80WaitTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDorazadovTool(console, commandLine, card, "Z80WAITTEST", "Z80WaitTest CardId Z80Id DorazadovID [NumRepeats]",
                     "ReverbCard\\Z80WaitTest.htm", 3) {}

s32 cZ80WaitTest::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  const u16 z80 = static_cast<u16>(DiagDecimal(Token(2)));
  const u16 dorazadov = static_cast<u16>(DiagDecimal(Token(3)));
  m_QuietOutput(DiagFormat("\n\rZ80Wait Test: Card %1d, Z80 %1d, Dorazadov %1d", card, z80, dorazadov));
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 3), [&](u32) { RunPass(card, z80, dorazadov); });
  return 0;
}

ERRVAL cZ80WaitTest::StartClocks(u16 card) {
  if (const ERRVAL error = Card().SetIOMaster(card)) return Fail("Error setting the IO Master\r", error);
  const u16 clock = Card().GetIOCardAddress(card, IO_BOARD_CLOCK);
  if (clock == DIAG_NO_IO_CARD) {
    m_QuietOutput("Error: no IO Clock board found\r");
    return ERRVAL_UNDEFINED;
  }
  // Writes kClockRun to the board's control register, one above the board's backplane address.
  if (const ERRVAL error = Card().WriteIOBackplane(card, clock + kClockControl, kClockRun)) {
    return Fail("Error writing to the IO Clock board Crtl reg\r", error);
  }
  if (SetupCMixClocks() != ERRVAL_OK) {
    m_QuietOutput("Error setting up CMIX clocks\r");
    return ERRVAL_UNDEFINED;
  }
  return ERRVAL_OK;
}

ERRVAL cZ80WaitTest::RunPass(u16 card, u16 z80, u16 dorazadov) {
  cCardTestPass pass(*this, kFailureId);
  if (!CardTestReady(*this, m_CardObject, card, z80, "Card not open\n\r")) return ERRVAL_UNDEFINED;
  // The Dorazadov ID selects the chip of the Z80 under test, as the WCS test's does.
  if (dorazadov > 1) {
    m_QuietOutput("Dorazadov ID must be 0 or 1\r");
    return ERRVAL_UNDEFINED;
  }
  m_CardIndex = card;
  m_Z80Index = z80;
  m_ChipWindow = DorazadovWindow(dorazadov);
  m_ProgramBase = DiagZ80Window(z80);
  if (StartClocks(card) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  if (const ERRVAL error = Card().HoldZ80Reset(card, z80)) {
    return Fail("\r\nError resetting the Z80 in SendWRITECodeTo\r", error);
  }
  SendCodeToZ80(DIAG_WAIT_PROGRAM.data(), DIAG_WAIT_PROGRAM.size());
  // Pairs of window offset and value, written to space 1 in this order. 0xC0 and 0xC1 get the same
  // status and result seeds as the memory-test parameters. Each 16-bit value goes high byte first,
  // e.g. 1000 >> 8 = 3 at 0xC5, then 1000 at 0xC4.
  const u32 parameters[][2] = {{0xC0, 0xFFFFFFE7}, {0xC1, 0x15},       {0xC3, m_ChipWindow >> 8},
                               {0xC2, m_ChipWindow}, {0xC5, kChipWrites >> 8}, {0xC4, kChipWrites}};
  if (WriteParameters(parameters, 6) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  if (RunMemoryTestProgram(kWaitRun) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  return pass.Passed(false);
}
