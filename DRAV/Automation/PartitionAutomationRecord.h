#pragma once
// The automation engine's record of one partition (machine): the parameter slots of its
// three lists, their counts and dirty flags, the ten global slots that follow the soft
// row, the request block exchanged with the partition, the record's lock and the
// partition that owns it. Shared with the partition and its parameters; every access of
// the request block and of a slot's flags holds the lock.
#include "DRAV/Parameter/PARAMETER_AUTOMATION_SLOT.h"
#include "DRAV/Partition/iPartitionAutomation.h"
#include "DRAV/interface/SoftRowSlot.h"
#include "platform/os/Types.h"

constexpr u32 AUTOMATION_MAIN_LIST_SLOTS = 128;
constexpr u32 AUTOMATION_LIST_A_FIRST = 128;
constexpr u32 AUTOMATION_LIST_A_SLOTS = 24;
constexpr u32 AUTOMATION_LIST_B_FIRST = 152;
constexpr u32 AUTOMATION_LIST_B_SLOTS = 24;
constexpr u32 AUTOMATION_SLOT_COUNT = 176;
constexpr u32 AUTOMATION_UNITS = 3;
constexpr u32 AUTOMATION_PARTITIONS_PER_UNIT = 4;
constexpr u32 AUTOMATION_RECORD_COUNT = AUTOMATION_UNITS * AUTOMATION_PARTITIONS_PER_UNIT;

struct PARTITION_AUTOMATION_RECORD {
  u32 partitionState;  // PARTITION_AUTOMATION_STATE
  u32 listACount;
  u32 listBCount;
  u32 mainCount;
  u8 listADirty;
  u8 listBDirty;
  u8 mainDirty;
  PARAMETER_AUTOMATION_SLOT slots[AUTOMATION_SLOT_COUNT];
  PARAMETER_AUTOMATION_SLOT* globalSlots[SOFT_ROW_SLOT_COUNT];
  PARTITION_AUTOMATION_REQUEST request;
  void* lock;
  iAutomatedPartition* owner;
};
