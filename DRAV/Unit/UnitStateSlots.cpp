/*
 * Maps each (unit, partition group, speed) to a fixed 640-byte slot in the saved system state, and
 * builds the record a group starts with before anything was stored. FindUnitRecordSlot finds the
 * group in the speed's slot table. StoreUnitRecord and LoadUnitRecord copy a whole UNIT_RECORD
 * into or out of that slot. DefaultUnitRecord fills a record from the group's machine list. Slots
 * are laid out unit by unit: all of unit 0's groups first, then all of unit 1's.
 */
#include "DRAV/Unit/UnitStateSlots.h"

#include "DRAV/Unit/PartitionGroups.h"
#include "platform/enums/Errval.h"

#include <algorithm>
#include <cstring>

namespace {
// Program family and number that DefaultUnitRecord gives a cascade head; the next line gives those
// of every other machine.
constexpr u32 kHeadFamily = 8, kHeadNumber = 2;
constexpr u32 kFamily = 0, kNumber = 1;

// The slot order of each speed's records.
constexpr PARTITION_GROUP kNormalSlots[SYSTEM_STATE_NORMAL_RECORDS / SYSTEM_STATE_UNITS] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 63};
// A group's position in its speed's list is its slot index inside one unit's block, so a group
// missing from the list has no slot at all.
constexpr PARTITION_GROUP kDoubleSlots[SYSTEM_STATE_DOUBLE_RECORDS / SYSTEM_STATE_UNITS] = {
    64, 65, 66, 67, 68, 72, 127};
// Each list must name every group of its speed once, so that the records per speed split evenly
// over the units.
static_assert(std::size(kNormalSlots) == PARTITION_GROUPS_NORMAL);
static_assert(std::size(kDoubleSlots) == PARTITION_GROUPS_DOUBLE);
static_assert(sizeof(UNIT_RECORD) == SYSTEM_STATE_UNIT_RECORD_BYTES);
}  // namespace

bool DefaultUnitRecord(PARTITION_GROUP group, bool doubleSpeed, UNIT_RECORD* record) {
  std::memset(record, 0, sizeof *record);
  DefaultUnitRequest(&record->inputs);
  DefaultUnitRequest(&record->outputs);
  const PARTITION_GROUP_ROW* row = FindPartitionGroup(group, doubleSpeed);
  for (u32 i = 0; i < UNIT_RECORD_PARTITIONS; ++i) {
    PARTITION_RECORD& partition = record->partitions[i];
    // Every partition starts with no program, and only positions below the group's machine count
    // are overwritten, so a missing row leaves all four at 0xFFFFFFFF.
    partition.programFamily = partition.programNumber = PARTITION_RECORD_NO_PROGRAM;
    if (row == nullptr || i >= row->machineCount) continue;
    const bool head = row->machines[i][MD_KIND] == MACHINE_CASCADE_HEAD;
    partition.programFamily = head ? kHeadFamily : kFamily;
    partition.programNumber = head ? kHeadNumber : kNumber;
  }
  return row != nullptr;
}

u8* FindUnitRecordSlot(SYSTEM_STATE* state, u32 unit, PARTITION_GROUP group, bool doubleSpeed) {
  if (unit >= SYSTEM_STATE_UNITS) return nullptr;
  const PARTITION_GROUP* first = doubleSpeed ? std::begin(kDoubleSlots) : std::begin(kNormalSlots);
  const PARTITION_GROUP* last = doubleSpeed ? std::end(kDoubleSlots) : std::end(kNormalSlots);
  const PARTITION_GROUP* found = std::find(first, last, group);
  if (found == last) return nullptr;
  // Unit-major index: at normal speed there are 10 groups, so unit 1 with group 63 (list position
  // 9) gives 1 * 10 + 9 = 19; at double speed there are 7, so unit 2 with group 72 (position 5)
  // gives 2 * 7 + 5 = 19.
  const u32 index = unit * static_cast<u32>(last - first) + static_cast<u32>(found - first);
  return doubleSpeed ? state->doubleUnitRecords[index] : state->normalUnitRecords[index];
}

ERRVAL StoreUnitRecord(SYSTEM_STATE* state, u32 unit, const UNIT_RECORD& record,
                       PARTITION_GROUP group, bool doubleSpeed) {
  u8* slot = FindUnitRecordSlot(state, unit, group, doubleSpeed);
  if (slot == nullptr) return ERRVAL_NOT_FOUND;
  std::memcpy(slot, &record, sizeof record);
  return 0;
}

ERRVAL LoadUnitRecord(SYSTEM_STATE* state, u32 unit, UNIT_RECORD* record, PARTITION_GROUP group,
                      bool doubleSpeed) {
  const u8* slot = FindUnitRecordSlot(state, unit, group, doubleSpeed);
  // On a missing slot the caller's record is left untouched, which lets a caller pre-fill it with
  // DefaultUnitRecord and keep that as the fallback.
  if (slot == nullptr) return ERRVAL_NOT_FOUND;
  std::memcpy(record, slot, sizeof *record);
  return 0;
}
