/*
 * Builds the saved power-up state and runs two power-up passes over it. SetSystemStateDefaults
 * sets the whole record. CheckStoredGroups and CheckStoredPrograms replace the stored groups and
 * programs that the partition-group tables no longer allow. Unit records are reached through each
 * speed's partition-group rows and pass through LoadUnitRecord and StoreUnitRecord, so every row
 * id of every speed has one record per unit.
 */
#include "DRAV/State/SystemState.h"

#include "DRAV/Unit/PartitionGroups.h"
#include "DRAV/Unit/UnitStateSlots.h"

#include <cstring>

namespace {
constexpr u32 kNoCard = 259;
constexpr u32 kDefaultNormalGroup = 1;
constexpr u32 kDefaultDoubleGroup = 65;
constexpr u32 kDefaultWordclockSource = 1;
}  // namespace

void SetSystemStateDefaults(SYSTEM_STATE* state) {
  // Zeroing first leaves the spare bytes and every field not set below at zero.
  std::memset(state, 0, sizeof(*state));
  state->wordclockSource = kDefaultWordclockSource;
  for (u32 unit = 0; unit < SYSTEM_STATE_UNITS; ++unit) {
    state->normalGroup[unit] = kDefaultNormalGroup;
    state->doubleGroup[unit] = kDefaultDoubleGroup;
  }
  for (u32 i = 0; i < 3; ++i) {
    state->ioInputCards[i] = kNoCard;
    state->ioOutputCards[i] = kNoCard;
  }
  for (bool doubleSpeed : {false, true}) {
    const PARTITION_GROUP_ROW* row = nullptr;
    // Walks the rows until GetPartitionGroupRow returns null, so the table decides how many groups
    // there are.
    for (u32 i = 0; (row = GetPartitionGroupRow(doubleSpeed, i)) != nullptr; ++i) {
      UNIT_RECORD record;
      DefaultUnitRecord(row->id, doubleSpeed, &record);
      for (u32 unit = 0; unit < SYSTEM_STATE_UNITS; ++unit)
        StoreUnitRecord(state, unit, record, row->id, doubleSpeed);
    }
  }
}

void CheckStoredGroups(SYSTEM_STATE* state) {
  for (u32 unit = 0; unit < SYSTEM_STATE_UNITS; ++unit) {
    if (FindPartitionGroup(state->normalGroup[unit], false) == nullptr) state->normalGroup[unit] = kDefaultNormalGroup;
    if (FindPartitionGroup(state->doubleGroup[unit], true) == nullptr) state->doubleGroup[unit] = kDefaultDoubleGroup;
  }
}

bool CheckStoredPrograms(SYSTEM_STATE* state) {
  bool changed = false;
  for (bool doubleSpeed : {false, true}) {
    const PARTITION_GROUP_ROW* row = nullptr;
    for (u32 i = 0; (row = GetPartitionGroupRow(doubleSpeed, i)) != nullptr; ++i) {
      for (u32 unit = 0; unit < SYSTEM_STATE_UNITS; ++unit) {
        UNIT_RECORD record;
        // A record that LoadUnitRecord cannot load is skipped and left as stored.
        if (LoadUnitRecord(state, unit, &record, row->id, doubleSpeed) != 0) continue;
        bool mended = false;
        for (u32 slot = row->machineCount; slot < UNIT_RECORD_PARTITIONS; ++slot) {
          PARTITION_RECORD& partition = record.partitions[slot];
          // A slot counts as empty only when both family and number are NO_PROGRAM; a slot with
          // just one of them set is cleared as well.
          if (partition.programFamily == PARTITION_RECORD_NO_PROGRAM &&
              partition.programNumber == PARTITION_RECORD_NO_PROGRAM)
            continue;
          partition.programFamily = partition.programNumber = PARTITION_RECORD_NO_PROGRAM;
          mended = true;
        }
        // Only records that changed are written back.
        if (mended) StoreUnitRecord(state, unit, record, row->id, doubleSpeed);
        changed = changed || mended;
      }
    }
  }
  return changed;
}

namespace {
template <typename Request>
void FillDefault(Request* request) {
  std::memset(request, 0, sizeof(*request));
  // Channel i starts on entry i; the zeroed card position and identifier give card 0.
  for (u32 i = 0; i < UNIT_CHANNEL_COUNT; ++i) request->channel[i] = i;
}
}  // namespace

void DefaultUnitRequest(UNIT_INPUT_REQUEST* request) { FillDefault(request); }
void DefaultUnitRequest(UNIT_OUTPUT_REQUEST* request) { FillDefault(request); }
