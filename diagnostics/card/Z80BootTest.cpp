/*
 * Runs Z80BOOTTEST: the handler reads card and Z80 and repeats RunPass. Each pass holds the Z80 in
 * reset and writes DIAG_BOOT_PROGRAM byte by byte into its DPRAM window. It then marks the card's
 * standard code as gone, resets and releases the Z80, and waits. The pass succeeds only if the
 * byte at window + DIAG_BOOT_RESULT_OFFSET reads back as 0xAA.
 */
#include "diagnostics/card/Z80BootTest.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/card/cDiagTool.h"
#include "diagnostics/engine/DiagFormat.h"

namespace {

// Failure id recorded for this test's pass.
constexpr u32 kFailureId = 16;
// Wait given to m_Delay between releasing the Z80 and reading its result.
constexpr u32 kRunDelay = 9000;
constexpr u8 kBooted = 0xAA;

}  // namespace

cZ80BootTest::cZ80BootTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDiagCommand(console, commandLine, "Z80BOOTTEST", "Z80BootTest CardId Z80Id [NumRepeats]",
                   "ReverbCard\\Z80BootTest.htm", DIAG_FUNCTION, 2) {
  m_CardObject = card;
}

s32 cZ80BootTest::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  const u16 z80 = static_cast<u16>(DiagDecimal(Token(2)));
  m_QuietOutput("Z80Boot Test: ");
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 2), [&](u32) { RunPass(card, z80); });
  return 0;
}

ERRVAL cZ80BootTest::RunPass(u16 card, u16 z80) {
  cCardTestPass pass(*this, kFailureId);
  if (!CardTestReady(*this, m_CardObject, card, z80, "Error - card is not open\r")) return ERRVAL_UNDEFINED;
  cReverbCard& board = *m_CardObject;
  // The Z80 stays held while its program is written into the window.
  if (board.HoldZ80Reset(card, z80) != ERRVAL_OK) {
    m_QuietOutput("Error resetting the Z80\r");
    return ERRVAL_UNDEFINED;
  }
  const u32 window = DiagZ80Window(z80);
  // One card-memory write per byte, at window + i, so a program of n bytes occupies window to
  // window + n - 1.
  for (u32 i = 0; i < DIAG_BOOT_PROGRAM.size(); ++i) {
    if (board.WriteCardMemory(card, 0, window + i, DIAG_BOOT_PROGRAM[i]) != ERRVAL_OK) {
      m_QuietOutput(DiagFormat("Error poking address 0x%08X on card %d\r", window + i, card));
      return ERRVAL_UNDEFINED;
    }
  }
  // The boot program has replaced the standard code, so PEEKZ80 and POKEZ80 download it again
  // before their next access.
  board.ClearCodeLoaded();
  // A second hold before the release, so the run starts from a reset with the whole program in
  // place.
  if (board.HoldZ80Reset(card, z80) != ERRVAL_OK) {
    m_QuietOutput("Error resetting the Z80 a second time\r");
    return ERRVAL_UNDEFINED;
  }
  if (board.ReleaseZ80Reset(card, z80) != ERRVAL_OK) {
    m_QuietOutput("Error un-resetting the Z80\r");
    return ERRVAL_UNDEFINED;
  }
  m_Delay(kRunDelay);
  const u32 result = window + DIAG_BOOT_RESULT_OFFSET;
  u32 value = 0;
  if (board.ReadCardMemory(card, 0, result, &value) != ERRVAL_OK) {
    m_QuietOutput(DiagFormat("Error peeking address 0x%08X on card %d\r", result, card));
    return ERRVAL_UNDEFINED;
  }
  // Only the low byte of the 32-bit read is compared with 0xAA.
  if (static_cast<u8>(value) != kBooted) {
    m_QuietOutput("Failed: Z80 did not report correct data back\r");
    return ERRVAL_UNDEFINED;
  }
  return pass.Passed();
}
