// The partition commands 200 to 209 and the parameter commands of targets 2, 4 to 7.
#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/IO/cIOShell.h"
#include "DRAV/Parameter/cParameter.h"
#include "DRAV/Partition/cPartition.h"
#include "DRAV/interface/PartitionCommands.h"
#include "DRAV/interface/cAsynchronousDatabaseResponse.h"
#include "DRAV/interface/cParameterCommand.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"

namespace {
// Automation master states in which a save is refused, compared with GetAutomationMasterState.
constexpr u32 MASTER_STATE_WRITE = 2;
constexpr u32 MASTER_STATE_DROP_IN = 3;
// Values carried by the program-change notification that compare mode sends: 1 after entering, 2
// after leaving.
constexpr u32 COMPARE_ON_NOTICE = 1;
constexpr u32 COMPARE_OFF_NOTICE = 2;
}  // namespace

// Dispatches the partition command codes. A code not listed returns ERRVAL_UNKNOWN_COMMAND without
// touching the partition.
ERRVAL cPartition::RunPartitionCommand(cCommand* command) {
  switch (command->code) {
    case CMD_LOAD_PROGRAM:
      return mCmdLoadProgram(command);
    case CMD_SAVE_PROGRAM:
      return mCmdSaveProgram(command);
    case CMD_SET_COMPARE_MODE:
      return mCmdCompareMode(command);
    case CMD_LOAD_RAW_ALGORITHM:
      return mCmdLoadAlgorithm(command);
    case CMD_SET_SOFT_ROW_SLOT:
      return mCmdSoftRowSlot(command);
    case CMD_SET_PARTITION_MUTE:
      return mCmdPartitionMute(command);
    case CMD_SET_GLOBAL_VALUES:
      return mCmdSetGlobals(static_cast<cSetGlobalValuesCommand*>(command)->values);
    case CMD_SET_GLOBAL_MIX:
      return mCmdGlobalMix(static_cast<cSetGlobalMixCommand*>(command)->globalMix);
    case CMD_SET_GLOBAL_IO:
      return mCmdGlobalIO(static_cast<cSetGlobalIOCommand*>(command)->globalIO);
    case CMD_SET_ALL_GLOBALS:
      return mCmdAllGlobals(command);
    default:
      return ERRVAL_UNKNOWN_COMMAND;
  }
}

// Runs a load synchronously for the caller while the background thread does the work.
ERRVAL cPartition::QueueLoad(const PARTITION_LOAD_REQUEST& request) {
  // A zero timeout makes this a try-lock: while another load holds mLoadLock, the call returns at
  // once instead of queueing behind it.
  if (!WaitForCorvathMutex(mLoadLock, 0)) return ERRVAL_LOAD_UNDERWAY;
  PARTITION_LOAD_JOB job = LOAD_JOB_PROGRAM;
  // PrepareLoad validates the request, records it as pending and chooses the job. The job value
  // doubles as the background message id that selects the load.
  ERRVAL err = mLoader->PrepareLoad(*this, request, &job);
  if (err == 0 && !mBackgroundBlock.PostCorvathThreadMessage(job, 0)) {
    err = ERRVAL_BACKGROUND_QUEUE_FULL;
    ErrorMessage(err, "%s", job == LOAD_JOB_PROGRAM ? "mQueueProgramLoad" : "mQueueAlgorithmLoad");
  }
  // On any failure before the job is posted, the lock is released here, so a later load is not
  // refused.
  if (err != 0) {
    ReleaseCorvathMutex(mLoadLock);
    ErrorMessage(err, "Unit:%u Partition:%u Queueing load", mUnit, mIndex);
    return err;
  }
  // The lock stays held until the job's result is read, so a second load meanwhile is
  // refused with 21.
  WaitForCorvathEvent(mLoadDoneEvent, CORVATH_INFINITE);
  err = mLoadResult.load();
  ReleaseCorvathMutex(mLoadLock);
  return err;
}

// Whether automation playback drives the partition's program and mute.
static bool DrivenByPlayback(cPartition& partition) {
  // Without an automation record the partition is never driven. Otherwise the flag is read under
  // the record's lock.
  PARTITION_AUTOMATION_REQUEST* request = partition.GetAutomationRequest();
  if (request == nullptr) return false;
  partition.GrabAutomationRecord();
  const bool driven = request->drivenByPlayback != 0;
  partition.ReleaseAutomationRecord();
  return driven;
}

// Refusals come in order: compare mode, then playback. Only a successful load is written into the
// automation record as the partition's own bank, program and recall.
ERRVAL cPartition::mCmdLoadProgram(cCommand* command) {
  auto* load = static_cast<cLoadProgramCommand*>(command);
  if (GetCompareMode()) return ERRVAL_COMPARE_MODE;
  if (DrivenByPlayback(*this)) return ERRVAL_AUTOMATION_DRIVEN;
  const ERRVAL err = QueueLoad({load->bank, load->program, static_cast<u32>(load->registerType),
                                load->fromBackup, command->originatorTag});
  if (err == 0 && mAutomationRequest != nullptr) {
    GrabAutomationRecord();
    mAutomationRequest->ownBank = load->bank;
    mAutomationRequest->ownProgram = load->program;
    mAutomationRequest->ownProgramChange = load->recall;
    ReleaseAutomationRecord();
  }
  return err;
}

// The command carries an absolute algorithm index. For example, with a first algorithm of 40,
// index 43 is queued as number 3, and PrepareLoad adds 40 back.
ERRVAL cPartition::mCmdLoadAlgorithm(cCommand* command) {
  const u32 index = static_cast<cLoadRawAlgorithmCommand*>(command)->algorithmId;
  const u32 first = mDescriptor[MD_FIRST_ALGORITHM];
  if (GetCompareMode()) return ERRVAL_COMPARE_MODE;
  if (DrivenByPlayback(*this)) return ERRVAL_AUTOMATION_DRIVEN;
  // An index below the machine type's first algorithm names an algorithm of another type.
  if (index < first) return ERRVAL_NOT_FOUND;
  const ERRVAL err = QueueLoad({PROGRAM_FAMILY_ALGORITHM, index - first, 0, 0,
                                command->originatorTag});
  if (err == 0 && mAutomationRequest != nullptr) {
    GrabAutomationRecord();
    mAutomationRequest->ownBank = PROGRAM_FAMILY_ALGORITHM;
    mAutomationRequest->ownProgram = index - first;
    ReleaseAutomationRecord();
  }
  return err;
}

ERRVAL cPartition::mCmdSaveProgram(cCommand* command) {
  // Saving is refused while automation writes or drops in.
  const u32 state = mSystem->GetAutomationMasterState();
  if (state == MASTER_STATE_WRITE || state == MASTER_STATE_DROP_IN) return ERRVAL_AUTOMATION_WRITING;
  return mLoader->SaveProgram(*this, command);
}

ERRVAL cPartition::mCmdCompareMode(cCommand* command) {
  const bool on = static_cast<cSetCompareModeCommand*>(command)->compareOn != 0;
  // Asking for the mode already set succeeds with no load, no store and no notification.
  if (on == GetCompareMode()) return 0;
  // Refused while automation plays or records the partition (its record's "active" byte
  // only says that an algorithm runs).
  if (DrivenByPlayback(*this)) return ERRVAL_AUTOMATION_ACTIVE;
  if (on && !IsProgramValid()) return ERRVAL_COMPARE_MODE;
  // The mode flag, the stored state and the notification change only after the loader's enter or
  // leave load has succeeded.
  const ERRVAL err = on ? mLoader->EnterCompare(*this) : mLoader->LeaveCompare(*this);
  if (err != 0) return err;
  SetCompareMode(on);
  StoreState();
  SendNotification(RESPONSE_PROGRAM_CHANGE, on ? COMPARE_ON_NOTICE : COMPARE_OFF_NOTICE,
                   command->originatorTag);
  return 0;
}

// Returns null for an unknown target. It can also return null when a shell or the running
// algorithm is absent.
cParameterOwner* cPartition::mOwnerOfTarget(u32 target) {
  switch (target) {
    case TARGET_PARTITION:
      return this;
    case TARGET_INPUT_SHELL:
      return mInputShell.GetShell();
    case TARGET_OUTPUT_SHELL:
      return mOutputShell.GetShell();
    case TARGET_ALGORITHM:
      return GetRunningAlgorithm();
    default:
      return nullptr;
  }
}

// Checks against the current owners only, so a slot can later point at a parameter that no longer
// exists.
bool cPartition::mSoftRowTargetExists(const SOFT_ROW_SLOT& slot) {
  cParameterOwner* owner = mOwnerOfTarget(slot.ownerClass);
  return owner != nullptr && owner->FetchParameterPointer(slot.parameterIndex) != nullptr;
}

ERRVAL cPartition::mCmdSoftRowSlot(cCommand* command) {
  auto* set = static_cast<cSetSoftRowSlotCommand*>(command);
  if (GetCompareMode()) return ERRVAL_COMPARE_MODE;
  if (set->slot >= SOFT_ROW_SLOT_COUNT) return ERRVAL_NOT_FOUND;
  SOFT_ROW_SLOT slot = set->slotData;
  if (slot.ownerClass == SOFT_ROW_EMPTY) {
    // An emptied slot is reset to zeros, so no old owner or index remains in the stored slot.
    slot = SOFT_ROW_SLOT{SOFT_ROW_EMPTY, 0, 0};
  } else if (!mSoftRowTargetExists(slot)) {
    return ERRVAL_NOT_FOUND;
  }
  // The slot is stored, handed to automation, saved, announced and marked for backup, in that
  // order.
  mSoftRows[set->slot] = slot;
  if (mAutomation != nullptr) mAutomation->SetGlobalSlots(mUnit, mIndex, mSoftRows);
  StoreState();
  SendNotification(RESPONSE_SOFT_ROW_CHANGE, set->slot);
  MarkBackupDirty();
  return 0;
}

ERRVAL cPartition::mCmdPartitionMute(cCommand* command) {
  auto* mute = static_cast<cSetPartitionMuteCommand*>(command);
  if (DrivenByPlayback(*this)) return ERRVAL_AUTOMATION_DRIVEN;
  const bool on = mute->mute != 0;
  if (mAutomationRequest != nullptr) {
    GrabAutomationRecord();
    // The mute change is recorded for automation before it is applied.
    mAutomationRequest->ownMuteChange = mute->muteChange;
    mAutomationRequest->ownMuteValue = mute->mute;
    ReleaseAutomationRecord();
  }
  SetMute(on);
  SendNotification(RESPONSE_PARTITION_MUTE, on ? 1 : 0);
  mUnitLink->SetPartitionMute(mIndex, on);
  return 0;
}

// Each value is kept as signed in mGlobals and sent to the unit as the same bits unsigned, so -1
// goes out as 65535. The unit is updated only when automation does not own the partition.
ERRVAL cPartition::mCmdSetGlobals(const s16* values) {
  u16 stored[PARTITION_GLOBAL_COUNT];
  for (u32 i = 0; i < PARTITION_GLOBAL_COUNT; ++i) {
    mGlobals[i].store(values[i]);
    stored[i] = static_cast<u16>(values[i]);
  }
  if (!IsAutomated()) mUnitLink->SetPartitionGlobals(mIndex, stored);
  return 0;
}

ERRVAL cPartition::mCmdGlobalMix(u8 value) {
  // Any nonzero value counts as on, so 5 is stored and reported as 1. PostResetGlobals queues the
  // partition thread's reset of the algorithm and shell globals.
  mGlobalMix.store(value != 0 ? 1 : 0);
  PostResetGlobals();
  SendNotification(RESPONSE_GLOBAL_MIX, value != 0 ? 1 : 0);
  StoreState();
  mUnitLink->SetPartitionGlobalMix(mIndex, value != 0);
  return 0;
}

ERRVAL cPartition::mCmdGlobalIO(u8 value) {
  mGlobalIO.store(value != 0 ? 1 : 0);
  PostResetGlobals();
  SendNotification(RESPONSE_GLOBAL_IO, value != 0 ? 1 : 0);
  StoreState();
  mUnitLink->SetPartitionGlobalIO(mIndex, value != 0);
  return 0;
}

// All three setters run even when an earlier one fails. The first nonzero result, in the order
// mix, IO, values, is returned.
ERRVAL cPartition::mCmdAllGlobals(cCommand* command) {
  auto* all = static_cast<cSetAllGlobalsCommand*>(command);
  ERRVAL err = mCmdGlobalMix(all->globalMix);
  const ERRVAL io = mCmdGlobalIO(all->globalIO);
  if (err == 0) err = io;
  const ERRVAL globals = mCmdSetGlobals(all->values);
  if (err == 0) err = globals;
  StoreState();
  return err;
}

ERRVAL cPartition::RunParameterCommand(u32 target, cCommand* command) {
  auto* parameterCommand = static_cast<cParameterCommand*>(command);
  // The compare-mode flag is passed to whichever owner takes the command.
  const bool compare = GetCompareMode();
  switch (target) {
    case TARGET_PARTITION:
      return ParameterCommand(parameterCommand, compare);
    case TARGET_INPUT_SHELL:
    case TARGET_OUTPUT_SHELL: {
      // Shell parameters are addressed only while an algorithm is loaded.
      cParameterOwner* shell = mOwnerOfTarget(target);
      if (shell == nullptr || GetRunningAlgorithm() == nullptr) return ERRVAL_NO_PARAMETER;
      const u32 objectTag = parameterCommand->objectTag;
      // MATCH_ANY_TAG accepts either shell. Any other tag must match the addressed shell's own.
      if (objectTag != MATCH_ANY_TAG && objectTag != shell->GetObjectTag())
        return ERRVAL_NO_PARAMETER;
      return shell->ParameterCommand(parameterCommand, compare);
    }
    case TARGET_SOFT_ROW: {
      // The parameter index names a soft-row slot, and the slot is resolved anew on each command.
      // A slot whose owner or parameter is gone gives ERRVAL_NO_PARAMETER.
      const u32 index = parameterCommand->parameterIndex;
      if (index >= SOFT_ROW_SLOT_COUNT) return ERRVAL_NO_PARAMETER;
      const SOFT_ROW_SLOT& slot = mSoftRows[index];
      cParameterOwner* owner = mOwnerOfTarget(slot.ownerClass);
      cParameter* parameter =
          owner != nullptr ? owner->FetchParameterPointer(slot.parameterIndex) : nullptr;
      if (parameter == nullptr) return ERRVAL_NO_PARAMETER;
      return parameter->CommandProcessor(parameterCommand, compare);
    }
    default:
      return ERRVAL_UNKNOWN_TARGET;
  }
}

// When no algorithm runs, returns false and leaves *tag unchanged.
bool cPartition::GetRunningAlgorithmTag(u32* tag) const {
  cAlgorithm* algorithm = GetRunningAlgorithm();
  if (algorithm == nullptr) return false;
  *tag = algorithm->GetAlgorithmTag();
  return true;
}

ERRVAL cPartition::RunAlgorithmCommand(cCommand* command) {
  cAlgorithm* algorithm = GetRunningAlgorithm();
  // Without a running algorithm the command is refused as ERRVAL_ALGORITHM_MISMATCH.
  if (algorithm == nullptr) return ERRVAL_ALGORITHM_MISMATCH;
  return algorithm->ParameterCommand(static_cast<cParameterCommand*>(command), GetCompareMode());
}
