#pragma once
// The stored configuration of an automation session (the body of "Config.arx", 2036
// bytes, little-endian): name and notes (the session's summary), clock, time-code
// settings, every unit's partition group, count and stored record, and the automation
// flags. Kept byte for byte as it lies in memory.
#include "DRAV/Automation/PartitionAutomationRecord.h"
#include "DRAV/Unit/UnitRecord.h"
#include "DRAV/interface/AutomationRecords.h"
#include "DRAV/interface/DravTypes.h"
#include "DRAV/interface/UnitRequests.h"
#include "platform/os/Types.h"

#include <bit>
#include <cstddef>

static_assert(std::endian::native == std::endian::little,
              "session records are stored as they lie in memory");

constexpr u32 SESSION_CONFIG_MAGIC = 0xFC1954FC;
constexpr u32 SESSION_CONFIG_VERSION = 6;
constexpr u32 SESSION_NAME_LENGTH = SESSION_NAME_SIZE - 1;    // 16
constexpr u32 SESSION_NOTES_LENGTH = SESSION_NOTES_SIZE - 1;  // 150

#pragma pack(push, 1)
// What a session keeps of one partition's stored record.
struct SESSION_PARTITION_RECORD {
  u8 globalMix;
  u8 globalIO;
  u16 globals[UNIT_RECORD_GLOBALS];
};

// What a session keeps of one unit's stored record: its requests and four partitions.
struct SESSION_UNIT_RECORD {
  UNIT_INPUT_REQUEST inputs;
  UNIT_OUTPUT_REQUEST outputs;
  SESSION_PARTITION_RECORD partitions[UNIT_RECORD_PARTITIONS];
};

struct SESSION_CONFIG {
  SessionSummary summary;
  u32 wordclockSource;  // WORD_CLOCK_SOURCE
  u8 doubleSpeed;
  u8 padding[3];
  TIMECODE_STATUS offset;
  u32 rate;  // TIMECODE_RATE
  u32 groups[AUTOMATION_UNITS];  // PARTITION_GROUP, 0xFFFFFFFF none
  u32 partitionCounts[AUTOMATION_UNITS];
  SESSION_UNIT_RECORD units[AUTOMATION_UNITS];
  u32 masterStateFlag;  // 1 when the master state was last set to anything but stop
  u32 partitionFlags[AUTOMATION_RECORD_COUNT];  // unit * 4 + partition
};

// "Config.arx": the header, then the configuration.
struct CONFIG_ARCHIVE_HEADER {
  u32 magic;
  u32 version;
};
#pragma pack(pop)

static_assert(sizeof(SESSION_PARTITION_RECORD) == 100);
static_assert(sizeof(SESSION_UNIT_RECORD) == 592);
static_assert(offsetof(SESSION_UNIT_RECORD, partitions) == 192);
static_assert(sizeof(SESSION_CONFIG) == 2036);
static_assert(offsetof(SESSION_CONFIG, wordclockSource) == 168);
static_assert(offsetof(SESSION_CONFIG, doubleSpeed) == 172);
static_assert(offsetof(SESSION_CONFIG, offset) == 176);
static_assert(offsetof(SESSION_CONFIG, rate) == 180);
static_assert(offsetof(SESSION_CONFIG, groups) == 184);
static_assert(offsetof(SESSION_CONFIG, partitionCounts) == 196);
static_assert(offsetof(SESSION_CONFIG, units) == 208);
static_assert(offsetof(SESSION_CONFIG, masterStateFlag) == 1984);
static_assert(offsetof(SESSION_CONFIG, partitionFlags) == 1988);
static_assert(sizeof(CONFIG_ARCHIVE_HEADER) + sizeof(SESSION_CONFIG) == 2044);

// A new configuration: "New Session", empty notes, offset 0, rate 3, zeros elsewhere.
void InitSessionConfig(SESSION_CONFIG* config);
