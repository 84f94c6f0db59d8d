#include "DRAV/Automation/cAutomationEngine.h"

#include "DRAV/Command/CommandCompletion.h"

namespace {
constexpr ERRVAL kUnknownCommand = 400;
}

void cAutomationEngine::ProcessCommand(cCommand* command) {
  CompleteCommand(command, kUnknownCommand);
}
