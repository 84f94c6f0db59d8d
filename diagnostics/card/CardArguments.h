#pragma once
// Reading the card commands' arguments and the checks they share.
#include "diagnostics/engine/DiagNumbers.h"
#include "diagnostics/engine/cDiagCommand.h"

// True when the card object exists and is open (else its own "not open" line is written).
bool DiagCardOpen(cReverbCard* card);
// Write their refusal (quiet: with m_QuietOutput, as the tests do) and give false for a card
// above 2 or a Z80 above 1.
bool CheckCardId(cDiagCommand& command, u32 card, bool quiet = false);
bool CheckZ80Id(cDiagCommand& command, u32 z80, bool quiet = false);

// Sends a command's output to a capture text too (a tool dialog's) while it lives.
class cCaptureScope {
 public:
  cCaptureScope(cDiagCommand& command, std::string* capture) : mCommand(command), mOld(command.m_Capture) {
    if (capture != nullptr) command.m_Capture = capture;
  }
  ~cCaptureScope() { mCommand.m_Capture = mOld; }
  cCaptureScope(const cCaptureScope&) = delete;
  cCaptureScope& operator=(const cCaptureScope&) = delete;

 private:
  cDiagCommand& mCommand;
  std::string* mOld;
};

// The start of a card test's pass: the card open (else notOpenText, when given, after the
// card object's own line), then the card and Z80 checks, all written quietly.
bool CardTestReady(cDiagCommand& test, cReverbCard* card, u32 cardIndex, u32 z80, const char* notOpenText);
