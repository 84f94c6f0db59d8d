/*
 * These doubles let a parameter list be built from rows and driven by commands the way the
 * partition drives it. TestOwner fixes the owner's class and tags. Machine holds the system and
 * partition doubles, the row table, one automation slot per row and the changed flag, and hands
 * all of them to that owner. Row builds a table row whose factory picks the parameter class. A
 * test builds its rows, calls Build once, then uses SetValue, Command and At against the same
 * owner.
 */
#pragma once
// Stand-ins for the system object, the partition and an owner, so that parameters can be
// built from a table and driven the way the partition drives them.
#include <memory>
#include <vector>

#include "DRAV/interface/ParameterAttachmentStructure.h"
#include "DRAV/Parameter/cParameter.h"
#include "DRAV/Parameter/cParameterOwner.h"
#include "DRAV/Parameter/tests/ParameterPartitionDouble.h"
#include "DRAV/Parameter/tests/ParameterSystemDouble.h"
#include "DRAV/interface/cParameterCommand.h"

// The unit 1, partition tag 77 and algorithm tag 55 set here are the ones Machine's commands
// address. Tests read class 6 and these tags back from attached records.
class TestOwner : public cParameterOwner {
public:
  TestOwner(iParameterSystem* system, iParameterPartition* partition) {
    mOwnerClass = 6;
    mDRAV = system;
    mPartition = partition;
    mUnit = 1;
    mPartitionTag = 77;
    mPartitionIndex = 2;
    mAlgorithmTag = 55;
    mObjectTag = 55;
  }
};

inline cParameter* CreatePlain() { return new cParameter; }

// A global-capable parameter that follows the partition's global-mix flag, as the
// wet/dry mix does.
class GlobalMixParameter : public cParameter {
protected:
  // Makes the parameter global-capable on global index 0, following the partition's global-mix
  // flag from the start.
  bool InitHook() override {
    mGlobalCapable = 1;
    mGlobalIndex = 0;
    mGlobalNow = GetGlobalMix();
    return true;
  }
  // Takes the flag's current state and returns true only when it differs from the state held
  // before.
  bool mResetGlobal() override {
    const u8 now = GetGlobalMix();
    const bool changed = now != mGlobalNow;
    mGlobalNow = now;
    return changed;
  }
};

inline cParameter* CreateGlobalMix() { return new GlobalMixParameter; }

// An owner built from a table with one automation slot per row, ready to run commands.
struct Machine {
  // table is declared before slots, so slots gets one entry per row. owner is declared last, so
  // the system and partition doubles already exist when it takes their addresses.
  explicit Machine(std::vector<PARAMETER_INIT_STRUCT> rows)
      : table(std::move(rows)), slots(table.size()), owner(&system, &partition) {}

  ERRVAL Build() {
    ERRVAL err = owner.BuildParameterList(static_cast<u32>(table.size()), table.data(),
                                          slots.data(), &changed);
    // InitParameterList runs only after a successful build; the code of the first failing step is
    // returned.
    return err != 0 ? err : owner.InitParameterList();
  }

  cParameter* At(u32 i) { return owner.FetchParameterPointer(i); }

  ERRVAL Command(COMMAND code, u32 index, ParameterAttachmentStructure* record,
                 u32 originator = 9) {
    // Addresses unit 1, partition 77 and algorithm 55, matching TestOwner; the originator defaults
    // to 9.
    cParameterCommand command(code, TARGET_ALGORITHM, 1, 77, 55, 1, 0, index, record);
    command.originatorTag = originator;
    return owner.ParameterCommand(&command, false);
  }

  ERRVAL SetValue(u32 index, s16 value, u32 originator = 9, u32 driver = 0,
                  bool compare = false, s16* inForce = nullptr) {
    cParameterCommand command(CMD_SET_PARAMETER_VALUE, TARGET_ALGORITHM, 1, 77, 55, 1, 0,
                              index, value, driver);
    command.originatorTag = originator;
    const ERRVAL err = owner.ParameterCommand(&command, compare);
    // After processing, command.value holds the value in force, so for a refused set the caller
    // reads back the old value.
    if (inForce != nullptr) *inForce = command.value;
    return err;
  }

  // Parameter tags are handed out counting up from 100.
  ParameterSystemDouble<> system{100};
  ParameterPartitionDouble<> partition;
  std::vector<PARAMETER_INIT_STRUCT> table;
  std::vector<PARAMETER_AUTOMATION_SLOT> slots;
  u8 changed = 0;
  TestOwner owner;
};

inline PARAMETER_INIT_STRUCT Row(const char* name, s16 minimum, s16 maximum, s16 value,
                                 u32 flags = 0, u32 master = PARAMETER_NO_MASTER,
                                 PARAMETER_FACTORY factory = CreatePlain) {
  PARAMETER_INIT_STRUCT row{};
  // Names are cut at 8 characters for the short field and 18 for the long one; the rest of the
  // zeroed row stays zero.
  for (int i = 0; i < 8 && name[i] != '\0'; ++i) row.shortName[i] = name[i];
  for (int i = 0; i < 18 && name[i] != '\0'; ++i) row.longName[i] = name[i];
  row.flags = flags;
  row.maximum = maximum;
  row.minimum = minimum;
  row.defaultValue = value;
  row.masterIndex = master;
  row.factory = factory;
  return row;
}
