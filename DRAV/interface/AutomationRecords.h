#pragma once
// Records the automation commands fill for a user interface: the sessions of a session
// bank and a window of a machine's automation events.
#include "DRAV/interface/DravTypes.h"

#include <cstddef>

constexpr u32 SESSION_NAME_SIZE = 17;  // 16 characters and a terminator
constexpr u32 SESSION_NOTES_SIZE = 151; // 150 characters and a terminator
constexpr u32 SESSION_BANK_NAME_SIZE = 17;
constexpr u32 SESSION_BANK_COMMENT_SIZE = 101;
constexpr u32 SESSIONS_PER_BANK = 10;
constexpr u32 AUTOMATION_EVENTS_PER_BLOCK = 8;

// The first 168 bytes of a session's configuration: its name and notes.
struct SessionSummary {
    char name[SESSION_NAME_SIZE];
    char notes[SESSION_NOTES_SIZE];
};

struct SessionSlotData {
    u8 valid;
    u8 loadable;
    SessionSummary summary;
};

struct SessionBankDataStructure {
    char name[SESSION_BANK_NAME_SIZE];
    char comment[SESSION_BANK_COMMENT_SIZE];
    SessionSlotData sessions[SESSIONS_PER_BANK];
};

enum AUTOMATION_EVENT_KIND : u32 {
    AUTOMATION_EVENT_PROGRAM_CHANGE = 0,
    AUTOMATION_EVENT_MUTE_ON = 1,
    AUTOMATION_EVENT_MUTE_OFF = 2,
};

struct AutomationEventRecord {
    u32 kind;             // AUTOMATION_EVENT_KIND
    TIMECODE_STATUS time; // converted with the session's rate
    u32 bank;
    u32 program;
};

// Up to eight events of one machine from the first index on.
struct AutomationEventDataBlock {
    u32 firstIndex;
    u32 count;
    AutomationEventRecord events[AUTOMATION_EVENTS_PER_BLOCK];
};

static_assert(sizeof(SessionSummary) == 168);
static_assert(sizeof(SessionSlotData) == 170);
static_assert(offsetof(SessionSlotData, summary) == 2);
static_assert(sizeof(SessionBankDataStructure) == 1818);
static_assert(offsetof(SessionBankDataStructure, sessions) == 118);
static_assert(sizeof(AutomationEventRecord) == 16);
static_assert(sizeof(AutomationEventDataBlock) == 136);
static_assert(offsetof(AutomationEventDataBlock, events) == 8);
