#include "DRAV/Automation/cAutomationEngine.h"

#include "DRAV/Command/CommandCompletion.h"
#include "foundation/Errval.h"

namespace {
}

void cAutomationEngine::ProcessCommand(cCommand* command) {
  CompleteCommand(command, ERRVAL_UNKNOWN_COMMAND);
}
