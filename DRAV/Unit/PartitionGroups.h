#pragma once
// The built-in partition groups: the ways a DSP card can be divided into machines, ten at
// normal speed and seven at double speed, each with its machine descriptors.
#include "DRAV/Unit/MachineDescriptors.h"
#include "DRAV/interface/DravTypes.h"
#include "platform/os/Types.h"

constexpr u32 PARTITION_GROUPS_NORMAL = 10;
constexpr u32 PARTITION_GROUPS_DOUBLE = 7;
// Group ids from this one on belong to the double-speed table.
constexpr PARTITION_GROUP PARTITION_GROUP_FIRST_DOUBLE = 64;
constexpr PARTITION_GROUP PARTITION_GROUP_NONE = 0xFFFFFFFF;

struct PARTITION_GROUP_ROW {
  PARTITION_GROUP id;
  u32 machineCount;
  char name[33];
  char description[101];
  char information[132];            // the machines' names (PARTITION_GROUP_MACHINE_NAME_SIZE)
  const MACHINE_DESCRIPTOR* machines;  // machineCount descriptors
  u8 firstMask;                     // unit inputs the group's machines take
  u8 secondMask;                    // unit outputs they feed
};
static_assert(sizeof(PARTITION_GROUP_ROW::information) ==
              MAX_PARTITIONS_PER_UNIT * PARTITION_GROUP_MACHINE_NAME_SIZE);

// Row index of a speed's table (0 to 9 or 0 to 6); null beyond it.
const PARTITION_GROUP_ROW* GetPartitionGroupRow(bool doubleSpeed, u32 index);
// By id in the table of the given speed; null when the id is not in it.
const PARTITION_GROUP_ROW* FindPartitionGroup(PARTITION_GROUP id, bool doubleSpeed);
// The speed an id belongs to.
constexpr bool IsDoubleSpeedGroup(PARTITION_GROUP id) {
  return id != PARTITION_GROUP_NONE && id >= PARTITION_GROUP_FIRST_DOUBLE;
}
