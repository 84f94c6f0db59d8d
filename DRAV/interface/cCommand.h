#pragma once
// The header of every command record. A record belongs to its sender; the core executes
// it once, writes the result (and, for queries, the answers in the parameters that follow
// the header) and then sets the completion event. Derived records add the parameters of
// one command; they are plain data with no virtual operations.
#include "DRAV/interface/CommandCodes.h"
#include "DRAV/interface/DravTypes.h"

class cCommand {
public:
    DSP_UNIT_ID unit;         // DSP_UNIT_NONE when the command addresses no unit
    u32 partitionTag;         // tag of the addressed partition, 0 when none
    COMMAND_TARGET target;
    u8 parameterFlag;         // 1: a cParameterCommand (codes 210 to 213)
    COMMAND code;
    void* completionEvent;    // set by the core when finished; filled by QueueCommand
    u32 originatorTag;        // client tag of the sender; CORE_ORIGINATOR_TAG for the core
    u32 driverTag;            // attachment on whose behalf a parameter command is sent
    ERRVAL result;            // written by the executor before the event is set
    u32 timeout;              // ms the sender waits
    u8 blockedWhileAutomated; // 1: refused with 41 while automation is active

    cCommand(COMMAND_TARGET target, COMMAND code, DSP_UNIT_ID unit = DSP_UNIT_NONE,
             u32 partitionTag = 0)
        : unit(unit),
          partitionTag(partitionTag),
          target(target),
          parameterFlag(0),
          code(code),
          completionEvent(nullptr),
          originatorTag(0),
          driverTag(0),
          result(0),
          timeout(COMMAND_TIMEOUT_MS),
          blockedWhileAutomated(0)
    {
    }
};
