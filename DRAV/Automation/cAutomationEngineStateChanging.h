#pragma once
// The way of every state-changing automation command after its preconditions, shared by
// the engine's command files.
#include "DRAV/Automation/cAutomationEngine.h"
#include "DRAV/Command/CommandCompletion.h"
#include "DRAV/interface/cAsynchronousDatabaseResponse.h"

template <typename Work, typename After>
void cAutomationEngine::mRunStateChanging(cCommand* command, Work work, After after) {
  mCore->Notify(RESPONSE_AUTOMATION_PENDING, 0, 0);
  // The sender's wait ends here, and with it the record: work holds copies only.
  CompleteCommand(command, 0);
  const ERRVAL result = work();
  mCore->Notify(RESPONSE_AUTOMATION_COMPLETE, static_cast<u32>(result), 0);
  after(result);
}

template <typename Work>
void cAutomationEngine::mRunStateChanging(cCommand* command, Work work) {
  mRunStateChanging(command, work, [](ERRVAL) {});
}
