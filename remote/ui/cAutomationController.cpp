/*
 * Turns the panel's automation requests into core calls on the current machine and keeps each
 * machine's event-list top and cursor in a flat array indexed by unit and partition. It also turns
 * the core's automation notifications into status text, status-line fields and message-box
 * dialogs. Floppy backup and restore answers are looked up in two tables. An answer that offers
 * CANCEL opens a question, and its callback passes the user's choice back to the core. Operations
 * on the current machine go through the panel model's ForCurrentMachine, which supplies the unit
 * and partition.
 */
#include "remote/ui/cAutomationController.h"

#include "DRAV/interface/AutomationRecords.h"
#include "platform/enums/Errval.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Indexed by the master state value itself, so the order of the texts must follow the state
// values; mOnMasterState shows no text for a state past the last entry.
const char* const MASTER_TEXTS[] = {"MASTER STOP", "MASTER READ", "MASTER WRITE", "MASTER DROP IN"};

// One answer of a floppy backup or restore: the status text, the box text and whether the
// box offers CANCEL (then OK goes on and CANCEL gives up); without box text a notice.
struct FLOPPY_DIALOG {
  ERRVAL result;
  const char* status;
  const char* box;
  // ShowDialog checks notice before cancel: a notice shows the box text with no soft keys, and an
  // entry with neither flag set goes to the panel's AskFloppyEnd.
  bool notice;
  bool cancel;
};

// FindDialog searches this table in order; each result appears only once, so the order does not
// change which entry is found.
constexpr FLOPPY_DIALOG BACKUP_DIALOGS[] = {
    {ERRVAL_OK, "Session Backup Complete...", "Session Backup Complete...\nPress OK to continue",
     false, false},
    {ERRVAL_NO_FLOPPY, "No Floppy in Drive!", "ERROR: No Floppy in Drive!\nPress OK to try again",
     false, true},
    {ERRVAL_FLOPPY_WRITE_PROTECTED, "Floppy is Write Protected!",
     "ERROR: Floppy is Write Protected!\nPress OK to try again", false, true},
    {ERRVAL_BACKUP_STARTED, "Session Backup in Progress...",
     "Session Backup in Progress. Please Wait...", true, false},
    {ERRVAL_RESTORE_ABORTED, "Backup Aborted...", "Backup Aborted...\nPress OK to continue", false,
     false},
    {ERRVAL_NEXT_FLOPPY, "Insert a New Formatted Disk...",
     "Current Disk is Full. Please Insert a New Formatted Disk...\nPress OK to continue backup",
     false, true},
    {ERRVAL_FLOPPY_FULL, "Not Enough Room on Floppy!",
     "ERROR: Not Enough Room on Floppy for the Backup. Backup Aborted..\nPress OK to continue", false,
     false},
};
// Every other answer has ended the backup in the core: nothing is left to try again.
constexpr FLOPPY_DIALOG BACKUP_FAILED = {
    ERRVAL_UNDEFINED, "A Fatal Error Has Ocurred...",
    "ERROR: A Fatal Error Has Ocurred During Backup. Backup Aborted..\nPress OK to continue",
    false, false};

// For a restore, a disk without backup data or out of sequence is a question rather than a
// failure: OK goes on with the next disk.
constexpr FLOPPY_DIALOG RESTORE_DIALOGS[] = {
    {ERRVAL_OK, "Session Restore Complete", "Session Restore Complete...\nPress OK to continue",
     false, false},
    {ERRVAL_FILE_FORMAT, "No Backup Data",
     "Disk Does Not Appear to Have Backup Data. Please Insert Next Disk in Sequence...\n"
     "Press OK to continue backup",
     false, true},
    {ERRVAL_NO_FLOPPY, "No Floppy in Drive!", "ERROR: No Floppy in Drive!\nPress OK to continue",
     false, true},
    {ERRVAL_RESTORE_STARTED, "Session Restore in Progress...",
     "Session Restore in Progress. Please Wait...", true, false},
    {ERRVAL_RESTORE_ABORTED, "Restore Aborted...", "Restore Aborted...\nPress OK to continue",
     false, false},
    {ERRVAL_NEXT_FLOPPY, "Insert Next Disk in Sequence...",
     "Current Disk has been Copied. Please Insert Next Disk in Sequence...\n"
     "Press OK to continue backup",
     false, true},
    {ERRVAL_WRONG_FLOPPY, "Disk is Out of Sequence",
     "Current Disk is Out of Sequence. Please Insert Next Disk in Sequence...\n"
     "Press OK to continue backup",
     false, true},
};
// As with backup, any restore answer missing from the table lands here and is shown through
// AskFloppyEnd.
constexpr FLOPPY_DIALOG RESTORE_FAILED = {
    ERRVAL_UNDEFINED, "A Fatal Error Has Ocurred",
    "ERROR: A Fatal Error Has Ocurred During Restore. Restore Aborted..\nPress OK to continue",
    false, false};

// Declared ahead because the callback below re-shows its prompt through it, while ShowDialog in
// turn builds that callback.
void ShowDialog(cPanelModel& panel, const FLOPPY_DIALOG& dialog, bool backup);

// OK goes on with the next disk (or tries again), CANCEL gives up; both close the box. An
// answer the core refused (the floppy busy with another job, its thread not reached) is
// told, and its OK asks again: the job still waits for the answer. An answer whose job no
// longer waits for it (another remote's start ended a restore start that could be tried
// again) only closes the box.
class cContinueFloppyCallback : public cConfirmCallback {
 public:
  // The prompt is held by reference; every prompt ShowDialog receives in this file is an entry of
  // the static tables or a failure record, so it outlives the callback.
  cContinueFloppyCallback(cPanelModel& panel, const FLOPPY_DIALOG& prompt, bool backup)
      : mPanel(panel), mPrompt(prompt), mBackup(backup) {}
  // Columns 3 and 4 are the positions where ShowDialog puts the OK and CANCEL labels.
  void OnSoftKey3() override { mContinue(true); }
  void OnSoftKey4() override { mContinue(false); }

 private:
  void mContinue(bool proceed) {
    const ERRVAL result = mBackup ? mPanel.Core().ContinueBackupToFloppy(proceed)
                                  : mPanel.Core().ContinueRestoreFromFloppy(proceed);
    // These are local copies for the lambda, so it captures no member of this callback; the
    // refusal's OK can re-show the prompt after the box has replaced this callback.
    cPanelModel& panel = mPanel;
    const FLOPPY_DIALOG& prompt = mPrompt;
    const bool backup = mBackup;
    // NOT_FOUND means the job no longer waits for the answer, so the box closes without a new
    // dialog.
    if (result == ERRVAL_NOT_FOUND) {
      mPanel.FloppyJobSeen();
      mPanel.MessageBox().Close(false);
      return;
    }
    // When the panel tells a refusal (returns true), the box stays up; otherwise it closes. Inside
    // this slot, Close is ignored if a new question was asked meanwhile, so a dialog shown in
    // answer stays up.
    if (!mPanel.TellFloppyRefusal(result, [&panel, &prompt, backup] { ShowDialog(panel, prompt, backup); }))
      mPanel.MessageBox().Close(false);
  }
  cPanelModel& mPanel;
  const FLOPPY_DIALOG& mPrompt;
  bool mBackup;
};

// This is a linear search for the entry with the given result. An unlisted result, for example
// ERRVAL_UNDEFINED itself, returns the fallback.
template <std::size_t N>
const FLOPPY_DIALOG& FindDialog(const FLOPPY_DIALOG (&table)[N], ERRVAL result,
                                const FLOPPY_DIALOG& otherwise) {
  for (const FLOPPY_DIALOG& dialog : table) {
    if (dialog.result == result) return dialog;
  }
  return otherwise;
}

// The status text is set first. The box is then picked by the entry's flags: a notice; an
// OK/CANCEL question whose callback keeps this entry for a retry; or otherwise AskFloppyEnd.
void ShowDialog(cPanelModel& panel, const FLOPPY_DIALOG& dialog, bool backup) {
  panel.SetStatusText(dialog.status);
  cMessageBox& box = panel.MessageBox();
  if (dialog.notice) {
    box.ShowMessage(dialog.box, false);
  } else if (dialog.cancel) {
    // The unlisted labels are null, which the box shows as empty; OK sits at column 3 and CANCEL
    // at column 4.
    box.Ask(dialog.box, {nullptr, nullptr, nullptr, "OK", "CANCEL"},
            std::make_unique<cContinueFloppyCallback>(panel, dialog, backup), false);
  } else {
    panel.AskFloppyEnd(dialog.box);
  }
}

}  // namespace

cAutomationController::cAutomationController(cDRAVuserInterface& core, cPanelModel& panel)
    : mCore(core), mPanel(panel) {}

// Resets the selection and store mode without going through SetSessionStoreMode, so no change is
// posted; the event positions are left as they are.
void cAutomationController::Create() {
  mSelectedBank = 0;
  mSessionStoreMode = false;
  mLastBankSaved = 0;
}

void cAutomationController::ResetUnit(u32 unit) {
  // Out-of-range units are ignored. Unit u owns entries u*N to u*N+N-1, with N =
  // PANEL_MACHINES_PER_UNIT, which is the same layout mCurrentPosition reads.
  if (unit >= PANEL_UNITS) return;
  for (u32 i = 0; i < PANEL_MACHINES_PER_UNIT; ++i) {
    mPositions[unit * PANEL_MACHINES_PER_UNIT + i] = EVENT_POSITION{};
  }
}

void cAutomationController::SetSessionStoreMode(bool on) {
  // Posts only on a real change, so repeated calls with the same value post nothing.
  if (on == mSessionStoreMode) return;
  mSessionStoreMode = on;
  mPanel.PostAutomationStoreModeChange(on);
}

// Returns null without a current machine, or when its unit or partition falls outside the array;
// the getters then answer 0 and the setters drop the value.
cAutomationController::EVENT_POSITION* cAutomationController::mCurrentPosition() {
  DSP_UNIT_ID unit;
  u32 partition;
  if (!mPanel.CurrentPair(&unit, &partition) || unit >= PANEL_UNITS ||
      partition >= PANEL_MACHINES_PER_UNIT) {
    return nullptr;
  }
  return &mPositions[unit * PANEL_MACHINES_PER_UNIT + partition];
}

u32 cAutomationController::EventTop() {
  const EVENT_POSITION* position = mCurrentPosition();
  return position == nullptr ? 0 : position->top;
}

void cAutomationController::SetEventTop(u32 top) {
  if (EVENT_POSITION* position = mCurrentPosition()) position->top = top;
}

u32 cAutomationController::EventCursor() {
  const EVENT_POSITION* position = mCurrentPosition();
  return position == nullptr ? 0 : position->cursor;
}

void cAutomationController::SetEventCursor(u32 cell) {
  if (EVENT_POSITION* position = mCurrentPosition()) position->cursor = cell;
}

// ---- operations ----

ERRVAL cAutomationController::OpenSession(u32 bank, u32 session) {
  // The loading text is set before the call so it is visible while the core works. A nonzero
  // result replaces it; on success the text is left as it is.
  mPanel.SetStatusText("Loading Session...");
  const ERRVAL result = mCore.OpenSession(bank, session);
  if (result != 0) mPanel.SetStatusText("Session Not Loadable");
  return result;
}

ERRVAL cAutomationController::ToggleUndo() {
  DSP_UNIT_ID unit;
  u32 partition;
  UNDO_STATUS status;
  // Without a current pair it fails with ERRVAL_UNDEFINED, and a failed status read is returned as
  // it is. Any other status returns 0 without a core call.
  if (!mPanel.CurrentPair(&unit, &partition)) return ERRVAL_UNDEFINED;
  const ERRVAL read = mCore.GetAutomationUndoStatus(unit, partition, &status);
  if (read != 0) return read;
  if (status == UNDO_AVAILABLE) return mCore.UndoAutomationPass(unit, partition);
  if (status == REDO_AVAILABLE) return mCore.RedoAutomationPass(unit, partition);
  return 0;
}

ERRVAL cAutomationController::Snapshot(AUTOMATION_SNAPSHOT_TYPE type) {
  DSP_UNIT_ID unit;
  u32 partition;
  if (!mPanel.CurrentPair(&unit, &partition)) return ERRVAL_UNDEFINED;
  // A machine with snapshots disabled answers 0, since nothing to do is not an error.
  if (!mCore.CurrentAutomationPartitionSnapEnable(unit, partition)) return 0;
  return mCore.DoAutomationSnapshot(unit, partition, type);
}

ERRVAL cAutomationController::SetAllPartitionStates(PARTITION_AUTOMATION_STATE state) {
  // The counts come from the core, not from the panel's limits. On a failure, the partitions
  // already set keep the new state.
  const u32 units = mCore.UnitCount();
  for (u32 unit = 0; unit < units; ++unit) {
    const u32 partitions = mCore.CurrentPartitionCount(unit);
    for (u32 partition = 0; partition < partitions; ++partition) {
      const ERRVAL result = mCore.SetAutomationPartitionState(unit, partition, state);
      if (result != 0) return result;
    }
  }
  return 0;
}

int cAutomationController::SessionBankName(s32 bank, std::string* text) {
  // Cleared first, so every failure leaves the text empty.
  text->clear();
  if (bank < 0) return -1;
  auto data = std::make_unique<SessionBankDataStructure>();
  if (mCore.GetAutomationBankData(static_cast<u32>(bank), data.get()) != 0) return -1;
  // strnlen bounds the length by the field size, so a name that fills its field with no terminator
  // is taken whole and nothing past the field is read.
  text->assign(data->name, strnlen(data->name, sizeof data->name));
  return 0;
}

int cAutomationController::SessionBankComment(s32 bank, std::string* text) {
  text->clear();
  if (bank < 0) return -1;
  auto data = std::make_unique<SessionBankDataStructure>();
  if (mCore.GetAutomationBankData(static_cast<u32>(bank), data.get()) != 0) return -1;
  text->assign(data->comment, strnlen(data->comment, sizeof data->comment));
  return 0;
}

ERRVAL cAutomationController::SaveSession(u32 bank, u32 session) {
  return mCore.SaveSession(bank, session, nullptr, nullptr);
}

// ---- on the current machine ----

ERRVAL cAutomationController::GetPartitionState(PARTITION_AUTOMATION_STATE* state) {
  // The first argument of ForCurrentMachine is the answer when there is no current machine;
  // otherwise the lambda runs with the current unit and partition.
  return mPanel.ForCurrentMachine(ERRVAL{ERRVAL_UNDEFINED}, [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.GetAutomationPartitionState(unit, partition, state);
  });
}

ERRVAL cAutomationController::SetPartitionState(PARTITION_AUTOMATION_STATE state) {
  return mPanel.ForCurrentMachine(ERRVAL{ERRVAL_UNDEFINED}, [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.SetAutomationPartitionState(unit, partition, state);
  });
}

ERRVAL cAutomationController::GetUndoStatus(UNDO_STATUS* status) {
  return mPanel.ForCurrentMachine(ERRVAL{ERRVAL_UNDEFINED}, [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.GetAutomationUndoStatus(unit, partition, status);
  });
}

bool cAutomationController::SnapEnabled() {
  // false here and 0u below are the answers without a current machine, in the same role as
  // ERRVAL_UNDEFINED above.
  return mPanel.ForCurrentMachine(false, [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.CurrentAutomationPartitionSnapEnable(unit, partition);
  });
}

u32 cAutomationController::EventCount() {
  return mPanel.ForCurrentMachine(0u, [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.GetAutomationEventCount(unit, partition);
  });
}

ERRVAL cAutomationController::GetEventData(u32 event, AutomationEventDataBlock* data) {
  return mPanel.ForCurrentMachine(ERRVAL{ERRVAL_UNDEFINED}, [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.GetAutomationEventData(unit, partition, event, data);
  });
}

ERRVAL cAutomationController::ChangeEventTime(u32 event, TIMECODE_STATUS time) {
  return mPanel.ForCurrentMachine(ERRVAL{ERRVAL_UNDEFINED}, [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.ChangeAutomationEventTime(unit, partition, event, time);
  });
}

ERRVAL cAutomationController::DeleteEvent(u32 event) {
  return mPanel.ForCurrentMachine(ERRVAL{ERRVAL_UNDEFINED}, [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.DeleteAutomationEvent(unit, partition, event);
  });
}

ERRVAL cAutomationController::CurrentEvent(u32* event) {
  return mPanel.ForCurrentMachine(ERRVAL{ERRVAL_UNDEFINED}, [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.CurrentAutomationEvent(unit, partition, event);
  });
}

// ---- notifications ----

void cAutomationController::mOnMasterState(u32 state) {
  // Every state except read asks for a redraw, and the status-line value is set for any state.
  // State 2 shows MASTER WRITE, while a state such as 4 keeps the old status text.
  if (state != AUTOMATION_READ) mPanel.SetRedrawNeeded();
  mPanel.StatusLine().SetAutomationValue(static_cast<u16>(state));
  if (state < sizeof MASTER_TEXTS / sizeof MASTER_TEXTS[0]) {
    mPanel.SetStatusText(MASTER_TEXTS[state]);
  }
}

void cAutomationController::mOnBackupResult(ERRVAL result) {
  // An unlisted backup answer shows BACKUP_FAILED; true makes a later OK continue the backup
  // rather than the restore.
  ShowDialog(mPanel, FindDialog(BACKUP_DIALOGS, result, BACKUP_FAILED), true);
}

void cAutomationController::mOnRestoreResult(ERRVAL result) {
  ShowDialog(mPanel, FindDialog(RESTORE_DIALOGS, result, RESTORE_FAILED), false);
}

// The work of a state-changing command (a new session, an open, a save, ...) reports its
// result only here: a failure replaces the busy notice with one that says so, or the user
// would see the notice close and nothing else.
void cAutomationController::mOnComplete(ERRVAL result) {
  cMessageBox& box = mPanel.MessageBox();
  // Forced, because the pending notice is shown sticky and an ordinary Close would leave it up.
  box.Close(true);
  if (result == ERRVAL_OK) return;
  char text[128];
  // snprintf truncates a long reason text to fit the 128 bytes.
  std::snprintf(text, sizeof text, "ERROR: Automation Operation Failed (%s)\nPress OK to continue",
                ErrvalReasonText(result).c_str());
  mPanel.SetStatusText("Automation Operation Failed");
  // OK alone at column 3, which cCloseOnOkCallback answers.
  box.Ask(text, {nullptr, nullptr, nullptr, "OK"}, std::make_unique<cCloseOnOkCallback>(box), false);
}

void cAutomationController::OnSignal(const cAsyncMsg& message) {
  // Each cast relies on the message's Type matching its class; unknown types are ignored.
  switch (message.Type()) {
    case ASYNC_AUTOMATION_RUNNING:
      // Running clears the automation flag, and a timecode match sets it from the message value.
      mPanel.StatusLine().SetAutomationFlag(false);
      break;
    case ASYNC_AUTOMATION_PENDING:
      mPanel.MessageBox().ShowMessage("Automation Subsystem Busy. Please Wait...", true);
      mPanel.SetStatusText("Initializing Automation Session");
      break;
    case ASYNC_AUTOMATION_COMPLETE:
      mOnComplete(static_cast<const cAsyncValueMsg&>(message).SignedValue());
      break;
    case ASYNC_AUTOMATION_MASTER_STATE:
      mOnMasterState(static_cast<const cAsyncValueMsg&>(message).value);
      break;
    case ASYNC_AUTOMATION_PARTITION_STATE: {
      const auto& state = static_cast<const cAsyncMachineMsg&>(message);
      // Only the current machine's change triggers a redraw, and a change to read never does.
      if (state.value != PARTITION_AUTOMATION_READ &&
          mPanel.IsCurrentMachine(state.unit, state.partition)) {
        mPanel.SetRedrawNeeded();
      }
      break;
    }
    case ASYNC_AUTOMATION_TIMECODE_MATCH:
      mPanel.StatusLine().SetAutomationFlag(static_cast<const cAsyncValueMsg&>(message).value != 0);
      break;
    case ASYNC_AUTOMATION_BACKUP:
      mOnBackupResult(static_cast<const cAsyncValueMsg&>(message).SignedValue());
      break;
    case ASYNC_AUTOMATION_RESTORE:
      mOnRestoreResult(static_cast<const cAsyncValueMsg&>(message).SignedValue());
      break;
    case ASYNC_AUTOMATION_FLOPPY_PROGRESS: {
      // A value of 40 gives "40% Complete". The text appears in the box without soft keys,
      // replacing any open question, and on the status line.
      char text[32];
      std::snprintf(text, sizeof text, "%u%% Complete",
                    static_cast<const cAsyncValueMsg&>(message).value);
      mPanel.MessageBox().ShowMessage(text, false);
      mPanel.SetStatusText(text);
      break;
    }
    case ASYNC_AUTOMATION_DROP_IN_TIMES: {
      const auto& times = static_cast<const cAsyncDropInTimesMsg&>(message);
      mPanel.StatusLine().SetDropIn(times.in);
      mPanel.StatusLine().SetDropOut(times.out);
      break;
    }
    case ASYNC_AUTOMATION_DROP_IN_ENABLE:
      mPanel.StatusLine().SetLampColour(static_cast<const cAsyncValueFlagMsg&>(message).value != 0);
      break;
    default:
      break;
  }
}
