// The state-changing automation commands (mark 1) and those of them that work on one
// machine: undo, redo, snapshot and the event edits.
#include "DRAV/Automation/cAutomationEngine.h"
#include "DRAV/Automation/cAutomationEngineAxisLock.h"
#include "DRAV/Automation/cAutomationEngineStateChanging.h"

#include "DRAV/Command/CommandCompletion.h"
#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
#include "DRAV/interface/AutomationCommands.h"
#include "platform/enums/Errval.h"

#include <cmath>

// Mark-1 commands are split into machine commands and session commands. Each handler completes the
// command itself, and unknown codes complete with ERRVAL_UNKNOWN_COMMAND.
void cAutomationEngine::mStateChangingCommand(cCommand* command) {
  switch (command->code) {
    case CMD_UNDO_AUTOMATION_PASS:
    case CMD_REDO_AUTOMATION_PASS:
    case CMD_AUTOMATION_SNAPSHOT:
    case CMD_CHANGE_AUTOMATION_EVENT_TIME:
    case CMD_DELETE_AUTOMATION_EVENT:
      mMachineCommand(command);
      return;
    case CMD_CREATE_SESSION:
    case CMD_OPEN_SESSION:
    case CMD_SAVE_SESSION:
    case CMD_EXIT_SESSION:
    case CMD_DELETE_SESSION:
    case CMD_CLEAR_AUTOMATION_BANK:
      mSessionCommand(command);
      return;
    default:
      CompleteCommand(command, ERRVAL_UNKNOWN_COMMAND);
      return;
  }
}

void cAutomationEngine::mMachineCommand(cCommand* command) {
  const u32 tag = command->originatorTag;
  bool running = false;
  // The position and running state are read once, before any check. Every work lambda therefore
  // uses the position at dispatch, not the position when the work runs.
  const s32 position = mPosition(&running);
  switch (command->code) {
    case CMD_UNDO_AUTOMATION_PASS: {
      auto* undo = static_cast<cAutomationUndoPassCommand*>(command);
      // The fields are copied to locals because mRunStateChanging completes the command, ending
      // the record, before the captured work runs.
      const u32 unit = undo->passUnit, partition = undo->partition;
      // Unlike snapshot and the event edits, undo and redo are not refused while timecode is
      // running.
      mRunStateChanging(command, [=, this] { return mMachineSet.Undo(unit, partition, position); });
      return;
    }
    case CMD_REDO_AUTOMATION_PASS: {
      auto* redo = static_cast<cAutomationRedoPassCommand*>(command);
      const u32 unit = redo->passUnit, partition = redo->partition;
      mRunStateChanging(command, [=, this] { return mMachineSet.Redo(unit, partition, position); });
      return;
    }
    case CMD_AUTOMATION_SNAPSHOT: {
      auto* snapshot = static_cast<cAutomationSnapshotCommand*>(command);
      const u32 unit = snapshot->snapshotUnit, partition = snapshot->partition, type = snapshot->type;
      s32 dayEnd = 0;
      {
        cAxisLock lock(mAxisLock);
        dayEnd = mAxis.GetDayEndTicks();
      }
      // Running is checked before the day end, and both refusals complete the command without the
      // pending and complete notifications.
      if (running) return CompleteCommand(command, ERRVAL_TIMECODE_RUNNING);
      // A position at or past the day end is refused. For example, with dayEnd 1000 a position of
      // 1000 gives ERRVAL_PAST_AUTOMATION_DAY.
      if (position >= dayEnd) return CompleteCommand(command, ERRVAL_PAST_AUTOMATION_DAY);
      mRunStateChanging(command, [=, this] {
        const ERRVAL result = mMachineSet.Snapshot(unit, partition, position, type);
        // The snapshot ends the writing.
        {
          cAxisLock lock(mAxisLock);
          // The axis change and its publication happen under one lock hold. The session is marked
          // dirty whatever the snapshot returned.
          mAxis.EndWriting();
          mPublish();
        }
        mCore->Database()->SetCurrentSessionDirty(true);
        return result;
      });
      return;
    }
    case CMD_CHANGE_AUTOMATION_EVENT_TIME: {
      auto* change = static_cast<cChangeAutomationEventTimeCommand*>(command);
      const u32 unit = command->unit, partition = change->partition, index = change->eventIndex;
      s32 ticks = 0;
      EVENT_EDIT_LIMITS limits{};
      bool inDay = false;
      {
        cAxisLock lock(mAxisLock);
        inDay = mAxis.UserTimeToTicks(change->time, &ticks);
        // The edit limits are the MTC ticks per frame, rounded to the nearest integer (33.4
        // becomes 33, 33.5 becomes 34), and the day-end ticks.
        limits = {static_cast<u32>(std::lround(mAxis.GetMtcConversion().ticksPerFrame)),
                  static_cast<u32>(mAxis.GetDayEndTicks())};
      }
      // A time outside the day is checked before running, the reverse of the snapshot's order.
      if (!inDay) return CompleteCommand(command, ERRVAL_PAST_AUTOMATION_DAY);
      if (running) return CompleteCommand(command, ERRVAL_TIMECODE_RUNNING);
      mRunStateChanging(command, [=, this] {
        const ERRVAL result = mMachineSet.ChangeEventTime(unit, partition, index, static_cast<u32>(ticks),
                                                          limits, tag, position);
        // The session is marked dirty even when the edit fails.
        mCore->Database()->SetCurrentSessionDirty(true);
        return result;
      });
      return;
    }
    case CMD_DELETE_AUTOMATION_EVENT: {
      auto* remove = static_cast<cDeleteAutomationEventCommand*>(command);
      const u32 unit = command->unit, partition = remove->partition, index = remove->eventIndex;
      // Deleting has no day-end check; only running timecode refuses it.
      if (running) return CompleteCommand(command, ERRVAL_TIMECODE_RUNNING);
      mRunStateChanging(command, [=, this] {
        const ERRVAL result = mMachineSet.DeleteEvent(unit, partition, index, tag, position);
        mCore->Database()->SetCurrentSessionDirty(true);
        return result;
      });
      return;
    }
    default:
      CompleteCommand(command, ERRVAL_UNKNOWN_COMMAND);
      return;
  }
}
