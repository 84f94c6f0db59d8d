/*
 * Runs the four reset commands, each bound to one DIAG_RESET_TOOLS row. Run checks that the card
 * is open, then checks the card and Z80 ids. CallCard turns the row's ResetCall into one
 * cReverbCard call, and Run prints the row's failure text or, when set, its success text. A dialog
 * can pass a capture string to Run to collect the output.
 */
#include "diagnostics/card/ResetTools.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/engine/DiagFormat.h"

namespace {

// ReleaseChips breaks out of the switch to the final return, and so does any value outside the
// enum.
ERRVAL CallCard(cReverbCard& card, ResetCall call, u16 cardIndex, u16 z80) {
  switch (call) {
    case ResetCall::HoldZ80:
      return card.HoldZ80Reset(cardIndex, z80);
    case ResetCall::ReleaseZ80:
      return card.ReleaseZ80Reset(cardIndex, z80);
    case ResetCall::HoldChips:
      return card.HoldChipReset(cardIndex, z80);
    case ResetCall::ReleaseChips:
      break;
  }
  return card.ReleaseChipReset(cardIndex, z80);
}

}  // namespace

// The UNRESETDORAZADOV row has a null success text, so a successful release prints nothing.
const RESET_TOOL_ROW DIAG_RESET_TOOLS[4] = {
    {"RESETZ80", "ResetZ80 CardId Z80Id", "ReverbCard\\ResetZ80.htm", ResetCall::HoldZ80,
     "ResetZ80 Command: Error\r", "Z80 %d on card %d reset\r"},
    {"UNRESETZ80", "UnResetZ80 CardID Z80Id", "ReverbCard\\UnResetZ80.htm", ResetCall::ReleaseZ80,
     "UnResetZ80 Command: Error\r", "Z80 %d on card %d UN-reset\r"},
    {"RESETDORAZADOV", "ResetDorazadov CardId Z80Id", "ReverbCard\\ResetDorazadov.htm", ResetCall::HoldChips,
     "ResetDorazadov Command: Error\r", "Dorazadovs with Z80 %d on card %d reset\r"},
    {"UNRESETDORAZADOV", "UnResetDorazadov CardId Z80Id", "ReverbCard\\UnResetDorazadov.htm",
     ResetCall::ReleaseChips, "UnResetDorazadov Command: Error\r", nullptr},
};

cResetTool::cResetTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card, const RESET_TOOL_ROW& row)
    : cDiagCommand(console, commandLine, row.keyword, row.usage, row.helpPath, DIAG_FUNCTION, 2), mRow(row) {
  m_CardObject = card;
}

s32 cResetTool::m_LocalCommandHandler() {
  // Token 1 is the card and token 2 the Z80, both parsed as decimal.
  Run(static_cast<u16>(DiagDecimal(Token(1))), static_cast<u16>(DiagDecimal(Token(2))));
  return 0;
}

void cResetTool::Run(u16 card, u16 z80, std::string* capture) {
  // The scope covers all of Run, so output from the checks is captured too.
  cCaptureScope scope(*this, capture);
  // Any failed check returns before the card is called.
  if (!DiagCardOpen(m_CardObject) || !CheckCardId(*this, card) || !CheckZ80Id(*this, z80)) return;
  if (const ERRVAL error = CallCard(*m_CardObject, mRow.call, card, z80)) {
    m_Output(mRow.failure);
    m_OutputErrval(error);
  } else if (mRow.success != nullptr) {
    // Success texts take the Z80 first and the card second, as in "Z80 %d on card %d reset".
    m_Output(DiagFormat(mRow.success, z80, card));
  }
}
