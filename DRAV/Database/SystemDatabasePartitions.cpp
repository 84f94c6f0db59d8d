// The system database's units and machines: their I/O, the running algorithm, the shells'
// parameters and each machine's program and mute state.
#include "DRAV/Database/SystemDatabaseInternals.h"

#include <algorithm>
#include <cstring>

using namespace system_database;

// Takes the lock, resolves the machine through mPartition and applies read only when the machine
// is valid. A unit beyond the unit count, or a partition at or past the unit's machineCount,
// yields the fallback. read runs while the lock is held, so it sees one consistent state.
template <class T, class Read>
T cDRAVinternalSystemDatabase::mPartitionRead(u32 unit, u32 partition, T fallback, Read read) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  return p ? read(*p) : fallback;
}

// ---------------------------------------------------------------- units and partitions

u32 cDRAVinternalSystemDatabase::CurrentPartitionCount(u32 unit) {
  cLock lock(mMutex);
  // The reported machine count is clamped to the rows mPartitions has, e.g. a stored machineCount
  // of 6 reads as 4; an unknown unit reads as 0.
  return mValidUnit(unit) ? std::min(mUnits[unit].io.machineCount, kPartitionsPerUnit) : 0;
}

PARTITION_GROUP cDRAVinternalSystemDatabase::CurrentPartitionGroup(u32 unit) {
  cLock lock(mMutex);
  // An unknown unit gives the same invalid group that the constructor puts in every unit's record
  // before its I/O is set.
  return mValidUnit(unit) ? mUnits[unit].io.groupId : Invalid<PARTITION_GROUP>();
}

// An unknown machine gives the invalid type; the two tag getters below give 0 instead, which
// cannot be told apart from a stored tag of 0.
PARTITION_TYPE cDRAVinternalSystemDatabase::CurrentPartitionType(u32 unit, u32 partition) {
  return mPartitionRead(unit, partition, Invalid<PARTITION_TYPE>(),
                        [](const DatabasePartitionState& p) { return p.type; });
}

u32 cDRAVinternalSystemDatabase::CurrentPartitionTag(u32 unit, u32 partition) {
  return mPartitionRead(unit, partition, u32{0},
                        [](const DatabasePartitionState& p) { return p.tag; });
}

u32 cDRAVinternalSystemDatabase::CurrentAlgorithmTag(u32 unit, u32 partition) {
  return mPartitionRead(unit, partition, u32{0},
                        [](const DatabasePartitionState& p) { return p.algorithmTag; });
}

// The unit's first input selection entry: the card its channel 0 takes audio from.
u32 cDRAVinternalSystemDatabase::CurrentUnitInput(u32 unit) {
  cLock lock(mMutex);
  if (!mValidUnit(unit)) return 0;
  u32 first;
  // The first u32 is read straight from the bytes of the stored inputs request, which needs no
  // alignment or type match from UNIT_INPUT_REQUEST.
  std::memcpy(&first, &mUnits[unit].io.inputs, sizeof first);
  return first;
}

ERRVAL cDRAVinternalSystemDatabase::CurrentUnitInputs(u32 unit, UNIT_INPUT_REQUEST* out) {
  cLock lock(mMutex);
  // An unknown unit and a null out both give ERRVAL_UNDEFINED; success is 0.
  if (!mValidUnit(unit) || !out) return ERRVAL_UNDEFINED;
  *out = mUnits[unit].io.inputs;
  return 0;
}

ERRVAL cDRAVinternalSystemDatabase::CurrentUnitOutputs(u32 unit, UNIT_OUTPUT_REQUEST* out) {
  cLock lock(mMutex);
  if (!mValidUnit(unit) || !out) return ERRVAL_UNDEFINED;
  *out = mUnits[unit].io.outputs;
  return 0;
}

ERRVAL cDRAVinternalSystemDatabase::GetSoftRowData(u32 unit, u32 partition, u32 slot,
                                                   SOFT_ROW_SLOT* out) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  // slot is bounded by the fixed soft row capacity, not by any stored count.
  if (!p || slot >= DatabasePartitionState::kSoftRowSlots || !out) return ERRVAL_UNDEFINED;
  *out = p->softRows[slot];
  return 0;
}

// ---------------------------------------------------------------- running algorithm

u32 cDRAVinternalSystemDatabase::CurrentAlgorithmParameterCount(u32 unit, u32 partition,
                                                                PARAMETER_TYPE type) {
  const u32 t = static_cast<u32>(type);
  return mPartitionRead(unit, partition, u32{0}, [t](const DatabasePartitionState& p) {
    // A null algorithm name counts as no algorithm, so every type then has 0 parameters; a type at
    // or past kParameterTypes also gives 0.
    if (!p.algorithm.name || t >= DatabasePartitionState::kParameterTypes) return u32{0};
    // This is the same clamp ConvertAlgorithmParameterID applies before it indexes
    // typedParameterIds, so counts and lookups agree.
    return std::min(p.typedParameterCount[t], DatabasePartitionState::kMaxTypedParameters);
  });
}

u32 cDRAVinternalSystemDatabase::CurrentAlgorithmParameterCount(u32 unit, u32 partition) {
  return mPartitionRead(unit, partition, u32{0}, [](const DatabasePartitionState& p) {
    // Without an algorithm name the total is 0, whatever parameterCount holds.
    return p.algorithm.name ? p.algorithm.parameterCount : 0;
  });
}

ERRVAL cDRAVinternalSystemDatabase::ConvertAlgorithmParameterID(u32 unit, u32 partition,
                                                                PARAMETER_TYPE type, u32 number,
                                                                u32* id) {
  cLock lock(mMutex);
  // The id is set to kNoParameter before any check, so every failure path leaves the caller the
  // none value.
  if (id) *id = kNoParameter;
  const DatabasePartitionState* p = mPartition(unit, partition);
  u32 t = static_cast<u32>(type);
  if (!p || !p->algorithm.name || t >= DatabasePartitionState::kParameterTypes) return ERRVAL_NOT_FOUND;
  u32 count = std::min(p->typedParameterCount[t], DatabasePartitionState::kMaxTypedParameters);
  // number is the parameter's position among those of its type, e.g. with 3 parameters of the
  // type, numbers 0 to 2 map to ids and 3 gives ERRVAL_NOT_FOUND.
  if (number >= count) return ERRVAL_NOT_FOUND;
  if (id) *id = p->typedParameterIds[t][number];
  return 0;
}

ERRVAL cDRAVinternalSystemDatabase::CurrentAlgorithmName(u32 unit, u32 partition, char* text,
                                                         u32 size) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  // An unknown machine passes null, so CopyFound writes an empty text and returns
  // ERRVAL_NOT_FOUND, as it does for a machine with no algorithm name.
  return CopyFound(p ? p->algorithm.name : nullptr, text, size);
}

const char* cDRAVinternalSystemDatabase::CurrentAlgorithmParameterName(u32 unit, u32 partition,
                                                                       u32 index) {
  return mPartitionRead(
      unit, partition, static_cast<const char*>(nullptr),
      [index](const DatabasePartitionState& p) -> const char* {
        if (!p.algorithm.name || !p.algorithm.parameterNames) return nullptr;
        if (index >= p.algorithm.parameterCount) return nullptr;
        // Names lie in one block at a fixed stride, e.g. index 3 with a stride of 32 starts 96
        // bytes in; the result points into that block, not into a copy.
        return p.algorithm.parameterNames +
               static_cast<size_t>(index) * p.algorithm.parameterNameStride;
      });
}

s32 cDRAVinternalSystemDatabase::CurrentAlgorithmID(u32 unit, u32 partition) {
  return mPartitionRead(unit, partition, s32{-1}, [](const DatabasePartitionState& p) {
    // -1 stands for no algorithm, both for an unknown machine and for one with no algorithm name.
    return p.algorithm.name ? p.algorithm.id : -1;
  });
}

u32 cDRAVinternalSystemDatabase::CurrentAlgorithmVersion(u32 unit, u32 partition) {
  return mPartitionRead(unit, partition, u32{0}, [](const DatabasePartitionState& p) {
    return p.algorithm.name ? p.algorithm.version : 0;
  });
}

// ---------------------------------------------------------------- shells

namespace {

// One shell's parameters in a machine's state: how many, their names and their identifiers.
struct SHELL_PARAMETERS {
  u32 count;
  // A pointer to whole fixed-size name entries, sized like the entries of inputParameterNames, so
  // names[i] steps over one full entry.
  const char (*names)[sizeof DatabasePartitionState::inputParameterNames[0]];
  const u16* ids;
};

SHELL_PARAMETERS InputShell(const DatabasePartitionState& p) {
  // The stored count is clamped to kMaxShellParameters, the bound that every name and id lookup
  // through this struct uses.
  return {std::min(p.inputParameterCount, DatabasePartitionState::kMaxShellParameters),
          p.inputParameterNames, p.inputParameterIds};
}

SHELL_PARAMETERS OutputShell(const DatabasePartitionState& p) {
  return {std::min(p.outputParameterCount, DatabasePartitionState::kMaxShellParameters),
          p.outputParameterNames, p.outputParameterIds};
}

}  // namespace

template <class Shell>
ERRVAL cDRAVinternalSystemDatabase::mShellParameterName(u32 unit, u32 partition, u32 index,
                                                        char* text, u32 size, Shell shell) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  // For an unknown machine the value-initialized struct has count 0, so any index fails and the
  // caller gets an empty text with ERRVAL_NOT_FOUND. SetPartitionState ends every stored name with
  // a terminator, so each name handed to CopyFound is terminated within its entry.
  const SHELL_PARAMETERS parameters = p ? shell(*p) : SHELL_PARAMETERS{};
  return CopyFound(index < parameters.count ? parameters.names[index] : nullptr, text, size);
}

ERRVAL cDRAVinternalSystemDatabase::CurrentInputParameterName(u32 unit, u32 partition,
                                                              u32 index, char* text, u32 size) {
  // InputShell picks the input shell's arrays; the output getter differs only in passing
  // OutputShell.
  return mShellParameterName(unit, partition, index, text, size, InputShell);
}

ERRVAL cDRAVinternalSystemDatabase::CurrentOutputParameterName(u32 unit, u32 partition,
                                                               u32 index, char* text, u32 size) {
  return mShellParameterName(unit, partition, index, text, size, OutputShell);
}

u32 cDRAVinternalSystemDatabase::GetInputParameterID(u32 unit, u32 partition, u32 index) {
  return mPartitionRead(unit, partition, kNoParameter, [index](const DatabasePartitionState& p) {
    const SHELL_PARAMETERS shell = InputShell(p);
    // The u16 id widens to u32; an index at or past the clamped count gives kNoParameter, as does
    // an unknown machine.
    return index < shell.count ? shell.ids[index] : kNoParameter;
  });
}

u32 cDRAVinternalSystemDatabase::GetOutputParameterID(u32 unit, u32 partition, u32 index) {
  return mPartitionRead(unit, partition, kNoParameter, [index](const DatabasePartitionState& p) {
    const SHELL_PARAMETERS shell = OutputShell(p);
    return index < shell.count ? shell.ids[index] : kNoParameter;
  });
}

u32 cDRAVinternalSystemDatabase::CurrentInputParameterCount(u32 unit, u32 partition) {
  return mPartitionRead(unit, partition, u32{0},
                        [](const DatabasePartitionState& p) { return InputShell(p).count; });
}

u32 cDRAVinternalSystemDatabase::CurrentOutputParameterCount(u32 unit, u32 partition) {
  return mPartitionRead(unit, partition, u32{0},
                        [](const DatabasePartitionState& p) { return OutputShell(p).count; });
}

// ---------------------------------------------------------------- partition state

bool cDRAVinternalSystemDatabase::CurrentPartitionCompareMode(u32 unit, u32 partition) {
  return mPartitionRead(unit, partition, false,
                        [](const DatabasePartitionState& p) -> bool { return p.compareMode; });
}

bool cDRAVinternalSystemDatabase::GetPartitionMute(u32 unit, u32 partition) {
  return mPartitionRead(unit, partition, false,
                        [](const DatabasePartitionState& p) -> bool { return p.mute; });
}

// mRead copies the flag under the lock; any nonzero value reads as true.
bool cDRAVinternalSystemDatabase::GetSystemMute() { return mRead(mSystemMute) != 0; }

bool cDRAVinternalSystemDatabase::GetGlobalMix(u32 unit, u32 partition) {
  return mPartitionRead(unit, partition, false,
                        [](const DatabasePartitionState& p) -> bool { return p.globalMix; });
}

bool cDRAVinternalSystemDatabase::GetGlobalIO(u32 unit, u32 partition) {
  return mPartitionRead(unit, partition, false,
                        [](const DatabasePartitionState& p) -> bool { return p.globalIO; });
}

s32 cDRAVinternalSystemDatabase::CurrentBank(u32 unit, u32 partition) {
  return mPartitionRead(unit, partition, s32{-1}, [](const DatabasePartitionState& p) {
    // A bank equal to kAlgorithmLoadFamily is reported as -1, the same as for an unknown machine;
    // any other bank passes through.
    return p.bank == static_cast<s32>(DatabasePartitionState::kAlgorithmLoadFamily) ? -1 : p.bank;
  });
}

bool cDRAVinternalSystemDatabase::CompareEnabled(u32 unit, u32 partition) {
  return mPartitionRead(unit, partition, false,
                        [](const DatabasePartitionState& p) -> bool { return p.compareEnabled; });
}

s32 cDRAVinternalSystemDatabase::CurrentPreset(u32 unit, u32 partition) {
  // Unlike CurrentBank, the preset is not filtered; -1 comes only from an unknown machine or from
  // a stored -1.
  return mPartitionRead(unit, partition, s32{-1},
                        [](const DatabasePartitionState& p) { return p.preset; });
}
