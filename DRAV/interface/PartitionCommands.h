#pragma once
// Records of the partition commands (target 2 without the parameter flag), executed on the
// thread of the partition that the header's unit and partition tag name. The first
// parameter byte is the mark; every partition command is state-changing, so it is 1. The
// command's own parameters start at the next 32-bit boundary after the mark.
#include "DRAV/interface/SoftRowSlot.h"
#include "DRAV/interface/cCommand.h"

#include <algorithm>

constexpr u32 GLOBAL_VALUE_COUNT = 49;

class cPartitionCommand : public cCommand {
public:
    u8 mark;

protected:
    cPartitionCommand(COMMAND code, DSP_UNIT_ID unit, u32 partitionTag)
        : cCommand(TARGET_PARTITION, code, unit, partitionTag), mark(MARK_STATE_CHANGING)
    {
    }
};

class cLoadProgramCommand : public cPartitionCommand {
public:
    u32 bank;
    u32 program;
    USER_REGISTER_TYPE registerType;
    u8 fromBackup; // 0: a load from the bank itself
    u8 recall;     // 1: a program recalled by the user

    cLoadProgramCommand(DSP_UNIT_ID unit, u32 partitionTag, u32 bank, u32 program,
                        USER_REGISTER_TYPE registerType)
        : cPartitionCommand(CMD_LOAD_PROGRAM, unit, partitionTag), bank(bank), program(program),
          registerType(registerType), fromBackup(0), recall(1)
    {
    }
};

class cSaveProgramCommand : public cPartitionCommand {
public:
    u32 bank;
    u32 program;
    USER_REGISTER_TYPE registerType;
    const char* name;
    const char* comment;
    u8 flag;
    // 1: the store is meant for a slot that was empty when the user chose it; a slot that
    // holds a program by now is left as it is and the store answers ERRVAL_TRY_AGAIN.
    u8 emptySlotOnly;

    cSaveProgramCommand(DSP_UNIT_ID unit, u32 partitionTag, u32 bank, u32 program,
                        const char* name, const char* comment, USER_REGISTER_TYPE registerType,
                        bool flag, bool emptySlotOnly = false)
        : cPartitionCommand(CMD_SAVE_PROGRAM, unit, partitionTag), bank(bank), program(program),
          registerType(registerType), name(name), comment(comment), flag(flag ? 1 : 0),
          emptySlotOnly(emptySlotOnly ? 1 : 0)
    {
    }
};

class cSetCompareModeCommand : public cPartitionCommand {
public:
    alignas(4) u8 compareOn;

    cSetCompareModeCommand(DSP_UNIT_ID unit, u32 partitionTag, bool compareOn)
        : cPartitionCommand(CMD_SET_COMPARE_MODE, unit, partitionTag),
          compareOn(compareOn ? 1 : 0)
    {
    }
};

class cLoadRawAlgorithmCommand : public cPartitionCommand {
public:
    u32 algorithmId;

    cLoadRawAlgorithmCommand(DSP_UNIT_ID unit, u32 partitionTag, u32 algorithmId)
        : cPartitionCommand(CMD_LOAD_RAW_ALGORITHM, unit, partitionTag), algorithmId(algorithmId)
    {
    }
};

class cSetSoftRowSlotCommand : public cPartitionCommand {
public:
    u32 slot; // 0 to SOFT_ROW_SLOT_COUNT - 1
    SOFT_ROW_SLOT slotData;

    cSetSoftRowSlotCommand(DSP_UNIT_ID unit, u32 partitionTag, u32 slot,
                           const SOFT_ROW_SLOT& slotData)
        : cPartitionCommand(CMD_SET_SOFT_ROW_SLOT, unit, partitionTag), slot(slot),
          slotData(slotData)
    {
    }
};

class cSetPartitionMuteCommand : public cPartitionCommand {
public:
    alignas(4) u8 muteChange; // 1: the mute is the partition's own change
    u8 mute;

    cSetPartitionMuteCommand(DSP_UNIT_ID unit, u32 partitionTag, bool mute)
        : cPartitionCommand(CMD_SET_PARTITION_MUTE, unit, partitionTag), muteChange(1),
          mute(mute ? 1 : 0)
    {
    }
};

class cSetGlobalValuesCommand : public cPartitionCommand {
public:
    alignas(4) s16 values[GLOBAL_VALUE_COUNT];

    cSetGlobalValuesCommand(DSP_UNIT_ID unit, u32 partitionTag,
                            const s16 (&values)[GLOBAL_VALUE_COUNT])
        : cPartitionCommand(CMD_SET_GLOBAL_VALUES, unit, partitionTag)
    {
        std::copy(values, values + GLOBAL_VALUE_COUNT, this->values);
    }
};

class cSetGlobalMixCommand : public cPartitionCommand {
public:
    alignas(4) u8 globalMix;

    cSetGlobalMixCommand(DSP_UNIT_ID unit, u32 partitionTag, bool globalMix)
        : cPartitionCommand(CMD_SET_GLOBAL_MIX, unit, partitionTag), globalMix(globalMix ? 1 : 0)
    {
        blockedWhileAutomated = 1;
    }
};

class cSetGlobalIOCommand : public cPartitionCommand {
public:
    alignas(4) u8 globalIO;

    cSetGlobalIOCommand(DSP_UNIT_ID unit, u32 partitionTag, bool globalIO)
        : cPartitionCommand(CMD_SET_GLOBAL_IO, unit, partitionTag), globalIO(globalIO ? 1 : 0)
    {
        blockedWhileAutomated = 1;
    }
};

class cSetAllGlobalsCommand : public cPartitionCommand {
public:
    alignas(4) u8 globalIO;
    u8 globalMix;
    s16 values[GLOBAL_VALUE_COUNT];

    cSetAllGlobalsCommand(DSP_UNIT_ID unit, u32 partitionTag, bool globalIO, bool globalMix,
                          const s16 (&values)[GLOBAL_VALUE_COUNT])
        : cPartitionCommand(CMD_SET_ALL_GLOBALS, unit, partitionTag), globalIO(globalIO ? 1 : 0),
          globalMix(globalMix ? 1 : 0)
    {
        std::copy(values, values + GLOBAL_VALUE_COUNT, this->values);
        blockedWhileAutomated = 1;
    }
};
