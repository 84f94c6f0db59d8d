/*
 * CMIXHOSTPORTTEST runs passes that walk a single set bit through a mixer block's register 0x7B,
 * reading each write back. A pass stops at the first write or read error, or at the first
 * mismatch.
 */
#include "diagnostics/card/CMixHostPortTest.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/card/cReverbCard.h"
#include "diagnostics/engine/DiagFormat.h"

namespace {

// Failure id handed to each pass's cCardTestPass.
constexpr u32 kFailureId = 14;
constexpr u16 kHostRegister = 0x7B;

}  // namespace

cCMixHostPortTest::cCMixHostPortTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDiagCommand(console, commandLine, "CMIXHOSTPORTTEST", "CMixHostPortTest CardId CMixId [NumRepeats]",
                   "ReverbCard\\CMixHostPortTest.htm", DIAG_FUNCTION, 2) {
  m_CardObject = card;
}

s32 cCMixHostPortTest::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  const u16 block = static_cast<u16>(DiagDecimal(Token(2)));
  m_QuietOutput("CMix Host Port Test: ");
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 2), [&](u32) { RunPass(card, block); });
  return 0;
}

ERRVAL cCMixHostPortTest::RunPass(u16 card, u16 block) {
  cCardTestPass pass(*this, kFailureId);
  if (!DiagCardOpen(m_CardObject)) {
    m_QuietOutput("Error - card is not open\r");
    return ERRVAL_UNDEFINED;
  }
  if (!CheckCardId(*this, card, true)) return ERRVAL_UNDEFINED;
  if (block >= FENN_CMIX_BLOCKS) {
    m_QuietOutput("CMIX ID must be 0, 1 or 2\r");
    return ERRVAL_UNDEFINED;
  }
  // Eight writes, 0x01, 0x02, up to 0x80. Since bit is u32, it reaches 0x100 and ends the loop
  // instead of wrapping.
  for (u32 bit = 0x01; bit <= 0x80; bit <<= 1) {
    u8 read = 0;
    ERRVAL error = m_CardObject->WriteCMIXRegister(card, block, kHostRegister, bit);
    if (error == ERRVAL_OK) error = m_CardObject->ReadCMIXRegister(card, block, kHostRegister, &read);
    if (error != ERRVAL_OK) {
      m_QuietOutput("Error setting the CMix Host register\r");
      m_OutputErrval(error);
      return ERRVAL_UNDEFINED;
    }
    // Any early return leaves without calling pass.Passed(); only a clean walk of all eight bits
    // reaches it.
    if (read != bit) {
      m_QuietOutput(DiagFormat("Error: wrote %02X, read back %02X\r", bit, read));
      return ERRVAL_UNDEFINED;
    }
  }
  return pass.Passed();
}
