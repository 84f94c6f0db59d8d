#pragma once
// Record of the parameter commands (codes 210 to 213): attach, detach, set the value of and
// get the display text of one parameter of a partition. The target names the owner that
// holds the parameter (2 the partition, 4 and 5 its shells, 6 its algorithm, 7 a soft-row
// slot); the address fields name the parameter within that owner.
#include "DRAV/interface/cCommand.h"

struct ParameterAttachmentStructure;

// The short display text the core writes for code 213: 8 characters and a terminator.
constexpr u32 PARAMETER_DISPLAY_TEXT_SIZE = 9;

class cParameterCommand : public cCommand {
public:
    u32 ownerTag;       // target 6: tag of the algorithm; MATCH_ANY_TAG matches any owner
    u32 objectTag;      // targets 4 and 5: tag of the shell; MATCH_ANY_TAG matches any
    u32 objectIndex;
    u32 parameterIndex; // position in the owner's list; target 7: the soft-row slot
    union {
        ParameterAttachmentStructure* attachment; // codes 210 and 211
        s16 value;                                // codes 212 and 213; 212 gets the value in force back
    };
    char displayText[PARAMETER_DISPLAY_TEXT_SIZE]; // code 213, written by the core

    // Attach (210) or detach (211) the attachment record.
    cParameterCommand(COMMAND code, COMMAND_TARGET target, DSP_UNIT_ID unit, u32 partitionTag,
                      u32 ownerTag, u32 objectTag, u32 objectIndex, u32 parameterIndex,
                      ParameterAttachmentStructure* attachment)
        : cCommand(target, code, unit, partitionTag), ownerTag(ownerTag), objectTag(objectTag),
          objectIndex(objectIndex), parameterIndex(parameterIndex), attachment(attachment),
          displayText{}
    {
        parameterFlag = 1;
    }

    // Set the value (212) or ask for the display text of a value (213) on behalf of the
    // attachment whose driver tag is given.
    cParameterCommand(COMMAND code, COMMAND_TARGET target, DSP_UNIT_ID unit, u32 partitionTag,
                      u32 ownerTag, u32 objectTag, u32 objectIndex, u32 parameterIndex,
                      s16 value, u32 driverTag)
        : cCommand(target, code, unit, partitionTag), ownerTag(ownerTag), objectTag(objectTag),
          objectIndex(objectIndex), parameterIndex(parameterIndex), value(value), displayText{}
    {
        parameterFlag = 1;
        this->driverTag = driverTag;
    }
};
