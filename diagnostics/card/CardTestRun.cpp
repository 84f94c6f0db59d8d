/*
 * Runs a test's passes a fixed number of times, or until the test stops waiting when repeats is 0.
 * Each pass gets the count left: 3 repeats give 3, 2, 1, and an endless run always gives 0.
 */
#include "diagnostics/card/CardTestRun.h"

#include "diagnostics/card/CardArguments.h"

u32 RepeatArgument(const cCommandLine* line, s32 position) {
  return line->Count() > position ? DecimalArgument(line->GetToken(position)) : 1;
}

void RunCardTestPasses(cDiagCommand& test, u32 repeats, bool progressTimer, const std::function<void(u32)>& pass) {
  if (progressTimer) test.m_StartProgressTimer();
  if (repeats > 0) {
    test.m_ResetProgress();
    for (u32 i = 0; i < repeats; ++i) pass(repeats - i);
  } else {
    test.m_BeginEndlessRun();
    while (test.m_IsWaiting() != 0) {
      test.m_PumpMessages();
      pass(0);
    }
  }
  if (progressTimer) test.m_StopProgressTimer();
}
