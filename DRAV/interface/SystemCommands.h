/*
 * Each class is one command record built on cCommand with TARGET_SYSTEM and its own command code,
 * which its constructor fixes. Fields marked out, or filled by the core, hold results that the
 * sender reads once the command has run; until then they keep the value the constructor gave them.
 * Pointer fields carry only the address of the sender's memory, so that memory must stay valid
 * until the core has finished with the command. Boolean arguments are stored as u8 values of 0 or
 * 1.
 */
#pragma once
// Records of the system commands (target 0), executed on the core's command thread.
#include "DRAV/interface/PresetRecords.h"
#include "DRAV/interface/UnitRequests.h"
#include "DRAV/interface/cCommand.h"

// Only a pointer to this type is held here, so a declaration is enough.
struct ALG_INIT_STRUCT;

class cSetWordclockSourceCommand : public cCommand {
public:
    WORD_CLOCK_SOURCE source;
    // 1 asks for the doubled rates of 88200 or 96000 Hz instead of 44100 or 48000.
    u8 doubleSpeed;

    // Unlike the other records here, this one passes an explicit 0 as the third cCommand argument.
    cSetWordclockSourceCommand(WORD_CLOCK_SOURCE source, bool doubleSpeed)
        : cCommand(TARGET_SYSTEM, CMD_SET_WORDCLOCK_SOURCE, 0), source(source),
          doubleSpeed(doubleSpeed ? 1 : 0)
    {
    }
};

class cGetSampleRateCommand : public cCommand {
public:
    // Starts at 0 and stays 0 until the core writes the rate.
    SAMPLE_RATE sampleRate; // out, Hz

    cGetSampleRateCommand() : cCommand(TARGET_SYSTEM, CMD_GET_SAMPLE_RATE), sampleRate(0) {}
};

class cAlgorithmInfoCommand : public cCommand {
public:
    u32 algorithmId;
    const ALG_INIT_STRUCT* description; // out; null when no loaded algorithm has the id

    explicit cAlgorithmInfoCommand(u32 algorithmId)
        : cCommand(TARGET_SYSTEM, CMD_ALGORITHM_INFO), algorithmId(algorithmId),
          description(nullptr)
    {
    }
};

class cGetBankDataCommand : public cCommand {
public:
    u32 bank;
    // Must point at a whole BankDataStructure of 1960 bytes: the core writes the bank's name, its
    // comment and all ten preset slots there.
    BankDataStructure* bankData; // filled by the core
    PARTITION_TYPE partitionType;
    USER_REGISTER_TYPE registerType;

    cGetBankDataCommand(u32 bank, BankDataStructure* bankData, PARTITION_TYPE partitionType,
                        USER_REGISTER_TYPE registerType)
        : cCommand(TARGET_SYSTEM, CMD_GET_BANK_DATA), bank(bank), bankData(bankData),
          partitionType(partitionType), registerType(registerType)
    {
    }
};

class cNameBankCommand : public cCommand {
public:
    u32 bank;
    // Only the pointer travels in the record, so the text must outlive the command's execution.
    const char* name;
    USER_REGISTER_TYPE registerType;

    cNameBankCommand(u32 bank, const char* name, USER_REGISTER_TYPE registerType)
        : cCommand(TARGET_SYSTEM, CMD_NAME_BANK), bank(bank), name(name),
          registerType(registerType)
    {
    }
};

class cCommentBankCommand : public cCommand {
public:
    u32 bank;
    const char* comment;
    USER_REGISTER_TYPE registerType;

    cCommentBankCommand(u32 bank, const char* comment, USER_REGISTER_TYPE registerType)
        : cCommand(TARGET_SYSTEM, CMD_COMMENT_BANK), bank(bank), comment(comment),
          registerType(registerType)
    {
    }
};

class cCopyBankCommand : public cCommand {
public:
    u32 sourceBank;
    u32 destinationBank;
    // The partition type applies to both banks of the copy, which may sit in different register
    // sets.
    PARTITION_TYPE partitionType;
    USER_REGISTER_TYPE sourceRegisterType;
    USER_REGISTER_TYPE destinationRegisterType;

    cCopyBankCommand(u32 sourceBank, u32 destinationBank, PARTITION_TYPE partitionType,
                     USER_REGISTER_TYPE sourceRegisterType,
                     USER_REGISTER_TYPE destinationRegisterType)
        : cCommand(TARGET_SYSTEM, CMD_COPY_BANK), sourceBank(sourceBank),
          destinationBank(destinationBank), partitionType(partitionType),
          sourceRegisterType(sourceRegisterType), destinationRegisterType(destinationRegisterType)
    {
    }
};

class cFormatFloppyCommand : public cCommand {
public:
    cFormatFloppyCommand() : cCommand(TARGET_SYSTEM, CMD_FORMAT_FLOPPY) {}
};

class cFlushFloppyCommand : public cCommand {
public:
    cFlushFloppyCommand() : cCommand(TARGET_SYSTEM, CMD_FLUSH_FLOPPY) {}
};

class cLoadFloppyCommand : public cCommand {
public:
    cLoadFloppyCommand() : cCommand(TARGET_SYSTEM, CMD_LOAD_FLOPPY) {}
};

class cDeleteProgramCommand : public cCommand {
public:
    u32 bank;
    u32 program;
    // flag is declared before registerType, although the constructor takes them in the other
    // order; the members are initialized in declaration order, as the initializer list shows.
    u8 flag;
    USER_REGISTER_TYPE registerType;

    cDeleteProgramCommand(u32 bank, u32 program, USER_REGISTER_TYPE registerType, bool flag)
        : cCommand(TARGET_SYSTEM, CMD_DELETE_PROGRAM), bank(bank), program(program),
          flag(flag ? 1 : 0), registerType(registerType)
    {
    }
};

class cClearBankCommand : public cCommand {
public:
    u32 bank;
    USER_REGISTER_TYPE registerType;

    cClearBankCommand(u32 bank, USER_REGISTER_TYPE registerType)
        : cCommand(TARGET_SYSTEM, CMD_CLEAR_BANK), bank(bank), registerType(registerType)
    {
    }
};

class cSetSystemMuteCommand : public cCommand {
public:
    u8 mute;

    explicit cSetSystemMuteCommand(bool mute)
        : cCommand(TARGET_SYSTEM, CMD_SET_SYSTEM_MUTE), mute(mute ? 1 : 0)
    {
    }
};

class cGetSystemMuteCommand : public cCommand {
public:
    u8 mute; // out

    cGetSystemMuteCommand() : cCommand(TARGET_SYSTEM, CMD_GET_SYSTEM_MUTE), mute(0) {}
};

// Asks whether the algorithm a stored program names would run on a partition type.
class cCheckPresetRunStatusCommand : public cCommand {
public:
    PresetInfoStructure preset; // a copy, so the sender's record may change meanwhile
    PARTITION_TYPE partitionType;
    // 0 until the core answers; 1 means the preset's algorithm would run on the given partition
    // type.
    u8 willRun; // out

    cCheckPresetRunStatusCommand(const PresetInfoStructure& preset, PARTITION_TYPE partitionType)
        : cCommand(TARGET_SYSTEM, CMD_CHECK_PRESET_RUN_STATUS), preset(preset),
          partitionType(partitionType), willRun(0)
    {
    }
};

class cGetStoredInputsCommand : public cCommand {
public:
    // The core writes the stored selection through this pointer, so it must point at a live
    // UNIT_INPUT_REQUEST.
    UNIT_INPUT_REQUEST* request; // filled by the core
    PARTITION_GROUP group;
    u8 doubleSpeed;

    // The unit goes to cCommand, so this query addresses one DSP unit (0 to 2), unlike the bank
    // and floppy records.
    cGetStoredInputsCommand(DSP_UNIT_ID unit, PARTITION_GROUP group, bool doubleSpeed,
                            UNIT_INPUT_REQUEST* request)
        : cCommand(TARGET_SYSTEM, CMD_GET_STORED_INPUTS, unit), request(request), group(group),
          doubleSpeed(doubleSpeed ? 1 : 0)
    {
    }
};

class cGetStoredOutputsCommand : public cCommand {
public:
    UNIT_OUTPUT_REQUEST* request; // filled by the core
    PARTITION_GROUP group;
    u8 doubleSpeed;

    // Mirrors the input query: the same group and speed fields, but the stored outputs go into a
    // UNIT_OUTPUT_REQUEST.
    cGetStoredOutputsCommand(DSP_UNIT_ID unit, PARTITION_GROUP group, bool doubleSpeed,
                             UNIT_OUTPUT_REQUEST* request)
        : cCommand(TARGET_SYSTEM, CMD_GET_STORED_OUTPUTS, unit), request(request), group(group),
          doubleSpeed(doubleSpeed ? 1 : 0)
    {
    }
};
