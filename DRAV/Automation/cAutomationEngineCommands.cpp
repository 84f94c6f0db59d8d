// The automation commands (target 8) on the core's command thread: the dispatch on the
// mark byte and the commands carried out at once.
#include "DRAV/Automation/cAutomationEngine.h"
#include "DRAV/Automation/cAutomationEngineAxisLock.h"

#include "DRAV/Command/CommandCompletion.h"
#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
#include "DRAV/interface/AutomationCommands.h"
#include "platform/enums/Errval.h"

namespace {
// Banks and sessions are numbered 0 to 9. For estimate, backup and restore, an index above this is
// answered with ERRVAL_NOT_FOUND before the session store is asked.
constexpr u32 kLastSessionSlot = 9;
}  // namespace

// The mark byte chooses the path. State-changing commands are completed inside
// mStateChangingCommand, possibly before their work runs. Immediate commands are completed here
// with mImmediateCommand's result. Any other mark completes with ERRVAL_UNKNOWN_COMMAND.
void cAutomationEngine::ProcessCommand(cCommand* command) {
  const u8 mark = static_cast<cAutomationCommand*>(command)->mark;
  if (mark == MARK_STATE_CHANGING) {
    mStateChangingCommand(command);
  } else if (mark == MARK_IMMEDIATE) {
    CompleteCommand(command, mImmediateCommand(command));
  } else {
    CompleteCommand(command, ERRVAL_UNKNOWN_COMMAND);
  }
}

// The running flag and the position are read under one hold of the axis lock, so both describe the
// same moment. Passing a null running skips the flag.
s32 cAutomationEngine::mPosition(bool* running) {
  cAxisLock lock(mAxisLock);
  if (running != nullptr) *running = mAxis.IsRunning();
  return mAxis.GetPosition();
}

// Returns the result that ProcessCommand completes the command with. The sender's originator tag
// is handed on to the setters and notifications.
ERRVAL cAutomationEngine::mImmediateCommand(cCommand* command) {
  const u32 tag = command->originatorTag;
  switch (command->code) {
    case CMD_SET_SESSION_OFFSET:
      SetSessionOffset(static_cast<cSetSessionOffsetCommand*>(command)->offset, tag);
      return 0;
    case CMD_SET_SESSION_RATE:
      return SetSessionRate(static_cast<cSetSessionRateCommand*>(command)->rate, tag);
    case CMD_SET_AUTOMATION_MASTER_STATE: {
      const u32 state = static_cast<cSetAutomationMasterStateCommand*>(command)->state;
      const ERRVAL result = SetMasterState(state, tag);
      // The working config's master flag changes only when the state change succeeded. Any state
      // other than AUTOMATION_STOP counts as set.
      if (result == 0) mSessions->SetWorkingMasterStateFlag(state != AUTOMATION_STOP);
      return result;
    }
    case CMD_SET_AUTOMATION_PARTITION_STATE: {
      // Partition states need an open session; without one the answer is ERRVAL_NO_SESSION.
      if (!mEnabled.load()) return ERRVAL_NO_SESSION;
      auto* set = static_cast<cSetAutomationPartitionState*>(command);
      // A unit or partition the system lacks names no machine and no flag.
      const ERRVAL result =
          mMachineSet.SetPartitionState(command->unit, set->partition, mPosition(), set->state, tag);
      // The working config's partition flag follows only a successful change, and any nonzero
      // state counts as set.
      if (result == 0) mSessions->SetWorkingPartitionFlag(command->unit, set->partition, set->state != 0);
      return result;
    }
    case CMD_GET_AUTOMATION_BANK_DATA: {
      auto* get = static_cast<cGetAutomationBankDataCommand*>(command);
      // A null output buffer is rejected before the session store is asked.
      if (get->bankData == nullptr) return ERRVAL_OUT_OF_RANGE;
      return mSessions->GetAutomationBankData(get->bank, get->bankData);
    }
    case CMD_NAME_AUTOMATION_BANK: {
      auto* name = static_cast<cNameAutomationBankCommand*>(command);
      // A null name is passed on as the empty string. Only a successful rename is broadcast as a
      // bank change.
      const ERRVAL result = mSessions->NameAutomationBank(name->bank, name->name != nullptr ? name->name : "");
      if (result == 0) mCore->BroadcastSessionBankChange(name->bank);
      return result;
    }
    case CMD_COMMENT_AUTOMATION_BANK: {
      auto* comment = static_cast<cCommentAutomationBankCommand*>(command);
      const ERRVAL result =
          mSessions->CommentAutomationBank(comment->bank, comment->comment != nullptr ? comment->comment : "");
      if (result == 0) mCore->BroadcastSessionBankChange(comment->bank);
      return result;
    }
    case CMD_ESTIMATE_AUTOMATION_BACKUP: {
      auto* estimate = static_cast<cAutomationEstimateBackup*>(command);
      // Pointer checks come before range checks. For example, a null bytes pointer with bank 12
      // reports ERRVAL_OUT_OF_RANGE, not ERRVAL_NOT_FOUND.
      if (estimate->bytes == nullptr || estimate->disks == nullptr) return ERRVAL_OUT_OF_RANGE;
      if (estimate->bank > kLastSessionSlot || estimate->session > kLastSessionSlot) return ERRVAL_NOT_FOUND;
      return mSessions->EstimateBackupSize(estimate->bank, estimate->session, estimate->bytes, estimate->disks);
    }
    case CMD_REQUEST_AUTOMATION_BACKUP: {
      auto* backup = static_cast<cAutomationRequestBackup*>(command);
      if (backup->bank > kLastSessionSlot || backup->session > kLastSessionSlot) return ERRVAL_NOT_FOUND;
      return mSessions->RequestBackup(backup->bank, backup->session, tag);
    }
    case CMD_CONTINUE_AUTOMATION_BACKUP:
      // Any nonzero proceed value counts as true.
      return mSessions->ContinueBackup(static_cast<cAutomationContinueBackup*>(command)->proceed != 0, tag);
    case CMD_REQUEST_AUTOMATION_RESTORE: {
      auto* restore = static_cast<cAutomationRequestRestore*>(command);
      if (restore->bank > kLastSessionSlot || restore->session > kLastSessionSlot) return ERRVAL_NOT_FOUND;
      return mSessions->RequestRestore(restore->bank, restore->session, tag);
    }
    case CMD_CONTINUE_AUTOMATION_RESTORE:
      return mSessions->ContinueRestore(static_cast<cAutomationContinueRestore*>(command)->proceed != 0, tag);
    case CMD_SET_FLYWHEEL_COMPENSATION:
      return SetFlywheelCompensation(static_cast<cAutomationSetFlywheelCompensation*>(command)->frames, tag);
    // The database cuts the texts to their lengths; a null text is empty.
    case CMD_SET_WORKING_SESSION_NAME: {
      // The name goes to both the working config and the database. A RESPONSE_WORKING_SESSION_NAME
      // notification carrying the sender's tag then follows.
      const char* name = static_cast<cAutomationSetWorkingSessionName*>(command)->name;
      mSessions->SetWorkingName(name);
      mCore->Database()->SetCurrentSessionName(name);
      mCore->Notify(RESPONSE_WORKING_SESSION_NAME, 0, tag);
      return 0;
    }
    case CMD_SET_WORKING_SESSION_NOTES: {
      const char* notes = static_cast<cAutomationSetWorkingSessionNotes*>(command)->notes;
      mSessions->SetWorkingNotes(notes);
      mCore->Database()->SetCurrentSessionNotes(notes);
      mCore->Notify(RESPONSE_WORKING_SESSION_NOTES, 0, tag);
      return 0;
    }
    case CMD_SET_DROP_IN_TIMES: {
      auto* times = static_cast<cAutomationSetDropInTimesCommand*>(command);
      return SetDropInTimes(times->in, times->out, tag);
    }
    case CMD_ENABLE_DROP_IN:
      return SetDropInEnable(static_cast<cAutomationEnableDropInCommand*>(command)->enable != 0, tag);
    case CMD_GET_AUTOMATION_EVENT_DATA: {
      // Event data can be read only with a session open.
      if (!mEnabled.load()) return ERRVAL_NO_SESSION;
      auto* get = static_cast<cGetAutomationEventDataCommand*>(command);
      if (get->eventData == nullptr) return ERRVAL_OUT_OF_RANGE;
      s32 offsetFrames = 0;
      TIMECODE_CONVERSION conversion{};
      {
        cAxisLock lock(mAxisLock);
        offsetFrames = mAxis.GetOffsetFrames();
        conversion = mAxis.GetSessionConversion();
      }
      return mMachineSet.GetEventData(command->unit, get->partition, get->eventIndex, get->eventData,
                                      offsetFrames, conversion);
    }
    case CMD_GET_CURRENT_AUTOMATION_EVENT: {
      if (!mEnabled.load()) return ERRVAL_NO_SESSION;
      auto* get = static_cast<cGetCurrentAutomationEventCommand*>(command);
      if (get->eventIndex == nullptr) return ERRVAL_OUT_OF_RANGE;
      // The current event is looked up at the axis position read at this moment.
      return mMachineSet.CurrentEvent(command->unit, get->partition, mPosition(), get->eventIndex);
    }
    case CMD_CORRECT_AUTOMATION_TIMECODE: {
      TIMECODE_STATUS* time = static_cast<cCorrectAutomationTimecodeCommand*>(command)->time;
      if (time == nullptr) return ERRVAL_OUT_OF_RANGE;
      // The lock stays held until return, so the time is normalised in place with the session's
      // arithmetic as it stands under the lock.
      cAxisLock lock(mAxisLock);
      *time = NormaliseTimecode(*time, mAxis.GetSessionConversion().arithmetic);
      return 0;
    }
    case CMD_SET_AUTOMATION_SAFE_MODE:
      // Any nonzero safeMode counts as true, and the command always reports 0.
      SetSafeMode(static_cast<cSetAutomationSafeModeCommand*>(command)->safeMode != 0, tag);
      return 0;
    default:
      // Codes not handled above, including state-changing ones sent with the immediate mark, end
      // here.
      return ERRVAL_UNKNOWN_COMMAND;
  }
}
