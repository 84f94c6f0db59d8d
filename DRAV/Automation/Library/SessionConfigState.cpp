/*
 * Moves a session's clock, speed, partition groups and unit records between a SESSION_CONFIG and
 * the saved system state, each function under the state's mutex. The state keeps one group per
 * unit for each speed, and every unit record is loaded and stored by unit, group and speed.
 * Applying overlays the stored parts onto each loaded record and clears its programs.
 * StoreMachineStarts, run after the machines are restored, then fills those programs in. Capturing
 * copies the same parts back into a configuration.
 */
#include "DRAV/Automation/Library/SessionConfigState.h"

#include "DRAV/Unit/PartitionGroups.h"
#include "DRAV/Unit/UnitStateSlots.h"
#include "DRAV/Presets/cLibraryLockHold.h"
#include "foundation/CorvathThread.h"

#include <cstring>

namespace {
// The state keeps a separate group per unit for normal and for double speed; this picks the slot
// for the given speed.
u32* GroupOf(SYSTEM_STATE* state, u32 unit, bool doubleSpeed) {
  return doubleSpeed ? &state->doubleGroup[unit] : &state->normalGroup[unit];
}

// Clamps to the configuration's arrays; the static asserts make AUTOMATION_UNITS 3, so a unitCount
// of 5 loops over 3 units.
u32 PresentUnits(const SESSION_SYSTEM_STATE& access) {
  return access.unitCount < AUTOMATION_UNITS ? access.unitCount : AUTOMATION_UNITS;
}
}  // namespace

ERRVAL ApplySessionConfig(const SESSION_CONFIG& config, const SESSION_SYSTEM_STATE& target) {
  cLibraryLockHold hold(target.mutex, CORVATH_INFINITE);
  SYSTEM_STATE* state = target.state;
  // The speed comes from the configuration, not the state, and is written into the state first so
  // the groups and records below match it.
  const bool doubleSpeed = config.doubleSpeed != 0;
  state->wordclockSource = config.wordclockSource;
  state->doubleSpeed = config.doubleSpeed;
  for (u32 unit = 0; unit < PresentUnits(target); ++unit) {
    const PARTITION_GROUP group = config.groups[unit];
    *GroupOf(state, unit, doubleSpeed) = group;
    // The record is loaded first so that fields the configuration does not hold keep their stored
    // values.
    UNIT_RECORD record{};
    const ERRVAL loaded = LoadUnitRecord(state, unit, &record, group, doubleSpeed);
    // Returns with the clock, the speed and the earlier units already changed.
    if (loaded != 0) return loaded;
    const SESSION_UNIT_RECORD& stored = config.units[unit];
    record.inputs = stored.inputs;
    record.outputs = stored.outputs;
    for (u32 p = 0; p < UNIT_RECORD_PARTITIONS; ++p) {
      PARTITION_RECORD& partition = record.partitions[p];
      // The programs are cleared here; the machine restore step sets them through
      // StoreMachineStarts.
      partition.programFamily = PARTITION_RECORD_NO_PROGRAM;
      partition.programNumber = PARTITION_RECORD_NO_PROGRAM;
      partition.mute = 0;
      partition.globalMix = stored.partitions[p].globalMix;
      partition.globalIO = stored.partitions[p].globalIO;
      std::memcpy(partition.globals, stored.partitions[p].globals, sizeof partition.globals);
    }
    const ERRVAL result = StoreUnitRecord(state, unit, record, group, doubleSpeed);
    if (result != 0) return result;
  }
  return 0;
}

void CaptureSessionConfig(SESSION_CONFIG* config, const SESSION_SYSTEM_STATE& source) {
  cLibraryLockHold hold(source.mutex, CORVATH_INFINITE);
  SYSTEM_STATE* state = source.state;
  // Here the speed is read from the state, so the capture describes the speed the system is
  // running at.
  const bool doubleSpeed = state->doubleSpeed != 0;
  config->wordclockSource = state->wordclockSource;
  config->doubleSpeed = state->doubleSpeed;
  const u32 present = PresentUnits(source);
  // Every slot of the configuration is written; a unit the system lacks reads from unit 0 (from =
  // 0).
  for (u32 unit = 0; unit < AUTOMATION_UNITS; ++unit) {
    const u32 from = unit < present ? unit : 0;
    const PARTITION_GROUP group = *GroupOf(state, from, doubleSpeed);
    const PARTITION_GROUP_ROW* row = FindPartitionGroup(group, doubleSpeed);
    config->groups[unit] = group;
    // A group with no row in the table counts 0 partitions.
    config->partitionCounts[unit] = row != nullptr ? row->machineCount : 0;
    UNIT_RECORD record{};
    LoadUnitRecord(state, from, &record, group, doubleSpeed);
    SESSION_UNIT_RECORD& stored = config->units[unit];
    stored.inputs = record.inputs;
    stored.outputs = record.outputs;
    for (u32 p = 0; p < UNIT_RECORD_PARTITIONS; ++p) {
      stored.partitions[p].globalMix = record.partitions[p].globalMix;
      stored.partitions[p].globalIO = record.partitions[p].globalIO;
      std::memcpy(stored.partitions[p].globals, record.partitions[p].globals,
                  sizeof stored.partitions[p].globals);
    }
  }
}

void StoreMachineStarts(const MACHINE_START starts[AUTOMATION_RECORD_COUNT],
                        const SESSION_SYSTEM_STATE& target) {
  cLibraryLockHold hold(target.mutex, CORVATH_INFINITE);
  SYSTEM_STATE* state = target.state;
  const bool doubleSpeed = state->doubleSpeed != 0;
  // Units whose group has no row or whose record does not load are skipped, and their records stay
  // as they were.
  for (u32 unit = 0; unit < PresentUnits(target); ++unit) {
    const PARTITION_GROUP group = *GroupOf(state, unit, doubleSpeed);
    const PARTITION_GROUP_ROW* row = FindPartitionGroup(group, doubleSpeed);
    UNIT_RECORD record{};
    if (row == nullptr || LoadUnitRecord(state, unit, &record, group, doubleSpeed) != 0) continue;
    for (u32 p = 0; p < UNIT_RECORD_PARTITIONS; ++p) {
      // A unit keeps four machine files whatever its group; the slots beyond the group's
      // machines hold no program, whatever their files start with.
      const bool machine = p < row->machineCount;
      // With four partitions per unit, unit 2's partition 1 reads starts[9].
      const MACHINE_START& start = starts[unit * AUTOMATION_PARTITIONS_PER_UNIT + p];
      PARTITION_RECORD& partition = record.partitions[p];
      partition.programFamily = machine ? start.bank : PARTITION_RECORD_NO_PROGRAM;
      partition.programNumber = machine ? start.program : PARTITION_RECORD_NO_PROGRAM;
      partition.mute = machine ? start.mute : 0;
    }
    StoreUnitRecord(state, unit, record, group, doubleSpeed);
  }
}
