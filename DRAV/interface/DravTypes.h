#pragma once
// Value types shared by the control core and every user interface: unit and partition
// addressing, bank register sets, clock, time code and automation states.
// Each is a 32-bit value wherever it appears in a record.
#include "platform/os/Types.h"

#include <bit>

static_assert(std::endian::native == std::endian::little,
              "stored and wire records are laid out little-endian");

// DSP unit (card) index 0 to 2; DSP_UNIT_NONE when a record addresses no unit.
using DSP_UNIT_ID = u32;
constexpr DSP_UNIT_ID DSP_UNIT_NONE = 0xFFFFFFFFu;
constexpr u32 MAX_DSP_UNITS = 3;
constexpr u32 MAX_PARTITIONS_PER_UNIT = 4;

// Identifier of a partition group (the way a card is divided into machines).
using PARTITION_GROUP = u32;
// A partition group's information block holds one name of this many bytes per machine
// (machine i's at i times the size, each terminated within its field).
constexpr u32 PARTITION_GROUP_MACHINE_NAME_SIZE = 33;

// Sample rate in Hz: 44100, 48000, and at double speed 88200, 96000.
using SAMPLE_RATE = u32;

// Hours (bits 0-7), minutes (8-15), seconds (16-23) and frames (24-31) in one word.
using TIMECODE_STATUS = u32;

constexpr TIMECODE_STATUS MakeTimecode(u8 hours, u8 minutes, u8 seconds, u8 frames)
{
    return static_cast<u32>(hours) | (static_cast<u32>(minutes) << 8) |
           (static_cast<u32>(seconds) << 16) | (static_cast<u32>(frames) << 24);
}

enum PARTITION_TYPE : u32 {
    PARTITION_TYPE_STEREO = 0,
    PARTITION_TYPE_FIVE_CHANNEL = 1,
    PARTITION_TYPE_EIGHT_CHANNEL = 2,
    PARTITION_TYPE_FOUR_CHANNEL = 3,
};

enum USER_REGISTER_TYPE : u32 {
    REGISTER_CURRENT_SET = 0,
    REGISTER_USER = 1,
    REGISTER_SESSION = 2,
};

enum WORD_CLOCK_SOURCE : u32 {
    WORD_CLOCK_INTERNAL_44K1 = 0,
    WORD_CLOCK_INTERNAL_48K = 1,
    WORD_CLOCK_EXTERNAL = 2,
    WORD_CLOCK_AES_CARD_1 = 3,
    WORD_CLOCK_AES_CARD_2 = 4,
};

enum TIMECODE_RATE : u32 {
    TIMECODE_RATE_24 = 0,
    TIMECODE_RATE_25 = 1,
    TIMECODE_RATE_30_DROP_29_97 = 2,
    TIMECODE_RATE_30 = 3,
    TIMECODE_RATE_30_AT_29_97 = 4,
    TIMECODE_RATE_30_DROP = 5,
};

enum AUTOMATION_MASTER_STATE : u32 {
    AUTOMATION_STOP = 0,
    AUTOMATION_READ = 1,
    AUTOMATION_WRITE = 2,
    AUTOMATION_DROP_IN = 3,
};

enum PARTITION_AUTOMATION_STATE : u32 {
    PARTITION_NOT_AUTOMATED = 0,
    PARTITION_AUTOMATION_READ = 1,
    PARTITION_WRITE_PASS = 2,
    PARTITION_TOUCH_PASS = 3,
};

enum AUTOMATION_SNAPSHOT_TYPE : u32 {
    SNAPSHOT_TO_NEXT_PROGRAM_CHANGE = 0,
    SNAPSHOT_TO_END = 1,
};

enum UNDO_STATUS : u32 {
    UNDO_NONE = 0,
    UNDO_AVAILABLE = 1,
    REDO_AVAILABLE = 2,
};

// Standard parameters, or delay voice parameters in voices of ten (10 x voice + k).
enum PARAMETER_TYPE : u32 {
    PARAMETER_TYPE_STANDARD = 0,
    PARAMETER_TYPE_VOICE = 1,
};

enum IO_CARD_IDENTIFIER : u32 {
    IO_CARD_CLOCK_MIDI = 0,
    IO_CARD_ANALOG_IN_1 = 1,
    IO_CARD_ANALOG_IN_2 = 2,
    IO_CARD_ANALOG_OUT_1 = 3,
    IO_CARD_ANALOG_OUT_2 = 4,
    IO_CARD_AES_1 = 5,
    IO_CARD_AES_2 = 6,
    IO_CARD_AES_3 = 7,
    IO_CARD_DSP_1 = 256,
    IO_CARD_DSP_2 = 257,
    IO_CARD_DSP_3 = 258,
    IO_CARD_NONE = 259,
};

// Why a partition's program changed: a load, or compare mode switched on or off.
enum PROGRAM_CHANGE_MODE : u32 {
    PROGRAM_CHANGE_LOAD = 0,
    PROGRAM_CHANGE_COMPARE_ON = 1,
    PROGRAM_CHANGE_COMPARE_OFF = 2,
};
