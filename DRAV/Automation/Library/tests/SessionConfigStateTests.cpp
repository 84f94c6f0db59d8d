// A restored session's machine starts in the saved system state: each machine of the
// unit's group takes the program and mute its file starts with; the slots the group lacks
// hold no program whatever their files start with; units the system lacks keep theirs.
#include "DRAV/Automation/Library/SessionConfigState.h"
#include "DRAV/Unit/UnitStateSlots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {
constexpr u32 kNone = PARTITION_RECORD_NO_PROGRAM;
constexpr PARTITION_GROUP kTwoMachines = 1;

TEST(SessionConfigState, MachineStartsGoToTheGroupsMachinesOnly) {
  auto state = std::make_unique<SYSTEM_STATE>();
  SetSystemStateDefaults(state.get());
  MACHINE_START starts[AUTOMATION_RECORD_COUNT] = {};
  starts[0] = {2050, 3, 1};       // machine 0: a register program, muted
  starts[1] = {kNone, kNone, 0};  // machine 1: its file names no program
  starts[2] = {0, 1, 1};          // beyond the group: files that name programs
  starts[3] = {5, 5, 0};
  starts[4] = {2050, 3, 1};       // unit 1, which the system lacks
  StoreMachineStarts(starts, {state.get(), nullptr, 1});

  struct EXPECTED {
    u32 family, number;
    u8 mute;
  };
  const EXPECTED expected[UNIT_RECORD_PARTITIONS] = {
      {2050, 3, 1}, {kNone, kNone, 0}, {kNone, kNone, 0}, {kNone, kNone, 0}};
  UNIT_RECORD record{};
  ASSERT_EQ(0, LoadUnitRecord(state.get(), 0, &record, kTwoMachines, false));
  for (u32 p = 0; p < UNIT_RECORD_PARTITIONS; ++p) {
    EXPECT_EQ(expected[p].family, record.partitions[p].programFamily) << "partition " << p;
    EXPECT_EQ(expected[p].number, record.partitions[p].programNumber) << "partition " << p;
    EXPECT_EQ(expected[p].mute, record.partitions[p].mute) << "partition " << p;
  }
  UNIT_RECORD absent{}, untouched{};
  ASSERT_EQ(0, LoadUnitRecord(state.get(), 1, &absent, kTwoMachines, false));
  ASSERT_TRUE(DefaultUnitRecord(kTwoMachines, false, &untouched));
  EXPECT_EQ(0, std::memcmp(&absent, &untouched, sizeof absent));
}
}  // namespace
