#pragma once
// One notification from the core to every attached user interface: what changed (type),
// where (unit, partition), who caused it (originator tag) and the new value (payload).
// The core builds it on its stack for the duration of one delivery.
#include "platform/os/Types.h"

#include <cstring>

enum DATABASE_RESPONSE_TYPE : u32 {
    RESPONSE_CONFIGURATION_CHANGE = 0,
    RESPONSE_PROGRAM_CHANGE = 1,
    RESPONSE_PARTITION_MUTE = 2,
    RESPONSE_SYSTEM_MUTE = 3,
    RESPONSE_AES_VALID = 4,
    RESPONSE_TEXT_MESSAGE = 5,
    RESPONSE_WORDCLOCK_SOURCE = 6,
    RESPONSE_SAMPLE_RATE = 7,
    RESPONSE_CLOCK_LOCK = 8,
    RESPONSE_JITTER = 9,
    RESPONSE_DOUBLESPEED_MATCH = 10,
    RESPONSE_BANK_CHANGE = 11,
    RESPONSE_SOFT_ROW_CHANGE = 12,
    RESPONSE_UNIT_INPUT_SELECTION = 13,
    RESPONSE_UNIT_OUTPUT_SELECTION = 14,
    RESPONSE_SYSTEM_RESTORE = 15,
    RESPONSE_FLOPPY_FORMAT = 16,
    RESPONSE_FLOPPY_FLUSH = 17,
    RESPONSE_FLOPPY_LOAD = 18,
    RESPONSE_FLOPPY_BANK_PROGRESS = 19,
    RESPONSE_BACKUP_STATE = 20,
    RESPONSE_RESTORE_STATE = 21,
    RESPONSE_FLOPPY_PROGRESS = 22,
    RESPONSE_GLOBAL_MIX = 23,
    RESPONSE_GLOBAL_IO = 24,
    RESPONSE_DSP_FAULT = 25,
    RESPONSE_AUTOMATION_PENDING = 29,
    RESPONSE_AUTOMATION_COMPLETE = 30,
    RESPONSE_AUTOMATION_RUNNING = 31,
    RESPONSE_TIMECODE_RATE = 32,
    RESPONSE_TIMECODE_LOCK = 33,
    RESPONSE_TIMECODE_LOCATE = 34,
    RESPONSE_SESSION_OFFSET = 35,
    RESPONSE_SESSION_TIMECODE_RATE = 36,
    RESPONSE_AUTOMATION_MASTER_STATE = 37,
    RESPONSE_PARTITION_AUTOMATION_STATE = 38,
    RESPONSE_UNDO_STATUS = 39,
    RESPONSE_TIMECODE_MATCH = 40,
    RESPONSE_FLYWHEEL_COMPENSATION = 41,
    RESPONSE_AUTOMATION_SAFE_MODE = 42,
    RESPONSE_WORKING_SESSION_NAME = 43,
    RESPONSE_WORKING_SESSION_NOTES = 44,
    RESPONSE_DROP_IN_TIMES = 45,
    RESPONSE_DROP_IN_ENABLE = 46,
    RESPONSE_AUTOMATION_EVENT_COUNT = 47,
    RESPONSE_AUTOMATION_EVENT_LOCATE = 48,
    RESPONSE_SNAPSHOT_ENABLE = 49,
};

constexpr u32 RESPONSE_TYPE_LIMIT = 50;         // types are 0 to 49
constexpr u32 RESPONSE_PAYLOAD_SIZE = 257;      // a 256-character text and its terminator
constexpr u32 RESPONSE_DSP_FAULT_TEXT_OFFSET = 12;
constexpr u32 RESPONSE_DSP_FAULT_TEXT_SIZE = 128;

class cAsynchronousDatabaseResponse {
public:
    u32 unit;          // 0 when the change concerns no unit
    u32 partition;     // partition index within the unit, 0 when none
    u32 originatorTag; // client whose command caused the change; 0 the core itself
    u32 type;          // DATABASE_RESPONSE_TYPE
    u8 payload[RESPONSE_PAYLOAD_SIZE];

    explicit cAsynchronousDatabaseResponse(DATABASE_RESPONSE_TYPE type, u32 unit = 0,
                                           u32 partition = 0, u32 originatorTag = 0)
        : unit(unit), partition(partition), originatorTag(originatorTag), type(type), payload{}
    {
    }

    // Payload words are u32 counted from the start of the payload; bytes count from its
    // start. Accesses that do not fit the payload read 0 and write nothing.
    u32 Word(u32 index) const
    {
        u32 value = 0;
        if (WordFits(index))
            std::memcpy(&value, payload + index * 4, sizeof value);
        return value;
    }

    void SetWord(u32 index, u32 value)
    {
        if (WordFits(index))
            std::memcpy(payload + index * 4, &value, sizeof value);
    }

    u8 Byte(u32 offset) const { return offset < RESPONSE_PAYLOAD_SIZE ? payload[offset] : 0; }

    void SetByte(u32 offset, u8 value)
    {
        if (offset < RESPONSE_PAYLOAD_SIZE)
            payload[offset] = value;
    }

    // Copies text into the payload from offset on, cut to fieldSize - 1 characters (and to
    // what the payload holds) and always terminated. A null text stores an empty one.
    void SetText(u32 offset, const char* text, u32 fieldSize = RESPONSE_PAYLOAD_SIZE)
    {
        if (offset >= RESPONSE_PAYLOAD_SIZE || fieldSize == 0)
            return;
        u32 room = RESPONSE_PAYLOAD_SIZE - offset;
        if (fieldSize < room)
            room = fieldSize;
        u32 length = 0;
        if (text != nullptr)
            while (length + 1 < room && text[length] != '\0')
                ++length;
        if (length > 0)
            std::memcpy(payload + offset, text, length);
        payload[offset + length] = '\0';
    }

    // The text stored from offset on; SetText keeps it terminated within the payload.
    const char* Text(u32 offset = 0) const
    {
        return reinterpret_cast<const char*>(payload) + (offset < RESPONSE_PAYLOAD_SIZE ? offset : RESPONSE_PAYLOAD_SIZE - 1);
    }

private:
    static bool WordFits(u32 index) { return index < RESPONSE_PAYLOAD_SIZE / 4; }
};
