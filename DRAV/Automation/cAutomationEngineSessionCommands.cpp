// Sessions created, opened, saved and exited, and the session banks' state-changing
// commands: each runs its steps in order after notification 29 and reports the first
// failing step's result in notification 30.
#include "DRAV/Automation/cAutomationEngine.h"
#include "DRAV/Automation/cAutomationEngineAxisLock.h"
#include "DRAV/Automation/cAutomationEngineStateChanging.h"

#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
#include "DRAV/interface/AutomationCommands.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"

#include <cstring>

namespace {
// Save accepts bank and session 0 to 9; an index of 10 or more gives ERRVAL_OUT_OF_RANGE.
constexpr u32 kSessionSlots = 10;
// These default texts go to both the working config and the database when a session is created.
constexpr const char* kNewSessionName = "New Session";
constexpr const char* kNewSessionNotes = "Session notes...";

// A sender's text kept for after the record is gone: cut to the length, or absent.
struct KEPT_TEXT {
  // The given flag keeps a null text (Get returns nullptr) apart from an empty one.
  bool given = false;
  char text[SESSION_NOTES_SIZE] = {};
  // The buffer starts zeroed, so strncat copies at most length characters and then terminates. A
  // second call would append to the first text.
  void Keep(const char* from, u32 length) {
    given = from != nullptr;
    if (given) std::strncat(text, from, length);
  }
  const char* Get() const { return given ? text : nullptr; }
};
}  // namespace

// Refusals here complete the command directly, without the pending and complete notifications.
// Commands that pass go through mRunStateChanging.
void cAutomationEngine::mSessionCommand(cCommand* command) {
  const u32 tag = command->originatorTag;
  switch (command->code) {
    case CMD_CREATE_SESSION:
      // Creating is refused unless every unit is partitioned; the refusal is also logged.
      if (!mCore->EveryUnitPartitioned()) {
        ErrorMessage(ERRVAL_UNIT_UNCONFIGURED, "Failed creating session because of unconfigured unit.\n");
        return CompleteCommand(command, ERRVAL_UNIT_UNCONFIGURED);
      }
      mRunStateChanging(command, [=, this] { return mCreateSession(tag); });
      return;
    case CMD_OPEN_SESSION: {
      auto* open = static_cast<cAutomationOpenSessionCommand*>(command);
      const u32 bank = open->bank, session = open->session;
      // The slot is checked before any work, and a nonzero answer becomes the command's result.
      const ERRVAL slot = mSessions->CheckSessionSlot(bank, session);
      if (slot != 0) return CompleteCommand(command, slot);
      mRunStateChanging(command, [=, this] { return mOpenSession(bank, session, tag); });
      return;
    }
    case CMD_SAVE_SESSION: {
      auto* save = static_cast<cAutomationSaveSessionCommand*>(command);
      // Saving needs an open session first, then indices in range.
      if (!mEnabled.load()) return CompleteCommand(command, ERRVAL_NO_SESSION);
      if (save->bank >= kSessionSlots || save->session >= kSessionSlots)
        return CompleteCommand(command, ERRVAL_OUT_OF_RANGE);
      const u32 bank = save->bank, session = save->session;
      // The texts are copied before the command is completed, since the record's pointers end with
      // it. The lambda captures the KEPT_TEXT values by copy, so Get points into the lambda's own
      // copies.
      KEPT_TEXT name, notes;
      name.Keep(save->name, SESSION_NAME_SIZE - 1);
      notes.Keep(save->notes, SESSION_NOTES_SIZE - 1);
      mRunStateChanging(command, [=, this] { return mSaveSession(bank, session, name.Get(), notes.Get()); });
      return;
    }
    case CMD_EXIT_SESSION:
      if (!mEnabled.load()) return CompleteCommand(command, ERRVAL_NO_SESSION);
      mRunStateChanging(
          command,
          [this] {
            // The engine is suspended before the exit, and the partitions hear that the session
            // closed after it. SetEnabled(false) runs in after, so it follows the
            // RESPONSE_AUTOMATION_COMPLETE notification whatever the result.
            Suspend();
            const ERRVAL result = mExitSession(true);
            mCore->SignalSession(false);
            return result;
          },
          [=, this](ERRVAL) { SetEnabled(false, tag); });
      return;
    case CMD_DELETE_SESSION: {
      auto* remove = static_cast<cDeleteSessionCommand*>(command);
      const u32 bank = remove->bank, session = remove->session;
      mRunStateChanging(
          command, [=, this] { return mSessions->DeleteSession(bank, session); },
          [=, this](ERRVAL result) {
            // Only a successful delete is broadcast, after the completion notification.
            if (result == 0) mCore->BroadcastSessionBankChange(bank);
          });
      return;
    }
    case CMD_CLEAR_AUTOMATION_BANK: {
      const u32 bank = static_cast<cClearAutomationBankCommand*>(command)->bank;
      mRunStateChanging(
          command, [=, this] { return mSessions->ClearAutomationBank(bank); },
          [=, this](ERRVAL result) {
            // Only a successful clear is broadcast, after the completion notification.
            if (result == 0) mCore->BroadcastSessionBankChange(bank);
          });
      return;
    }
    default:
      CompleteCommand(command, ERRVAL_UNKNOWN_COMMAND);
      return;
  }
}

// An open session is exited first without clearing its registers. The steps run in order, and
// result keeps the first failure. On success the session starts at rate 30 with offset 0, carries
// the default texts and has no bank or session (-1, -1) until mSaveSession sets them.
ERRVAL cAutomationEngine::mCreateSession(u32 originatorTag) {
  cDRAVinternalSystemDatabase* database = mCore->Database();
  const bool wasOpen = mEnabled.load();
  if (wasOpen) {
    Suspend();
    mExitSession(false);
  }
  mSessions->NewWorkingConfig();
  // The user registers are copied into the session only when no session was open before.
  ERRVAL result = wasOpen ? 0 : mCore->CopyUserRegistersToSession();
  if (result == 0) result = mMachineSet.CreateAll();
  if (result == 0) result = mMachineSet.OpenAll();
  if (result == 0) {
    {
      cAxisLock lock(mAxisLock);
      // The rate and offset are set under one lock hold.
      mAxis.SetSessionRate(TIMECODE_RATE_30, originatorTag);
      mAxis.SetSessionOffset(0, originatorTag);
    }
    mSessions->SetWorkingName(kNewSessionName);
    mSessions->SetWorkingNotes(kNewSessionNotes);
    database->SetCurrentSessionName(kNewSessionName);
    database->SetCurrentSessionNotes(kNewSessionNotes);
    database->SetCurrentSession(-1, -1);
    SetEnabled(true, originatorTag);
    // The notifications report the master state as it now stands, and the name and notes changes
    // under CORE_ORIGINATOR_TAG.
    mCore->Notify(RESPONSE_AUTOMATION_MASTER_STATE, GetMasterState(), 0);
    mCore->Notify(RESPONSE_WORKING_SESSION_NAME, 0, CORE_ORIGINATOR_TAG);
    mCore->Notify(RESPONSE_WORKING_SESSION_NOTES, 0, CORE_ORIGINATOR_TAG);
    // The new session is dirty because it has never been saved.
    database->SetCurrentSessionDirty(true);
    mCore->SetPartitionsRecordFlag(true);
    mCore->Notify(RESPONSE_TIMECODE_MATCH, 0, 0);
    LogText("Session Created.\n");
  } else {
    ErrorMessage(result, "Failed creating session");
    // The session that was open has been exited: automation ends as after an exit (the
    // partitions hear that the session closed, the user interfaces that automation stopped).
    if (wasOpen) {
      mCore->SignalSession(false);
      SetEnabled(false, originatorTag);
    }
  }
  return result;
}

// The engine is suspended even when no session was open, and an open one is exited with its
// registers cleared. Each restore step runs only if every earlier one succeeded. Once they all
// succeed, the working settings drive the axis, the database, the master state and every
// partition's state.
ERRVAL cAutomationEngine::mOpenSession(u32 bank, u32 session, u32 originatorTag) {
  cDRAVinternalSystemDatabase* database = mCore->Database();
  const bool wasOpen = mEnabled.load();
  Suspend();
  if (wasOpen) mExitSession(true);
  ERRVAL result = mSessions->RestoreSessionRegisters(bank, session);
  if (result == 0) result = mCore->ReloadSessionRegisters();
  if (result == 0) result = mSessions->RestoreSessionConfig(bank, session);
  if (result == 0) result = mSessions->RestoreSessionMachines(bank, session);
  if (result == 0) result = mCore->WriteSystemConfig();
  // Suspended, the engine is not active: the restore may change the speed.
  if (result == 0) result = mCore->RestoreSystemForSession();
  if (result != 0) {
    // No session is open: the user interfaces are told, the engine stays suspended.
    database->SetCurrentSession(-1, -1);
    mCore->Notify(RESPONSE_AUTOMATION_RUNNING, 0, originatorTag);
    return result;
  }
  // The settings are read only after the restore has filled the working config.
  const SESSION_SETTINGS settings = mSessions->WorkingSettings();
  {
    cAxisLock lock(mAxisLock);
    mAxis.SetSessionRate(settings.rate, originatorTag);
    mAxis.SetSessionOffset(settings.offset, originatorTag);
  }
  // The current session becomes the opened slot, so a later save without a new slot still has one
  // recorded.
  database->SetCurrentSession(static_cast<s32>(bank), static_cast<s32>(session));
  database->SetCurrentSessionName(settings.name);
  database->SetCurrentSessionNotes(settings.notes);
  // The engine is enabled before the master and partition states are set.
  SetEnabled(true, originatorTag);
  {
    cAxisLock lock(mAxisLock);
    // The saved master flag picks read or stop, and the result is published under the same lock
    // hold.
    mAxis.SetMasterState(settings.masterStateRead ? AUTOMATION_READ : AUTOMATION_STOP, originatorTag);
    mPublish();
  }
  // The loops stop at both the core's unit count and AUTOMATION_UNITS. The flag of unit u,
  // partition p sits at u * AUTOMATION_PARTITIONS_PER_UNIT + p, and each state is set at position
  // 0.
  for (u32 unit = 0; unit < mCore->UnitCount() && unit < AUTOMATION_UNITS; ++unit)
    for (u32 partition = 0; partition < AUTOMATION_PARTITIONS_PER_UNIT; ++partition)
      mMachineSet.SetPartitionState(
          unit, partition, 0,
          settings.partitionFlags[unit * AUTOMATION_PARTITIONS_PER_UNIT + partition] ? PARTITION_AUTOMATION_READ
                                                                                     : PARTITION_NOT_AUTOMATED,
          originatorTag);
  mCore->Notify(RESPONSE_WORKING_SESSION_NAME, 0, CORE_ORIGINATOR_TAG);
  mCore->Notify(RESPONSE_WORKING_SESSION_NOTES, 0, CORE_ORIGINATOR_TAG);
  // After the partitions are set, the machines locate to 0. The session is marked clean because it
  // matches what was stored.
  mMachineSet.Locate(0);
  mCore->SignalSession(true);
  LogText("Session opened.\n");
  database->SetCurrentSessionDirty(false);
  mCore->SetPartitionsRecordFlag(true);
  mCore->Notify(RESPONSE_TIMECODE_MATCH, 0, 0);
  return 0;
}

// The steps run in order: registers, then the working config, then the machines, then the valid
// mark. The axis offset and rate are captured into the working config just before it is saved. Any
// failure returns at once, leaving the current session and the dirty flag unchanged.
ERRVAL cAutomationEngine::mSaveSession(u32 bank, u32 session, const char* name, const char* notes) {
  cDRAVinternalSystemDatabase* database = mCore->Database();
  ERRVAL result = mSessions->SaveSessionRegisters(bank, session);
  if (result == 0) {
    TIMECODE_STATUS offset = 0;
    u32 rate = 0;
    {
      cAxisLock lock(mAxisLock);
      offset = mAxis.GetSessionOffset();
      rate = mAxis.GetSessionRate();
    }
    mSessions->CaptureWorkingConfig(offset, rate);
    result = mSessions->SaveSessionConfig(bank, session, name, notes);
  }
  if (result == 0) result = mSessions->SaveSessionMachines(bank, session);
  if (result == 0) result = mSessions->MarkSessionValid(bank, session);
  if (result != 0) return result;
  // Only a fully saved session becomes the current one and is broadcast as a bank change.
  database->SetCurrentSession(static_cast<s32>(bank), static_cast<s32>(session));
  mCore->BroadcastSessionBankChange(bank);
  database->SetCurrentSessionDirty(false);
  LogText("Session saved.\n");
  return 0;
}

// Every step runs even after a failure. Registers are cleared only when clearing. The result is
// the first error: a register-clearing error takes precedence over a config-write error, which is
// returned only when the clearing step gave 0.
ERRVAL cAutomationEngine::mExitSession(bool clearing) {
  cDRAVinternalSystemDatabase* database = mCore->Database();
  mCore->SetPartitionsRecordFlag(false);
  mMachineSet.ResetAll();
  ERRVAL first = clearing ? mCore->ClearSessionRegisters() : 0;
  mCore->RestoreCurrentPrograms(clearing);
  const ERRVAL written = mCore->WriteSystemConfig();
  if (first == 0) first = written;
  // The master state is stopped after the system config is written.
  mStopMasterState();
  database->SetCurrentSessionName("");
  database->SetCurrentSessionNotes("");
  database->SetCurrentSession(-1, -1);
  LogText("Session exited.\n");
  return first;
}

// If the axis is not already stopped, the axis is set to stop. If it already is, the database and
// a notification are still set to stop directly, so listeners hear the stop either way. Both paths
// publish under the lock.
void cAutomationEngine::mStopMasterState() {
  cAxisLock lock(mAxisLock);
  if (mAxis.GetMasterState() != AUTOMATION_STOP) {
    mAxis.SetMasterState(AUTOMATION_STOP, 0);
  } else {
    mCore->Database()->SetMasterState(AUTOMATION_STOP);
    mCore->Notify(RESPONSE_AUTOMATION_MASTER_STATE, AUTOMATION_STOP, 0);
  }
  mPublish();
}
