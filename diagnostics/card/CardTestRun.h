#pragma once
// How the card tests run their passes: a counted number, or endlessly until a key (the next
// pass starting at once after a pump), with the progress timer around them; and how a pass
// records its failure id and its success.
#include "diagnostics/engine/cDiagCommand.h"
#include "foundation/Errval.h"

#include <functional>

// The repeat count at a token position: decimal, 1 when the line has no such token.
u32 RepeatArgument(const cCommandLine* line, s32 position);

// pass gets the passes left, this one included (0 in an endless run).
void RunCardTestPasses(cDiagCommand& test, u32 repeats, bool progressTimer, const std::function<void(u32)>& pass);

// A pass pushes its failure id at its start; Passed() writes "Passed.\r" and removes it.
class cCardTestPass {
 public:
  cCardTestPass(cDiagCommand& test, u32 failureId) : mTest(test) {
    test.RecordTestEvent(DIAG_TEST_EVENT_STARTED, failureId);
  }
  // Gives 0.
  ERRVAL Passed(bool writeLine = true) {
    if (writeLine) mTest.m_QuietOutput("Passed.\r");
    mTest.RecordTestEvent(DIAG_TEST_EVENT_PASSED, 0);
    return ERRVAL_OK;
  }

 private:
  cDiagCommand& mTest;
};
