#pragma once
// Stable names of the command numbers, for log lines.
#include "DRAV/interface/CommandCodes.h"

// The name of a command code; "CMD_UNKNOWN" for a code that has no command. Never null.
inline const char* FindCommandString(u32 command)
{
    switch (command) {
#define ORVEX_COMMAND_NAME(name, value) \
    case value:                         \
        return #name;
        ORVEX_COMMAND_LIST(ORVEX_COMMAND_NAME)
#undef ORVEX_COMMAND_NAME
    default:
        return "CMD_UNKNOWN";
    }
}
