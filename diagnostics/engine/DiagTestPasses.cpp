/*
 * Reads a test's repeat count and runs its passes by it.
 */
#include "diagnostics/engine/DiagTestPasses.h"

#include "diagnostics/engine/DiagNumbers.h"

s32 DiagRepeatCount(const cCommandLine& line, s32 arguments) {
  // With arguments 2, the count is token 3; a line of three or fewer tokens gives 1.
  if (line.Count() <= arguments + 1) return 1;
  return DiagDecimal(line.GetToken(arguments + 1));
}

void RunDiagTestPasses(cDiagCommand& command, s32 count, const std::function<void(u32)>& pass, bool progressTimer) {
  if (progressTimer) command.m_StartProgressTimer();
  if (count > 0) {
    command.m_ResetProgress();
    // A count of 3 calls pass with 3, 2, 1; a negative count runs no pass but still starts and
    // stops the timer.
    for (s32 i = 0; i < count; ++i) pass(static_cast<u32>(count - i));
  } else if (count == 0) {
    command.m_BeginEndlessRun();
    // Messages are pumped before each pass so a key can clear the wait flag.
    while (command.m_IsWaiting() != 0) {
      command.m_PumpMessages();
      pass(0);
      command.m_Delay(DIAG_ENDLESS_PASS_DELAY);
    }
  }
  if (progressTimer) command.m_StopProgressTimer();
}
