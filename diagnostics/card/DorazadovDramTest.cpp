/*
 * Runs one pass of the DRAM test for a chosen card, Z80 and Dorazadov. After the inherited start
 * check and setup, the pass writes the run state and waits a fixed time instead of polling. It
 * then expects the stopped state and compares m_ReadData with DRAM_TEST_PASSED.
 */
#include "diagnostics/card/DorazadovDramTest.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/engine/DiagFormat.h"

namespace {

constexpr u32 kFailureId = 9;
// Each phase waits 14 delays of 60000 units. Both phases plus one last delay of 20000 come to
// 1,700,000 units in all.
constexpr u32 kPhaseDelays = 14;
constexpr u32 kDelayUnits = 60000;
constexpr u32 kLastDelayUnits = 20000;

}  // namespace

cDorazadovDramTest::cDorazadovDramTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDorazadovDramTool(console, commandLine, card, "DORAZADOVDRAMTEST", "DorazadovDramTest CardID Z80ID DorazadovID",
                         "ReverbCard\\DorazadovDramTest.htm", 3) {}

s32 cDorazadovDramTest::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  const u16 z80 = static_cast<u16>(DiagDecimal(Token(2)));
  const u8 dorazadov = static_cast<u8>(DiagDecimal(Token(3)));
  m_QuietOutput("DorazadovDramTest: ");
  m_QuietOutput(DiagFormat("Card: %d, Z80: %d, Dorazadov: %d\r", card, z80, dorazadov));
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 3), [&](u32) { RunTestPass(card, z80, dorazadov); });
  return 0;
}

// Messages are pumped before each delay, so they keep being handled through the whole wait.
void cDorazadovDramTest::Wait(u32 delays, u32 units) {
  for (u32 i = 0; i < delays; ++i) {
    m_PumpMessages();
    m_Delay(units);
  }
}

ERRVAL cDorazadovDramTest::RunTestPass(u16 card, u16 z80, u8 dorazadov) {
  cCardTestPass pass(*this, kFailureId);
  // A failing start check or setup ends the pass before the run state is written.
  if (!CheckedPassStart(card, z80) || SetupDram(card, z80, dorazadov) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  if (PokeState(DRAM_STATE_RUN) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  m_Output("Filling DRAM\r");
  Wait(kPhaseDelays, kDelayUnits);
  m_Output("\nComputing DRAM Checksum\r");
  Wait(kPhaseDelays, kDelayUnits);
  Wait(1, kLastDelayUnits);
  if (PeekState() != ERRVAL_OK) return ERRVAL_UNDEFINED;
  // The program must have reached DRAM_STATE_STOPPED within the fixed wait; any other state fails
  // the pass.
  if (m_State != DRAM_STATE_STOPPED) {
    m_Output("\r\nZ80 not done, but dualport link not broken\r");
    return ERRVAL_UNDEFINED;
  }
  if (PeekTestResults() != ERRVAL_OK || PeekWriteData() != ERRVAL_OK || PeekReadData() != ERRVAL_OK) {
    return ERRVAL_UNDEFINED;
  }
  m_Output(DiagFormat("\r\nSUM0: %06X, SUM1: %06X\r", m_WriteData, m_ReadData));
  // Only m_ReadData decides the pass; m_WriteData is printed but not compared.
  if (m_ReadData != DRAM_TEST_PASSED) return ERRVAL_UNDEFINED;
  return pass.Passed();
}
