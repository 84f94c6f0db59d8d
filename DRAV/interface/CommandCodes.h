#pragma once
// Executors (COMMAND_TARGET) and command numbers (COMMAND) of the command records, with
// the constants every sender and executor shares.
#include "platform/os/Types.h"

// Which thread executes a command.
enum COMMAND_TARGET : u32 {
    TARGET_SYSTEM = 0,        // the core's command thread
    TARGET_UNIT = 1,          // the unit thread of the unit named in the header
    TARGET_PARTITION = 2,     // the partition named by the partition tag, or its own parameters
    TARGET_NONE = 3,          // answered 401
    TARGET_INPUT_SHELL = 4,   // a parameter of the partition's input shell
    TARGET_OUTPUT_SHELL = 5,  // a parameter of the partition's output shell
    TARGET_ALGORITHM = 6,     // a parameter of the partition's running algorithm
    TARGET_SOFT_ROW = 7,      // the parameter a soft-row slot of the partition names
    TARGET_AUTOMATION = 8,
};

// Every command number with its stable name; the enumeration and the name table
// (FindCommandString) are both built from this one list.
#define ORVEX_COMMAND_LIST(X)                  \
    X(CMD_SET_WORDCLOCK_SOURCE, 0)             \
    X(CMD_GET_SAMPLE_RATE, 1)                  \
    X(CMD_ALGORITHM_INFO, 2)                   \
    X(CMD_GET_BANK_DATA, 4)                    \
    X(CMD_NAME_BANK, 5)                        \
    X(CMD_COMMENT_BANK, 6)                     \
    X(CMD_COPY_BANK, 7)                        \
    X(CMD_FORMAT_FLOPPY, 8)                    \
    X(CMD_FLUSH_FLOPPY, 9)                     \
    X(CMD_LOAD_FLOPPY, 10)                     \
    X(CMD_DELETE_PROGRAM, 11)                  \
    X(CMD_CLEAR_BANK, 12)                      \
    X(CMD_SET_SYSTEM_MUTE, 13)                 \
    X(CMD_GET_SYSTEM_MUTE, 14)                 \
    X(CMD_CHECK_PRESET_RUN_STATUS, 15)         \
    X(CMD_GET_STORED_INPUTS, 16)               \
    X(CMD_GET_STORED_OUTPUTS, 17)              \
    X(CMD_PARTITION_UNIT, 100)                 \
    X(CMD_UNIT_SELECT_INPUT, 101)              \
    X(CMD_UNIT_SELECT_OUTPUT, 102)             \
    X(CMD_LOAD_PROGRAM, 200)                   \
    X(CMD_SAVE_PROGRAM, 201)                   \
    X(CMD_SET_COMPARE_MODE, 202)               \
    X(CMD_LOAD_RAW_ALGORITHM, 203)             \
    X(CMD_SET_SOFT_ROW_SLOT, 204)              \
    X(CMD_SET_PARTITION_MUTE, 205)             \
    X(CMD_SET_GLOBAL_VALUES, 206)              \
    X(CMD_SET_GLOBAL_MIX, 207)                 \
    X(CMD_SET_GLOBAL_IO, 208)                  \
    X(CMD_SET_ALL_GLOBALS, 209)                \
    X(CMD_ATTACH_PARAMETER, 210)               \
    X(CMD_DETACH_PARAMETER, 211)               \
    X(CMD_SET_PARAMETER_VALUE, 212)            \
    X(CMD_GET_PARAMETER_DISPLAY, 213)          \
    X(CMD_CREATE_SESSION, 300)                 \
    X(CMD_OPEN_SESSION, 301)                   \
    X(CMD_SAVE_SESSION, 302)                   \
    X(CMD_EXIT_SESSION, 303)                   \
    X(CMD_GET_AUTOMATION_BANK_DATA, 304)       \
    X(CMD_NAME_AUTOMATION_BANK, 305)           \
    X(CMD_COMMENT_AUTOMATION_BANK, 306)        \
    X(CMD_DELETE_SESSION, 307)                 \
    X(CMD_CLEAR_AUTOMATION_BANK, 308)          \
    X(CMD_SET_SESSION_OFFSET, 309)             \
    X(CMD_SET_SESSION_RATE, 310)               \
    X(CMD_SET_AUTOMATION_MASTER_STATE, 311)    \
    X(CMD_SET_AUTOMATION_PARTITION_STATE, 312) \
    X(CMD_ESTIMATE_AUTOMATION_BACKUP, 313)     \
    X(CMD_REQUEST_AUTOMATION_BACKUP, 314)      \
    X(CMD_CONTINUE_AUTOMATION_BACKUP, 315)     \
    X(CMD_REQUEST_AUTOMATION_RESTORE, 316)     \
    X(CMD_CONTINUE_AUTOMATION_RESTORE, 317)    \
    X(CMD_UNDO_AUTOMATION_PASS, 318)           \
    X(CMD_REDO_AUTOMATION_PASS, 319)           \
    X(CMD_SET_FLYWHEEL_COMPENSATION, 320)      \
    X(CMD_AUTOMATION_SNAPSHOT, 321)            \
    X(CMD_SET_WORKING_SESSION_NAME, 322)       \
    X(CMD_SET_WORKING_SESSION_NOTES, 323)      \
    X(CMD_SET_DROP_IN_TIMES, 324)              \
    X(CMD_ENABLE_DROP_IN, 325)                 \
    X(CMD_GET_AUTOMATION_EVENT_DATA, 326)      \
    X(CMD_CHANGE_AUTOMATION_EVENT_TIME, 327)   \
    X(CMD_DELETE_AUTOMATION_EVENT, 328)        \
    X(CMD_GET_CURRENT_AUTOMATION_EVENT, 329)   \
    X(CMD_CORRECT_AUTOMATION_TIMECODE, 330)    \
    X(CMD_SET_AUTOMATION_SAFE_MODE, 331)

// Code 3 has no command: the core answers it 400 like any unknown code.
enum COMMAND : u32 {
#define ORVEX_COMMAND_ENUMERATOR(name, value) name = value,
    ORVEX_COMMAND_LIST(ORVEX_COMMAND_ENUMERATOR)
#undef ORVEX_COMMAND_ENUMERATOR
};

// How long a sender waits for the completion of a command.
constexpr u32 COMMAND_TIMEOUT_MS = 60000;

// Originator tag of commands the core issues to itself; tags handed to user interfaces
// start at 2.
constexpr u32 CORE_ORIGINATOR_TAG = 1;

// An owner tag or object tag of 1 in a parameter command matches any owner or object.
constexpr u32 MATCH_ANY_TAG = 1;

// The mark byte of partition and automation commands: 1 marks a state-changing command.
constexpr u8 MARK_IMMEDIATE = 0;
constexpr u8 MARK_STATE_CHANGING = 1;
