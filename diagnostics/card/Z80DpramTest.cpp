/*
 * Runs Z80DPRAMTEST: the handler reads card and Z80 and repeats m_RunTest, which stores both in
 * members for the two parts. The upper part loads the memory-test program at the window's start
 * and tests 0x200-0x7FF. The lower part loads a relocated copy at DIAG_RELOCATED_BASE and
 * DIAG_JUMP_PROGRAM at the start, then tests 0x000-0x1FF. Each part writes its parameters and
 * hands a MEMORY_TEST_RUN to RunMemoryTestProgram.
 */
#include "diagnostics/card/Z80DpramTest.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"

namespace {

constexpr u32 kFailureId = 17;
// 0x200 + 0x600 = 0x800, so the upper part ends at 0x7FF.
constexpr u16 kUpperStart = 0x200;
constexpr u16 kUpperCount = 0x600;
constexpr u16 kLowerStart = 0;
constexpr u16 kLowerCount = 0x200;
constexpr const char* kFailed = "\r   DPRAM test failed!!!!!\r";
constexpr const char* kAddress = "\r   Error at address 0x%04X on card %d\r";
constexpr const char* kExpected = "\r   Expected %02x,  got %02x\r";

// The status location is read at MEMTEST_STATUS here; the lower run reads it at
// DIAG_RELOCATED_BASE + MEMTEST_STATUS, where its relocated program keeps it.
const MEMORY_TEST_RUN kUpperRun = {
    MEMTEST_STATUS, 20000, "\r\nError un-resetting the Z80 in m_RunTest\r",
    "\r\n   Timeout Error: Breaking out of loop!\r", nullptr, kFailed, kAddress, kExpected,
};
const MEMORY_TEST_RUN kLowerRun = {
    DIAG_RELOCATED_BASE + MEMTEST_STATUS, 10000, "\r\nError un-resetting the Z80 in cZ80DpramTest::m_RunTest\r",
    "\r\n   Timeout Error: Breaking out of loop!", nullptr, kFailed, kAddress, kExpected,
};

}  // namespace

cZ80DpramTest::cZ80DpramTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDiagTool(console, commandLine, "Z80DPRAMTEST", "Z80DpramTest CardId Z80Id", "ReverbCard\\Z80DpramTest.htm",
                DIAG_FUNCTION, 2) {
  m_CardObject = card;
}

s32 cZ80DpramTest::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  const u16 z80 = static_cast<u16>(DiagDecimal(Token(2)));
  m_QuietOutput("Z80 DPRAM Test: ");
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 2), [&](u32) { m_RunTest(card, z80); });
  return 0;
}

ERRVAL cZ80DpramTest::m_RunTest(u16 card, u16 z80) {
  cCardTestPass pass(*this, kFailureId);
  if (!CardTestReady(*this, m_CardObject, card, z80, "Error - card is not open\r")) return ERRVAL_UNDEFINED;
  m_CardIndex = card;
  m_Z80Index = z80;
  // The lower part runs only if the upper part returns ERRVAL_OK.
  if (RunUpperPart() != ERRVAL_OK || RunLowerPart() != ERRVAL_OK) return ERRVAL_UNDEFINED;
  return pass.Passed();
}

ERRVAL cZ80DpramTest::RunUpperPart() {
  // SendCodeToZ80 writes relative to m_ProgramBase, so the program lands at the window's start.
  m_ProgramBase = DiagZ80Window(m_Z80Index);
  m_Output(" Running 1st part\r");
  if (const ERRVAL error = Card().HoldZ80Reset(m_CardIndex, m_Z80Index)) {
    return Fail("\r\nError resetting the Z80 in SendWRITECodeTo\r", error);
  }
  SendCodeToZ80(DIAG_MEMORY_TEST_PROGRAM.data(), DIAG_MEMORY_TEST_PROGRAM.size());
  if (WriteMemoryTestParameters(0, kUpperStart, kUpperCount) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  return RunMemoryTestProgram(kUpperRun);
}

ERRVAL cZ80DpramTest::RunLowerPart() {
  m_Output(" Running 2nd part\r");
  if (const ERRVAL error = Card().HoldZ80Reset(m_CardIndex, m_Z80Index)) {
    return Fail("\r\nError resetting the Z80\r", error);
  }
  // Built at compile time, once, from the standard memory-test program.
  static constexpr auto kRelocated = RelocatedMemoryTestProgram();
  const u32 window = DiagZ80Window(m_Z80Index);
  // Moves the load base so the relocated copy lands at window + DIAG_RELOCATED_BASE.
  m_ProgramBase = window + DIAG_RELOCATED_BASE;
  const ERRVAL loaded = SendCodeToZ80(kRelocated.data(), kRelocated.size());
  // Restored before the load result is checked, so the base is back at the window on both paths.
  m_ProgramBase = window;
  if (loaded != ERRVAL_OK) return ERRVAL_UNDEFINED;
  // With the base restored, this program goes to the window's start.
  SendCodeToZ80(DIAG_JUMP_PROGRAM.data(), DIAG_JUMP_PROGRAM.size());
  // The first argument gives the parameters' base at the relocated program; the range tested is
  // 0x000-0x1FF.
  if (WriteMemoryTestParameters(DIAG_RELOCATED_BASE, kLowerStart, kLowerCount) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  return RunMemoryTestProgram(kLowerRun);
}
