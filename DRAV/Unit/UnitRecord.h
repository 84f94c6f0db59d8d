#pragma once
// The stored state of one DSP unit (640 bytes, little-endian): its input and output
// selections and one record per partition. Kept in the unit and mirrored into the saved
// system state, one slot per unit, partition group and speed.
#include "DRAV/interface/UnitRequests.h"
#include "platform/os/Types.h"

#include <cstddef>

constexpr u32 UNIT_RECORD_PARTITIONS = 4;
constexpr u32 UNIT_RECORD_GLOBALS = 49;
constexpr u32 PROGRAM_FAMILY_NONE = 16383;  // an algorithm without a program
// Family and number of a partition record that holds no program: the slots beyond a
// group's machines, and a machine whose start names none.
constexpr u32 PARTITION_RECORD_NO_PROGRAM = 0xFFFFFFFF;

#pragma pack(push, 1)
struct PARTITION_RECORD {
  u32 programFamily;
  u32 programNumber;
  u8 mute;
  u8 globalMix;
  u8 globalIO;
  u8 spare0;
  u16 globals[UNIT_RECORD_GLOBALS];
  u8 spare1[2];
};

struct UNIT_RECORD {
  UNIT_INPUT_REQUEST inputs;
  UNIT_OUTPUT_REQUEST outputs;
  PARTITION_RECORD partitions[UNIT_RECORD_PARTITIONS];
};
#pragma pack(pop)
static_assert(sizeof(PARTITION_RECORD) == 112);
static_assert(offsetof(PARTITION_RECORD, globals) == 12);
static_assert(sizeof(UNIT_RECORD) == 640);
static_assert(offsetof(UNIT_RECORD, partitions) == 192);
