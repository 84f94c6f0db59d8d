/*
 * Shared checks for the card commands. Each check writes its own refusal and returns false, so a
 * caller only has to stop. CardTestReady chains them in a fixed order at the start of a test pass.
 */
#include "diagnostics/card/CardArguments.h"

#include "diagnostics/card/cReverbCard.h"

bool DiagCardOpen(cReverbCard* card) { return card != nullptr && card->IsOpen(); }

namespace {

void Refuse(cDiagCommand& command, const char* text, bool quiet) {
  if (quiet) {
    command.m_QuietOutput(text);
  } else {
    command.m_Output(text);
  }
}

}  // namespace

bool CheckCardId(cDiagCommand& command, u32 card, bool quiet) {
  if (card <= DIAG_HIGHEST_CARD) return true;
  Refuse(command, "Card ID must be 0, 1 or 2\r", quiet);
  return false;
}

bool CheckZ80Id(cDiagCommand& command, u32 z80, bool quiet) {
  if (z80 < FENN_Z80_COUNT) return true;
  Refuse(command, "Z80 ID must be 0 or 1\r", quiet);
  return false;
}

// The checks short-circuit: an unopened card returns before either id is checked, and a refused
// card id skips the Z80 check. Both id refusals are always written quietly.
bool CardTestReady(cDiagCommand& test, cReverbCard* card, u32 cardIndex, u32 z80, const char* notOpenText) {
  if (!DiagCardOpen(card)) {
    if (notOpenText != nullptr) test.m_QuietOutput(notOpenText);
    return false;
  }
  return CheckCardId(test, cardIndex, true) && CheckZ80Id(test, z80, true);
}
