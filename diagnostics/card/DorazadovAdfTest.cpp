/*
 * Runs the ADF test program on one Dorazadov chip. RunTest checks the card and device, calls
 * SelectDevice, downloads the standard code and calls SetAdfWork, then sends DIAG_ADF_TEST_PROGRAM
 * into the window of m_Z80Index. Each RunOnce rewrites the program's parameters, restarts the Z80,
 * polls the status byte and judges the result bit. On a failure, ReportFailure prints bytes left
 * in the window. Unlike the other card tests, the repeat loop lives inside RunTest, so a whole
 * multi-run test is one cCardTestPass and records success once.
 */
#include "diagnostics/card/DorazadovAdfTest.h"

#include "diagnostics/card/AdfTestProgram.h"
#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/engine/DiagFormat.h"

namespace {

constexpr u32 kFailureId = 8;
// Upper bound on status polls in one run; polling ends early once the status reads
// DIAG_PROGRAM_DONE.
constexpr u32 kStatusReads = 20000;

}  // namespace

cDorazadovAdfTest::cDorazadovAdfTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDorazadovAdfTool(console, commandLine, card, "DORAZADOVADFTEST", "DorazadovAdfTest",
                        "ReverbCard\\DorazadovAdfTest.htm", 2) {}

s32 cDorazadovAdfTest::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  const u8 device = static_cast<u8>(DiagDecimal(Token(2)));
  m_QuietOutput("\n\rDorazadov ADF Test: ");
  m_StartProgressTimer();
  // RunTest runs every repeat itself, so the progress timer here brackets the whole test.
  RunTest(card, device, DiagRepeatCount(*m_CommandLine, 2));
  m_StopProgressTimer();
  return 0;
}

ERRVAL cDorazadovAdfTest::RunTest(u16 card, u8 device, u32 repeats) {
  cCardTestPass pass(*this, kFailureId);
  m_CardIndex = card;
  m_Device = device;
  if (!DiagCardOpen(m_CardObject)) {
    m_QuietOutput("Reverb card Not open\r");
    return ERRVAL_UNDEFINED;
  }
  if (!CheckCardId(*this, card, true)) return ERRVAL_UNDEFINED;
  if (device >= DORAZADOV_DEVICES) {
    m_QuietOutput(DiagFormat("DeviceID must be less than %d\r", DORAZADOV_DEVICES));
    return ERRVAL_UNDEFINED;
  }
  SelectDevice();
  m_ProgramBase = DiagZ80Window(m_Z80Index);
  m_QuietOutput(DiagFormat("\r\nCard %02d, Z80 %02d, Dorazadov %02d", card, m_Z80Index, m_Chip));
  // A failing reset's ERRVAL is handed to Fail, whose result the test returns.
  if (const ERRVAL error = Card().HoldZ80Reset(card, m_Z80Index)) {
    return Fail("\r\nError resetting the Z80 in SetZ80Bank\r", error);
  }
  // The chip is prepared through the standard code, downloaded in any case.
  Card().ClearCodeLoaded();
  if (Card().LoadCode(card) != ERRVAL_OK) m_QuietOutput("HELP! ");
  SetAdfWork();
  // Reset is held again after SetAdfWork and before the test program is sent into the window.
  if (const ERRVAL error = Card().HoldZ80Reset(card, m_Z80Index)) {
    return Fail("\r\nError resetting the Z80 in SetZ80Bank\r", error);
  }
  SendCodeToZ80(DIAG_ADF_TEST_PROGRAM.data(), DIAG_ADF_TEST_PROGRAM.size());
  if (repeats == 0) {
    // Until a run fails or a key is pressed (looked for after each run's pump).
    m_BeginEndlessRun();
    while (m_IsWaiting() != 0) {
      if (RunOnce() != ERRVAL_OK) {
        // The waiting state is cleared before the failure is returned.
        m_ClearWaiting();
        return ERRVAL_UNDEFINED;
      }
    }
  } else {
    // With a nonzero count, the first failing run ends the test. Success is recorded once, after
    // every run has passed.
    for (u32 run = 0; run < repeats; ++run) {
      if (RunOnce() != ERRVAL_OK) return ERRVAL_UNDEFINED;
    }
  }
  return pass.Passed();
}

ERRVAL cDorazadovAdfTest::RunOnce() {
  Card().HoldZ80Reset(m_CardIndex, m_Z80Index);
  // Offset and value pairs are written in this order. Example: a chip window of 0x1234 puts 0x12
  // at ADFTEST_WINDOW + 1 and 0x1234, as given, at ADFTEST_WINDOW.
  const u32 parameters[][2] = {{ADFTEST_STATUS, 0xFFFFFFE7},
                               {ADFTEST_RESULT, 0x15},
                               {ADFTEST_WINDOW + 1, m_ChipWindow >> 8},
                               {ADFTEST_WINDOW, m_ChipWindow}};
  if (WriteParameters(parameters, 4) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  // Reset is held again after the parameter writes, so the Z80 leaves reset only once they are in
  // place.
  Card().HoldZ80Reset(m_CardIndex, m_Z80Index);
  if (const ERRVAL error = Card().ReleaseZ80Reset(m_CardIndex, m_Z80Index)) {
    return Fail("\r\nError un-resetting the Z80 in m_RunTest\r", error);
  }
  m_PumpMessages();
  bool done = false;
  // Up to kStatusReads polls of the status byte. For example, a status of DIAG_PROGRAM_DONE on the
  // fifth read stops after five reads.
  for (u32 i = 0; i < kStatusReads && !done; ++i) done = PeekWindow(1, ADFTEST_STATUS) == DIAG_PROGRAM_DONE;
  if (!done) m_QuietOutput("\r\n\r\nError: Breaking out!");
  // The result is checked whether or not polling saw DIAG_PROGRAM_DONE. Only bit 0 of the result
  // byte decides, and a clear bit means the run passed.
  if ((PeekWindow(1, ADFTEST_RESULT) & 0x01) == 0) return ERRVAL_OK;
  ReportFailure();
  return ERRVAL_UNDEFINED;
}

void cDorazadovAdfTest::ReportFailure() {
  m_QuietOutput("\r\nADF test failed!!!!!\r");
  m_OutputErrval(ERRVAL_OK);
  // word joins three bytes highest first: bytes 0x56, 0x34 and 0x12 at offset, offset + 1 and
  // offset + 2 print as 123456. pair does the same with two bytes.
  auto word = [this](u32 offset) {
    return DiagFormat("%02x%02x%02x", PeekWindow(1, offset + 2), PeekWindow(1, offset + 1), PeekWindow(1, offset));
  };
  auto pair = [this](u32 offset) { return DiagFormat("%02x%02x", PeekWindow(1, offset + 1), PeekWindow(1, offset)); };
  m_QuietOutput(DiagFormat("\r\nCurAddr value 0x%02x\r", PeekWindow(1, ADFTEST_LOCATION)));
  m_QuietOutput("\r\nExpected value 0x" + word(ADFTEST_EXPECTED) + "\r");
  m_QuietOutput("\r\nOlddata value 0x" + word(ADFTEST_OLD) + "\r");
  m_QuietOutput("\r\nActual value 0x" + word(ADFTEST_ACTUAL) + "\r");
  m_QuietOutput("\r\nTerviadr value 0x" + pair(ADFTEST_WINDOW) + "\r");
  m_QuietOutput("\r\nRalatchadr value 0x" + pair(ADFTEST_LATCH) + "\r");
}
