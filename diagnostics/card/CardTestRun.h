#pragma once
// How a card test's pass records its failure id and its success; the passes run by the
// diagnostics' repeat pattern.
#include "diagnostics/engine/DiagTestPasses.h"
#include "diagnostics/engine/cDiagCommand.h"
#include "platform/enums/Errval.h"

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
