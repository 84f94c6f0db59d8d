/*
 * Runs Z80SRAMTEST: the handler reads card and Z80 and repeats RunPass, printing the repeats left
 * before each later pass. RunPass sets the window base and a 16384-byte count, writes three setup
 * bytes, then calls TestBanks for the low start address and again for the high one. TestBanks
 * selects each bank from 0 to DIAG_Z80_HIGHEST_BANK and runs the SRAM test on it, stopping at the
 * first failure.
 */
#include "diagnostics/card/Z80SramTest.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/engine/DiagFormat.h"

namespace {

constexpr u32 kFailureId = 18;
// With 16384-byte banks, the low range is 0x4000-0x7FFF and the high range 0xC000-0xFFFF.
constexpr u32 kLowBanks = 0x4000;
constexpr u32 kHighBanks = 0xC000;
constexpr u16 kBankBytes = 16384;

}  // namespace

cZ80SramTest::cZ80SramTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDiagTool(console, commandLine, "Z80SRAMTEST", "Z80SramTest CardID Z80ID", "ReverbCard\\Z80SramTest.htm",
                DIAG_FUNCTION, 2) {
  m_CardObject = card;
}

s32 cZ80SramTest::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  const u16 z80 = static_cast<u16>(DiagDecimal(Token(2)));
  m_QuietOutput(DiagFormat("Z80 SRAM Test, Card: %d, Z80: %d\r", card, z80));
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 2), [&](u32 left) {
    // left is the number of repeats still to run; it is not printed on the last pass, when it is
    // 0.
    if (left > 0) m_QuietOutput(DiagFormat("Card: %d, Z80: %d, Repeats to go: %u\r", card, z80, left));
    RunPass(card, z80);
  });
  return 0;
}

ERRVAL cZ80SramTest::RunPass(u16 card, u16 z80) {
  cCardTestPass pass(*this, kFailureId);
  // A null message means no text of this test's own is printed for a card that is not open.
  if (!CardTestReady(*this, m_CardObject, card, z80, nullptr)) return ERRVAL_UNDEFINED;
  m_CardIndex = card;
  m_Z80Index = z80;
  m_ProgramBase = DiagZ80Window(z80);
  m_ByteCount = kBankBytes;
  const u8 enable = 0x40;
  const u8 zero = 0x00;
  // These three writes go in once per pass, before both bank ranges, at addresses relative to
  // m_ProgramBase.
  SetDataAtAddress(0x3B14, 1, &enable);
  SetDataAtAddress(0x3B74, 1, &zero);
  SetDataAtAddress(0x3B75, 1, &zero);
  m_StartAddress = kLowBanks;
  m_QuietOutput(" Testing the low banks...\r");
  m_PumpMessages();
  // The high banks are tried only when every low bank passed.
  if (TestBanks() != ERRVAL_OK) return ERRVAL_UNDEFINED;
  m_StartAddress = kHighBanks;
  m_QuietOutput("\r\n Testing the hi banks - ");
  if (TestBanks() != ERRVAL_OK) return ERRVAL_UNDEFINED;
  return pass.Passed();
}

ERRVAL cZ80SramTest::TestBanks() {
  // The bound is inclusive, so DIAG_Z80_HIGHEST_BANK + 1 banks are tested in each range.
  for (u8 bank = 0; bank <= DIAG_Z80_HIGHEST_BANK; ++bank) {
    m_Output(DiagFormat("\r  Bank %d: ", bank));
    // A bank that cannot be selected would test another bank's memory.
    if (SetZ80Bank(bank) != ERRVAL_OK) return ERRVAL_UNDEFINED;
    // Progress restarts for each bank's test.
    m_ResetProgress();
    m_PumpMessages();
    if (RunSRAMTest() != ERRVAL_OK) return ERRVAL_UNDEFINED;
  }
  return ERRVAL_OK;
}
