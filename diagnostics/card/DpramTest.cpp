/*
 * Tests a Z80's DPRAM window from the console side. With the Z80 held in reset, each of four byte
 * patterns is written over the tested length and read back, and then each address's low byte is.
 * WriteAndCompare does one full write and then one full read-back for a value function, so a write
 * that disturbs another address shows up on read-back. The first error ends the pass without
 * success.
 */
#include "diagnostics/card/DpramTest.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/card/cDiagTool.h"
#include "diagnostics/engine/DiagFormat.h"

namespace {

constexpr u32 kFailureId = 7;
// All ones, alternating bits both ways, then all zeros, written in this order.
constexpr u8 kPatterns[] = {0xFF, 0xAA, 0x55, 0x00};

// The bytes below the mailbox: of a 1 KB DPRAM on the first board revision, else of 2 KB.
u32 TestedLength(s32 boardRev) { return boardRev == 0 ? 1021 : 2045; }

// Both functions fit WriteAndCompare's value signature: Pattern ignores the address, and
// AddressAsData ignores the pattern.
u8 Pattern(u32, u8 pattern) { return pattern; }
// Keeps the low 8 bits, so an address ending in 0x3FF gives 0xFF.
u8 AddressAsData(u32 address, u8) { return static_cast<u8>(address); }

}  // namespace

cDpramTest::cDpramTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDiagCommand(console, commandLine, "DPRAMTEST", "DpramTest CardId Z80Id [NumRepeats]",
                   "ReverbCard\\DpramTest.htm", DIAG_FUNCTION, 2) {
  m_CardObject = card;
}

s32 cDpramTest::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  const u16 z80 = static_cast<u16>(DiagDecimal(Token(2)));
  m_QuietOutput("DPRAM Test: ");
  RunDiagTestPasses(
      *this, DiagRepeatCount(*m_CommandLine, 2), [&](u32) { RunPass(card, z80); }, false);
  return 0;
}

bool cDpramTest::WriteAndCompare(u16 card, u32 window, u32 length, u8 (*value)(u32, u8), u8 pattern,
                                 const char* writeError) {
  cReverbCard& board = *m_CardObject;
  // Covers window up to window + length - 1. On revision 0 that is 1021 bytes, so window + 1022,
  // the mailbox byte of the command test, is never written.
  for (u32 address = window; address < window + length; ++address) {
    if (const ERRVAL error = board.WriteCardMemory(card, 0, address, value(address, pattern))) {
      m_QuietOutput(DiagFormat(writeError, address, card));
      m_OutputErrval(error);
      return false;
    }
  }
  // The stored Z80 program is overwritten: the next tool downloads the standard code again.
  board.ClearCodeLoaded();
  for (u32 address = window; address < window + length; ++address) {
    u32 read = 0;
    if (const ERRVAL error = board.ReadCardMemory(card, 0, address, &read)) {
      m_QuietOutput(DiagFormat("Error peeking address 0x%08X on card %d\r", address, card));
      m_OutputErrval(error);
      return false;
    }
    // The expected byte is recomputed with the same function, so the read-back compares against
    // exactly what was written.
    const u8 wrote = value(address, pattern);
    // Only the low byte of the read word is compared.
    if (static_cast<u8>(read) != wrote) {
      m_QuietOutput(DiagFormat("Error: wrote %02X, read %02X back at address 0x%08X on card %d\r", wrote,
                               static_cast<u8>(read), address, card));
      return false;
    }
  }
  return true;
}

ERRVAL cDpramTest::RunPass(u16 card, u16 z80) {
  cCardTestPass pass(*this, kFailureId);
  if (!CardTestReady(*this, m_CardObject, card, z80, "Error - card is not open\r")) return ERRVAL_UNDEFINED;
  if (const ERRVAL error = m_CardObject->HoldZ80Reset(card, z80)) {
    m_QuietOutput("Error resetting the Z80\r");
    m_OutputErrval(error);
    return ERRVAL_UNDEFINED;
  }
  const u32 window = DiagZ80Window(z80);
  const u32 length = TestedLength(m_Console.Settings().boardRev);
  for (u8 pattern : kPatterns) {
    if (!WriteAndCompare(card, window, length, &Pattern, pattern, "Error poking address 0x%08X on card %d\r")) {
      return ERRVAL_UNDEFINED;
    }
  }
  // AddressAsData ignores its pattern argument, so the 0 has no effect.
  if (!WriteAndCompare(card, window, length, &AddressAsData, 0,
                       "Error poking address 0x%08X with address as data on card %d\r")) {
    return ERRVAL_UNDEFINED;
  }
  return pass.Passed();
}
