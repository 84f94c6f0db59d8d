#pragma once
// The saved power-up state (stored in System.cfg, little-endian, 32,716 bytes). The unit
// records are kept as raw 640-byte slots (DRAV/Unit/UnitStateSlots.h reads and writes
// them).
#include "DRAV/interface/UnitRequests.h"
#include "platform/os/Types.h"

#include <cstddef>

constexpr u32 SYSTEM_STATE_UNIT_RECORD_BYTES = 640;
constexpr u32 SYSTEM_STATE_NORMAL_RECORDS = 30;
constexpr u32 SYSTEM_STATE_DOUBLE_RECORDS = 21;
constexpr u32 SYSTEM_STATE_UNITS = 3;

#pragma pack(push, 1)
struct SYSTEM_STATE {
  u32 wordclockSource;
  u8 doubleSpeed;
  u8 systemMute;
  u8 spare0[2];
  u8 normalUnitRecords[SYSTEM_STATE_NORMAL_RECORDS][SYSTEM_STATE_UNIT_RECORD_BYTES];
  u8 doubleUnitRecords[SYSTEM_STATE_DOUBLE_RECORDS][SYSTEM_STATE_UNIT_RECORD_BYTES];
  u32 normalGroup[SYSTEM_STATE_UNITS];
  u32 doubleGroup[SYSTEM_STATE_UNITS];
  u32 ioUnitCount;
  u32 ioInputCardCount;
  u32 ioOutputCardCount;
  u32 ioInputCards[3];
  u32 ioOutputCards[3];
  u32 flywheelCompensation;
  u8 safeMode;
  u8 spare1[3];
};
#pragma pack(pop)
static_assert(sizeof(SYSTEM_STATE) == 32716);
static_assert(offsetof(SYSTEM_STATE, normalUnitRecords) == 8);
static_assert(offsetof(SYSTEM_STATE, doubleUnitRecords) == 19208);
static_assert(offsetof(SYSTEM_STATE, normalGroup) == 32648);
static_assert(offsetof(SYSTEM_STATE, ioUnitCount) == 32672);
static_assert(offsetof(SYSTEM_STATE, flywheelCompensation) == 32708);

// Word clock 1, normal speed, no mute, groups 1 and 65, no I/O cards (identifier 259),
// and every unit record slot holding its group's default record.
void SetSystemStateDefaults(SYSTEM_STATE* state);

// The power-up check of the stored partition groups: a unit's group that is not in its
// speed's table becomes that speed's default group (1 or 65).
void CheckStoredGroups(SYSTEM_STATE* state);

// The power-up check of the stored programs: a slot beyond its group's machines that
// holds a program holds none again (family and number 0xFFFFFFFF), as a file written by
// a session open that stored its machine files' starts there would not. True when it
// changed anything.
bool CheckStoredPrograms(SYSTEM_STATE* state);

// The input or output request of a default unit record: card 0, channel i.
void DefaultUnitRequest(UNIT_INPUT_REQUEST* request);
void DefaultUnitRequest(UNIT_OUTPUT_REQUEST* request);
