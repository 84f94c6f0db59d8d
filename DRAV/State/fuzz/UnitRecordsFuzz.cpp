// Any bytes as the saved system state of System.cfg, with its stored partition groups put
// through the power-up check: a known group stays, any other becomes the group a default state
// holds for that speed; every checked group is in its speed's table and has one record slot
// per unit inside that speed's records; loading gives that slot's bytes, storing changes
// that slot alone, and a group without a slot loads nothing and leaves the record as it was.
// Its stored programs put through their power-up check: the slots beyond each group's
// machines hold no program, nothing else changes, the check says whether it changed
// anything, and a second check changes nothing.
#include <algorithm>
#include <cstring>
#include <memory>

#include "DRAV/State/SystemState.h"
#include "DRAV/Unit/PartitionGroups.h"
#include "DRAV/Unit/UnitStateSlots.h"
#include "platform/enums/Errval.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

bool Inside(const u8* slot, const u8* first, u32 records) {
  return slot >= first && slot < first + records * SYSTEM_STATE_UNIT_RECORD_BYTES &&
         (slot - first) % SYSTEM_STATE_UNIT_RECORD_BYTES == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto state = std::make_unique<SYSTEM_STATE>();
  std::memset(state.get(), 0, sizeof *state);
  std::memcpy(state.get(), data, std::min(size, sizeof *state));
  auto copy = std::make_unique<SYSTEM_STATE>();
  auto asRead = std::make_unique<SYSTEM_STATE>(*state);
  CheckStoredGroups(state.get());
  static const SYSTEM_STATE* defaults = [] {
    static SYSTEM_STATE made;
    SetSystemStateDefaults(&made);
    return &made;
  }();

  auto programs = std::make_unique<SYSTEM_STATE>(*asRead);
  const bool mended = CheckStoredPrograms(programs.get());
  FUZZ_CHECK(!CheckStoredPrograms(programs.get()));
  auto expected = std::make_unique<SYSTEM_STATE>(*asRead);
  for (const bool doubleSpeed : {false, true}) {
    const PARTITION_GROUP_ROW* row = nullptr;
    for (u32 i = 0; (row = GetPartitionGroupRow(doubleSpeed, i)) != nullptr; ++i) {
      for (u32 unit = 0; unit < SYSTEM_STATE_UNITS; ++unit) {
        UNIT_RECORD record;
        FUZZ_CHECK(LoadUnitRecord(expected.get(), unit, &record, row->id, doubleSpeed) == ERRVAL_OK);
        for (u32 p = row->machineCount; p < UNIT_RECORD_PARTITIONS; ++p)
          record.partitions[p].programFamily = record.partitions[p].programNumber = PARTITION_RECORD_NO_PROGRAM;
        FUZZ_CHECK(StoreUnitRecord(expected.get(), unit, record, row->id, doubleSpeed) == ERRVAL_OK);
      }
    }
  }
  FUZZ_CHECK(std::memcmp(expected.get(), programs.get(), sizeof *programs) == 0);
  FUZZ_CHECK(mended == (std::memcmp(asRead.get(), programs.get(), sizeof *programs) != 0));

  for (u32 unit = 0; unit < SYSTEM_STATE_UNITS; ++unit) {
    for (const bool doubleSpeed : {false, true}) {
      const PARTITION_GROUP stored = doubleSpeed ? asRead->doubleGroup[unit] : asRead->normalGroup[unit];
      const PARTITION_GROUP group = doubleSpeed ? state->doubleGroup[unit] : state->normalGroup[unit];
      const bool known = FindPartitionGroup(stored, doubleSpeed) != nullptr;
      UNIT_RECORD record;
      std::memset(&record, 0x5A, sizeof record);
      if (!known) {
        FUZZ_CHECK(FindUnitRecordSlot(state.get(), unit, stored, doubleSpeed) == nullptr);
        FUZZ_CHECK(LoadUnitRecord(state.get(), unit, &record, stored, doubleSpeed) == ERRVAL_NOT_FOUND);
        const u8* bytes = reinterpret_cast<const u8*>(&record);
        FUZZ_CHECK(std::all_of(bytes, bytes + sizeof record, [](u8 b) { return b == 0x5A; }));
      }
      FUZZ_CHECK(group == (known ? stored : doubleSpeed ? defaults->doubleGroup[unit] : defaults->normalGroup[unit]));
      FUZZ_CHECK(FindPartitionGroup(group, doubleSpeed) != nullptr);
      FUZZ_CHECK(IsDoubleSpeedGroup(group) == doubleSpeed);

      u8* slot = FindUnitRecordSlot(state.get(), unit, group, doubleSpeed);
      FUZZ_CHECK(slot != nullptr);
      FUZZ_CHECK(doubleSpeed ? Inside(slot, state->doubleUnitRecords[0], SYSTEM_STATE_DOUBLE_RECORDS)
                             : Inside(slot, state->normalUnitRecords[0], SYSTEM_STATE_NORMAL_RECORDS));
      FUZZ_CHECK(LoadUnitRecord(state.get(), unit, &record, group, doubleSpeed) == ERRVAL_OK);
      FUZZ_CHECK(std::memcmp(&record, slot, sizeof record) == 0);

      // Store the default record; only this slot changes.
      UNIT_RECORD fresh;
      FUZZ_CHECK(DefaultUnitRecord(group, doubleSpeed, &fresh));
      std::memcpy(copy.get(), state.get(), sizeof *state);
      FUZZ_CHECK(StoreUnitRecord(state.get(), unit, fresh, group, doubleSpeed) == ERRVAL_OK);
      const size_t at = static_cast<size_t>(slot - reinterpret_cast<u8*>(state.get()));
      const u8* before = reinterpret_cast<const u8*>(copy.get());
      const u8* after = reinterpret_cast<const u8*>(state.get());
      FUZZ_CHECK(std::memcmp(before, after, at) == 0);
      FUZZ_CHECK(std::memcmp(after + at, &fresh, sizeof fresh) == 0);
      FUZZ_CHECK(std::memcmp(before + at + sizeof fresh, after + at + sizeof fresh, sizeof *state - at - sizeof fresh) == 0);
    }
  }
  return 0;
}
