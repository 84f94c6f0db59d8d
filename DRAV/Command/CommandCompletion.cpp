/*
 * Stores the result in the command first, then signals its completion event if it has one.
 */
#include "DRAV/Command/CommandCompletion.h"

#include "DRAV/interface/cCommand.h"
#include "foundation/CorvathThread.h"

void CompleteCommand(cCommand* command, ERRVAL result) {
  command->result = result;
  if (command->completionEvent != nullptr) SetCorvathEvent(command->completionEvent);
}
