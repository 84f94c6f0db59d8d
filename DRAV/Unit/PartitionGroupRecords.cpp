#include "DRAV/Unit/PartitionGroupRecords.h"

#include <cstring>

DatabasePartitionGroup MakeDatabasePartitionGroup(const PARTITION_GROUP_ROW& row) {
  DatabasePartitionGroup group{};
  group.id = row.id;
  group.machineCount = row.machineCount;
  for (u32 i = 0; i < row.machineCount && i < std::size(group.machineTypes); ++i)
    group.machineTypes[i] = static_cast<PARTITION_TYPE>(row.machines[i][MD_TYPE]);
  static_assert(sizeof group.name == sizeof row.name);
  static_assert(sizeof group.description == sizeof row.description);
  static_assert(sizeof group.information.text == sizeof row.information);
  std::memcpy(group.name, row.name, sizeof group.name);
  std::memcpy(group.description, row.description, sizeof group.description);
  std::memcpy(group.information.text, row.information, sizeof group.information.text);
  group.firstMask = row.firstMask;
  group.secondMask = row.secondMask;
  group.available = 1;
  return group;
}
