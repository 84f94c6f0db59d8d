/*
 * Runs the memory-test program over one Dorazadov chip's WCS region. After the card, Z80 and
 * Dorazadov checks, the pass holds the Z80 in reset and sends DIAG_MEMORY_TEST_PROGRAM into the
 * Z80's window. It then writes the start address and DORAZADOV_WCS_BYTES as the program's
 * parameters, and leaves the run and its verdict to RunMemoryTestProgram with kWcsRun.
 */
#include "diagnostics/card/DorazadovWcsTest.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/card/cDorazadovTool.h"

namespace {

constexpr u32 kFailureId = 11;

// MEMTEST_STATUS and the count 20000 go together with the texts that RunMemoryTestProgram prints;
// two of the text entries are left null.
const MEMORY_TEST_RUN kWcsRun = {
    MEMTEST_STATUS,
    20000,
    "\r\nError un-resetting the Z80 in m_RunTest\r",
    nullptr,
    nullptr,
    "\r\nWCS test failed!!!!!\r",
    "\r\nError at address 0x%04X on card %d\r",
    "\r\nExpected %02x,  got %02x\r",
};

}  // namespace

cDorazadovWCSTest::cDorazadovWCSTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDiagTool(console, commandLine, "DORAZADOVWCSTEST", "DorazadovWCSTest CardId Z80Id DorazadovId [NumRepeats]",
                "ReverbCard\\DorazadovWCSTest.htm", DIAG_FUNCTION, 3) {
  m_CardObject = card;
}

s32 cDorazadovWCSTest::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  const u16 z80 = static_cast<u16>(DiagDecimal(Token(2)));
  const u16 dorazadov = static_cast<u16>(DiagDecimal(Token(3)));
  m_QuietOutput("Dorazadov WCS Test: ");
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 3), [&](u32) { RunPass(card, z80, dorazadov); });
  return 0;
}

ERRVAL cDorazadovWCSTest::RunPass(u16 card, u16 z80, u16 dorazadov) {
  cCardTestPass pass(*this, kFailureId);
  if (!CardTestReady(*this, m_CardObject, card, z80, "Error - card is not open\r")) return ERRVAL_UNDEFINED;
  // Only Dorazadov 0 and 1 are accepted, and this is checked after the card and Z80 checks.
  if (dorazadov > 1) {
    m_QuietOutput("Dorazadov ID must be 0 or 1\r");
    return ERRVAL_UNDEFINED;
  }
  m_CardIndex = card;
  m_Z80Index = z80;
  if (Card().HoldZ80Reset(card, z80) != ERRVAL_OK) {
    m_QuietOutput("Error resetting the Z80\r");
    return ERRVAL_UNDEFINED;
  }
  m_ProgramBase = DiagZ80Window(z80);
  // The chip's window plus the WCS offset is cast to u16 when it is written, so only its low 16
  // bits reach the program.
  const u32 start = DorazadovWindow(dorazadov) + DORAZADOV_WCS;
  // Reset is asserted a second time, now reporting through Fail, before the program is sent.
  if (const ERRVAL error = Card().HoldZ80Reset(card, z80)) return Fail("\r\nError resetting the Z80To\r", error);
  SendCodeToZ80(DIAG_MEMORY_TEST_PROGRAM.data(), DIAG_MEMORY_TEST_PROGRAM.size());
  if (WriteMemoryTestParameters(0, static_cast<u16>(start), DORAZADOV_WCS_BYTES) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  if (RunMemoryTestProgram(kWcsRun) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  return pass.Passed();
}
