/*
 * Copies a built-in group row into the database's record: the id, the machine count, each
 * machine's type and input mask, and the three texts byte for byte. Every channel mask is mirrored
 * on the way for the record's readers.
 */
#include "DRAV/Unit/PartitionGroupRecords.h"

#include <cstring>

namespace {
// The group rows keep bit c for channel c (as the machine descriptors do); the database
// record's readers take bit 7 - c for channel c.
constexpr u8 ChannelBitsForReaders(u8 mask) {
  // Mirrors the eight bits, so 0x03 (channels 0 and 1) becomes 0xC0.
  u8 reversed = 0;
  for (u32 channel = 0; channel < 8; ++channel)
    if ((mask & (1u << channel)) != 0) reversed |= static_cast<u8>(0x80u >> channel);
  return reversed;
}
}  // namespace

DatabasePartitionGroup MakeDatabasePartitionGroup(const PARTITION_GROUP_ROW& row) {
  DatabasePartitionGroup group{};
  group.id = row.id;
  group.machineCount = row.machineCount;
  // Stops at the record's array size even when the row lists more machines.
  for (u32 i = 0; i < row.machineCount && i < std::size(group.machineTypes); ++i) {
    group.machineTypes[i] = static_cast<PARTITION_TYPE>(row.machines[i][MD_TYPE]);
    group.machineMasks[i] =
        ChannelBitsForReaders(static_cast<u8>(row.machines[i][MD_INPUT_BUS_MASK]));
  }
  // The asserts make each memcpy move exactly one whole field, terminator included.
  static_assert(sizeof group.name == sizeof row.name);
  static_assert(sizeof group.description == sizeof row.description);
  static_assert(sizeof group.information.text == sizeof row.information);
  std::memcpy(group.name, row.name, sizeof group.name);
  std::memcpy(group.description, row.description, sizeof group.description);
  std::memcpy(group.information.text, row.information, sizeof group.information.text);
  group.firstMask = ChannelBitsForReaders(row.firstMask);
  group.secondMask = ChannelBitsForReaders(row.secondMask);
  group.available = 1;
  return group;
}
