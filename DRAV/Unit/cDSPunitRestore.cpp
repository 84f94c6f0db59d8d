// After partitioning, each partition gets back its stored mute, globals and program,
// each step a command sent straight to the partition and waited for.
#include "DRAV/Algorithm/cAlgorithmLibrary.h"
#include "DRAV/Presets/cPresetLibrary.h"
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/cDSPunit.h"
#include "DRAV/interface/PartitionCommands.h"
#include "DRAV/interface/PresetRecords.h"
#include "platform/enums/Enums.h"
#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"

#include <cstdio>

namespace {
// The pause, in milliseconds, between the mute, globals and program steps of one partition.
constexpr u32 kRestoreStepMs = 25;
// The program sent in place of one the machine cannot run; the tests expect it as family 0, number
// 1.
constexpr u32 kFallbackFamily = 0, kFallbackNumber = 1;
}  // namespace

void cDSPunit::mRestorePartitions(const UNIT_RECORD& record, bool automation) {
  const u32 count = mPartitions.Count();
  // The loop is bounded by both the live partition count and the record's capacity; the first
  // failure is broadcast as text and the remaining partitions are not restored.
  for (u32 i = 0; i < count && i < UNIT_RECORD_PARTITIONS; ++i) {
    const ERRVAL result = mRestorePartition(i, record.partitions[i], automation);
    if (result != 0) {
      char text[128];
      std::snprintf(text, sizeof text, "U:%u, P:%u restore err %d '%s'", mIndex, i, result,
                    FindErrvalString(result));
      mDRAV->BroadcastText(text);
      return;
    }
  }
}

ERRVAL cDSPunit::mRestorePartition(u32 position, const PARTITION_RECORD& record,
                                   bool automation) {
  u32 tag = 0;
  // The tag is looked up by position; if no partition is at that position, tag stays 0 and the
  // posting in mSendAndWait fails.
  mPartitions.ForEach([&](iUnitPartition& partition, u32 at) {
    if (at == position) tag = partition.GetTag();
  });
  cSetPartitionMuteCommand mute(mIndex, tag, record.mute != 0);
  ERRVAL result = mSendAndWait(position, &mute);
  if (result != 0) return result;

  OsSleep(kRestoreStepMs);
  s16 globals[GLOBAL_VALUE_COUNT];
  // Globals are stored as u16 and are reinterpreted as s16 for the command.
  for (u32 i = 0; i < GLOBAL_VALUE_COUNT; ++i) globals[i] = static_cast<s16>(record.globals[i]);
  cSetAllGlobalsCommand all(mIndex, tag, record.globalIO != 0, record.globalMix != 0, globals);
  if ((result = mSendAndWait(position, &all)) != 0) return result;

  const USER_REGISTER_TYPE loadMode = automation ? REGISTER_SESSION : REGISTER_USER;
  u32 family = record.programFamily, number = record.programNumber;
  // A family equal to PROGRAM_FAMILY_NONE is sent as it is; any other program that the machine at
  // this position cannot run is replaced by the fallback.
  if (family != PROGRAM_FAMILY_NONE && !ProgramCanRun(family, number, position, loadMode)) {
    family = kFallbackFamily;
    number = kFallbackNumber;
  }
  OsSleep(kRestoreStepMs);
  cLoadProgramCommand load(mIndex, tag, family, number, loadMode);
  load.fromBackup = 0;
  // Compare mode stays off unless the restore is for automation.
  load.recall = automation ? 1 : 0;
  return mSendAndWait(position, &load);
}

ERRVAL cDSPunit::mSendAndWait(u32 position, cCommand* command) {
  // Every command shares the unit's single done event, so the calls must be made one at a time; a
  // failed post returns at once without waiting, and a posted command is waited for without a
  // timeout.
  command->completionEvent = mCommandDoneEvent;
  command->originatorTag = CORE_ORIGINATOR_TAG;
  if (!mPartitions.PostAt(position, command)) return ERRVAL_PARTITION_QUEUE_FULL;
  WaitForCorvathEvent(mCommandDoneEvent, CORVATH_INFINITE);
  return command->result;
}

bool cDSPunit::ProgramCanRun(u32 family, u32 number, u32 position, u32 loadMode) {
  // The machine type comes from the current group's row at this position; the program can run only
  // if both its preset info and a matching algorithm are found.
  const PARTITION_GROUP_ROW* group = FindPartitionGroup(mGroupId.load(), mDoubleSpeed.load() != 0);
  if (group == nullptr || position >= group->machineCount) return false;
  const u32 type = group->machines[position][MD_TYPE];
  PresetInfoStructure preset{};
  return mDRAV->GetPresetLibrary()->GetPresetInfo(family, number, type, loadMode, &preset) &&
         mDRAV->GetAlgorithmLibrary()->FindPresetAlgorithm(&preset, type,
                                                            mDoubleSpeed.load());
}
