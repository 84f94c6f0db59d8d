#pragma once
#include "platform/os/Types.h"

class cCommand;

// Ends a command: stores the result in the record, then signals its completion event
// when it has one. Every route of a command ends in exactly one call.
void CompleteCommand(cCommand* command, ERRVAL result);
