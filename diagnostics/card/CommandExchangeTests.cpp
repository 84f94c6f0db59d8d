/*
 * Two card tests of the exchange between the 56k and a Z80, each pass framed by cCardTestPass so
 * that only a pass reaching its end records success. The 56k-to-Z80 pass holds the Z80 in reset,
 * pokes DIAG_COMMAND_PROGRAM into the Z80's window, restarts the Z80, writes 0 to the mailbox byte
 * and expects kCommandDone in the result byte. The Z80-to-56k pass sends DIAG_SIGNAL_PROGRAM
 * through cDiagTool, clears the signal, releases reset and leaves the handshake to Check56kStatus.
 * Any failed step writes a quiet line and returns ERRVAL_UNDEFINED, so that pass records no
 * success.
 */
#include "diagnostics/card/CommandExchangeTests.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/engine/DiagFormat.h"

namespace {

constexpr u32 k56kToZ80FailureId = 6;
constexpr u32 kZ80To56kFailureId = 19;
constexpr u32 kStepDelay = 100;
constexpr u32 kSignalDelay = 9000;
constexpr u32 kHandshakeReads = 4095;
// The byte the pass expects at DIAG_COMMAND_RESULT_OFFSET after it has written the mailbox
// command.
constexpr u8 kCommandDone = 0xAA;
constexpr const char* kNotOpen = "Error - card is not open\r";

// The mailbox byte: the second-last byte of a 1 KB DPRAM on the first board revision, of the
// 2 KB window otherwise.
u32 CommandAddress(u32 window, s32 boardRev) { return window + (boardRev == 0 ? 1022 : 2046); }

}  // namespace

c56kToZ80CmdTest::c56kToZ80CmdTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDiagCommand(console, commandLine, "56KTOZ80CMDTEST", "56kToZ80CmdTest CardId Z80Id [NumRepeats]",
                   "ReverbCard\\56kToZ80CmdTest.htm", DIAG_FUNCTION, 2) {
  m_CardObject = card;
}

s32 c56kToZ80CmdTest::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  const u16 z80 = static_cast<u16>(DiagDecimal(Token(2)));
  m_QuietOutput("56k To Z80 Command Test: ");
  // The repeat count is read after the two id tokens. The pass's ERRVAL is dropped, because each
  // pass records its start and its success itself.
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 2), [&](u32) { RunPass(card, z80); });
  return 0;
}

ERRVAL c56kToZ80CmdTest::RunPass(u16 card, u16 z80) {
  cCardTestPass pass(*this, k56kToZ80FailureId);
  if (!CardTestReady(*this, m_CardObject, card, z80, kNotOpen)) return ERRVAL_UNDEFINED;
  cReverbCard& board = *m_CardObject;
  if (board.HoldZ80Reset(card, z80) != ERRVAL_OK) {
    m_QuietOutput("Error resetting the Z80\r");
    return ERRVAL_UNDEFINED;
  }
  const u32 window = DiagZ80Window(z80);
  // Example: on board revision 0 the mailbox is window + 1022; on any other revision it is window
  // + 2046.
  const u32 command = CommandAddress(window, m_Console.Settings().boardRev);
  m_Delay(kStepDelay);
  // The program is poked one word per address from the window's start while the Z80 is held in
  // reset. A failing poke stops the pass and names that address.
  for (u32 i = 0; i < DIAG_COMMAND_PROGRAM.size(); ++i) {
    if (board.WriteCardMemory(card, 0, window + i, DIAG_COMMAND_PROGRAM[i]) != ERRVAL_OK) {
      m_QuietOutput(DiagFormat("Error poking address 0x%08X on card %d\r", window + i, card));
      return ERRVAL_UNDEFINED;
    }
  }
  // The standard code is gone: the next tool downloads it again.
  board.ClearCodeLoaded();
  m_Delay(kStepDelay);
  // Reset is asserted again and then released, so the Z80 leaves reset only after the whole
  // program is in place.
  if (board.HoldZ80Reset(card, z80) != ERRVAL_OK) {
    m_QuietOutput("Error resetting the Z80\r");
    return ERRVAL_UNDEFINED;
  }
  if (board.ReleaseZ80Reset(card, z80) != ERRVAL_OK) {
    m_QuietOutput("Error un-resetting the Z80\r");
    return ERRVAL_UNDEFINED;
  }
  m_Delay(kStepDelay);
  // Writing 0 to the mailbox byte is the command the loaded program waits for.
  if (board.WriteCardMemory(card, 0, command, 0) != ERRVAL_OK) {
    m_QuietOutput(DiagFormat("Error poking address 0x%08X on card %d\r", command, card));
    return ERRVAL_UNDEFINED;
  }
  // The result is read once, after one fixed delay, with no polling.
  m_Delay(kStepDelay);
  const u32 result = window + DIAG_COMMAND_RESULT_OFFSET;
  u32 value = 0;
  if (board.ReadCardMemory(card, 0, result, &value) != ERRVAL_OK) {
    m_QuietOutput(DiagFormat("Error peeking address 0x%08X on card %d\r", result, card));
    return ERRVAL_UNDEFINED;
  }
  // Only the low byte of the read word is compared; for example, a read of 0x1234AA matches 0xAA.
  if (static_cast<u8>(value) != kCommandDone) {
    m_QuietOutput(DiagFormat("Failure. Test expected %02X at address 0x%06X but got %02X back on card %d\r", kCommandDone,
                             result, static_cast<u8>(value), card));
    return ERRVAL_UNDEFINED;
  }
  return pass.Passed();
}

cZ80To56kCmdTest::cZ80To56kCmdTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDiagTool(console, commandLine, "Z80TO56KCMDTEST", "Z80To56kCmdTest CardId Z80Id [NumRepeats]",
                "ReverbCard\\Z80To56kCmdTest.htm", DIAG_FUNCTION, 2) {
  m_CardObject = card;
}

s32 cZ80To56kCmdTest::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  const u16 z80 = static_cast<u16>(DiagDecimal(Token(2)));
  m_QuietOutput("Z80 To 56k Command Test: ");
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 2), [&](u32) { RunPass(card, z80); });
  return 0;
}

ERRVAL cZ80To56kCmdTest::RunPass(u16 card, u16 z80) {
  cCardTestPass pass(*this, kZ80To56kFailureId);
  if (!CardTestReady(*this, m_CardObject, card, z80, kNotOpen)) return ERRVAL_UNDEFINED;
  // SendCodeToZ80 is given no card, Z80 or address, so the pass sets these fields before calling
  // it.
  m_CardIndex = card;
  m_Z80Index = z80;
  m_ProgramBase = DiagZ80Window(z80);
  if (Card().HoldZ80Reset(card, z80) != ERRVAL_OK) {
    m_QuietOutput("Error resetting the Z80\r");
    return ERRVAL_UNDEFINED;
  }
  // kSignalDelay, 90 times kStepDelay, is spent with the Z80 held in reset before the program is
  // sent.
  m_Delay(kSignalDelay);
  SendCodeToZ80(DIAG_SIGNAL_PROGRAM.data(), DIAG_SIGNAL_PROGRAM.size());
  // A bit left set by an earlier program must not pass for this run's signal.
  if (ClearZ80Signal(z80) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  if (Card().ReleaseZ80Reset(card, z80) != ERRVAL_OK) {
    m_QuietOutput("Error un-resetting the Z80\r");
    return ERRVAL_UNDEFINED;
  }
  // kHandshakeReads is passed on as the read count for the handshake check. Any result other than
  // ERRVAL_OK ends the pass without success.
  if (Check56kStatus(z80, kHandshakeReads) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  return pass.Passed();
}
