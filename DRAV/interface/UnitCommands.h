#pragma once
// Records of the unit commands (target 1), executed on the unit thread of the named unit.
#include "DRAV/interface/UnitRequests.h"
#include "DRAV/interface/cCommand.h"

// Divides the unit into the machines of a partition group; refused while automated.
class cPartitionUnitCommand : public cCommand {
public:
    PARTITION_GROUP group;

    cPartitionUnitCommand(DSP_UNIT_ID unit, PARTITION_GROUP group)
        : cCommand(TARGET_UNIT, CMD_PARTITION_UNIT, unit), group(group)
    {
        blockedWhileAutomated = 1;
    }
};

class cUnitSelectInputCommand : public cCommand {
public:
    UNIT_INPUT_REQUEST request; // a copy of the sender's selection
    u8 flag;                    // 0 from a user interface

    cUnitSelectInputCommand(DSP_UNIT_ID unit, const UNIT_INPUT_REQUEST& request, bool flag)
        : cCommand(TARGET_UNIT, CMD_UNIT_SELECT_INPUT, unit), request(request), flag(flag ? 1 : 0)
    {
    }
};

class cUnitSelectOutputCommand : public cCommand {
public:
    UNIT_OUTPUT_REQUEST request; // a copy of the sender's selection
    u8 flag;                     // 0 from a user interface

    cUnitSelectOutputCommand(DSP_UNIT_ID unit, const UNIT_OUTPUT_REQUEST& request, bool flag)
        : cCommand(TARGET_UNIT, CMD_UNIT_SELECT_OUTPUT, unit), request(request),
          flag(flag ? 1 : 0)
    {
    }
};
