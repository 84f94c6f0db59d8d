/*
 * Runs the IOTOOLS board tests (clock, analog in, analog out and AES), each driven by one row of
 * DIAG_IO_BOARD_TESTS. The command handler reads the card number and repeats RunPass, which opens
 * and checks the card, makes it the I/O master and finds the board's slot. RunPass then walks one
 * bit at a time through the control register at slot + controlOffset and compares each read-back,
 * restoring the saved byte at the end. Fail turns a read or write error into the board's message
 * plus the error text.
 */
#include "diagnostics/card/IOBoardTest.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/card/cReverbCard.h"
#include "diagnostics/engine/DiagFormat.h"

// Fields are keyword, usage, help path, title, failure id, board type, control offset, first
// walked bit and board name; the clock board's register sits at slot + 2, the other three at slot
// + 1.
const IO_BOARD_TEST_ROW DIAG_IO_BOARD_TESTS[4] = {
    {"IOCLOCKBDTEST", "IOClockBdTest CardID", "IOBackPlane\\IOClockBdTest.htm", "IO Clock Bd Test: ", 4,
     IO_BOARD_CLOCK, 0x01, 0x02, "Clock"},
    {"IOAINBDTEST", "IOAInBdTest CardID", "IOBackPlane\\IOAInBdTest.htm", "IO Analog In Bd Test: ", 2,
     IO_BOARD_ANALOG_IN, 0x01, 0x01, "Analog In"},
    {"IOAOUTBDTEST", "IOAOutBdTest CardID", "IOBackPlane\\IOAOutBdTest.htm", "IO Analog Out Bd Test: ", 3,
     IO_BOARD_ANALOG_OUT, 0x01, 0x01, "Analog Out"},
    {"IOAESBDTEST", "IOAESBdTest CardID", "IOBackPlane\\IOAESBdTest.htm", "IO AES Bd Test: ", 1, IO_BOARD_AES, 0x20,
     0x01, "AES"},
};

cIOBoardTest::cIOBoardTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card,
                           const IO_BOARD_TEST_ROW& row)
    : cDiagTest(console, commandLine, row.keyword, row.usage, row.helpPath, DIAG_FUNCTION, 1), mRow(row) {
  m_CardObject = card;
}

s32 cIOBoardTest::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  m_QuietOutput(mRow.title);
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 1), [&](u32) { RunPass(card); });
  return 0;
}

ERRVAL cIOBoardTest::Fail(const char* format, ERRVAL error) {
  m_QuietOutput(DiagFormat(format, mRow.boardName));
  m_OutputErrval(error);
  return ERRVAL_UNDEFINED;
}

ERRVAL cIOBoardTest::RunPass(u16 card) {
  // The pass object records the row's failure id; only the final Passed() marks the pass as good.
  cCardTestPass pass(*this, mRow.failureId);
  if (!DiagCardOpen(m_CardObject)) {
    m_QuietOutput("Error - card is not open\r");
    return ERRVAL_UNDEFINED;
  }
  if (!CheckCardId(*this, card, true)) return ERRVAL_UNDEFINED;
  cReverbCard& board = *m_CardObject;
  if (const ERRVAL error = board.SetIOMaster(card)) {
    m_QuietOutput("Error setting the IO Master\r");
    m_OutputErrval(error);
    return ERRVAL_UNDEFINED;
  }
  // The slot is the board's base address on the backplane; every register address in this pass is
  // offset from it.
  const u16 slot = board.GetIOCardAddress(card, mRow.boardType);
  if (slot == DIAG_NO_IO_CARD) {
    m_QuietOutput(DiagFormat("Error: no IO %s board found\r", mRow.boardName));
    return ERRVAL_UNDEFINED;
  }
  constexpr const char* kReadError = "Error reading from the IO %s board Crtl reg\r";
  constexpr const char* kWriteError = "Error writing to the IO %s board Crtl reg\r";
  const u32 control = slot + mRow.controlOffset;
  // Holds the register's byte from before the walk so it can be written back afterwards.
  u8 kept = 0;
  if (const ERRVAL error = board.ReadIOBackplane(card, control, &kept)) return Fail(kReadError, error);
  // Bits below the first walked one are masked out of both sides.
  const u8 walked = static_cast<u8>(~(mRow.firstBit - 1));
  // bit is u32, so it can reach 0x100 and end the loop. For the AES row it takes 0x20, 0x40 and
  // 0x80; for the other rows all eight bits.
  for (u32 bit = mRow.firstBit; bit <= 0x80; bit <<= 1) {
    if (const ERRVAL error = board.WriteIOBackplane(card, control, bit & walked)) {
      return Fail(kWriteError, error);
    }
    u8 read = 0;
    if (const ERRVAL error = board.ReadIOBackplane(card, control, &read)) return Fail(kReadError, error);
    read &= walked;
    // The masked read must equal the single walked bit, so a stuck or shorted neighbouring bit
    // fails the pass.
    if (read != bit) {
      m_QuietOutput(DiagFormat("Failed: wrote 0x%02X, read back: 0x%02X", bit, read));
      return ERRVAL_UNDEFINED;
    }
  }
  // Writes the saved byte back once every bit has matched.
  if (const ERRVAL error = board.WriteIOBackplane(card, control, kept)) return Fail(kWriteError, error);
  return pass.Passed();
}
