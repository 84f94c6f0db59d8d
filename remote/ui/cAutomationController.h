#pragma once
// The panel model's part for automation and sessions: the automation operations on the
// current machine, the event-list positions of each machine, the automation library page's
// session bank, store mode and last saved bank, and the automation notifications the user
// sees (status texts, status-line fields, the backup and restore dialogs). Operations that
// need no machine are called on the core road (`cPanelModel::Core`) directly.
#include "DRAV/interface/DravTypes.h"
#include "remote/ui/PanelMachineRecord.h"

#include <array>
#include <string>

class cAsyncMsg;
class cDRAVuserInterface;
class cPanelModel;
struct AutomationEventDataBlock;

class cAutomationController {
 public:
  cAutomationController(cDRAVuserInterface& core, cPanelModel& panel);

  // Link-up: no session bank selected, session store mode off (not posted), no bank saved.
  void Create();
  void OnSignal(const cAsyncMsg& message);
  // Forgets the event-list positions of the unit's machines.
  void ResetUnit(u32 unit);

  void SetSessionStoreMode(bool on);
  bool SessionStoreMode() const { return mSessionStoreMode; }
  // Event-list positions of the current machine (0 without one).
  u32 EventTop();
  void SetEventTop(u32 top);
  u32 EventCursor();
  void SetEventCursor(u32 cell);
  u32 SelectedSessionBank() const { return mSelectedBank; }
  void SetSelectedSessionBank(u32 bank) { mSelectedBank = bank; }
  u32 LastBankSaved() const { return mLastBankSaved; }
  void SetLastBankSaved(u32 bank) { mLastBankSaved = bank; }

  ERRVAL OpenSession(u32 bank, u32 session);
  // Undo (status 1) or redo (status 2) of the current machine's last pass; else nothing.
  ERRVAL ToggleUndo();
  ERRVAL Snapshot(AUTOMATION_SNAPSHOT_TYPE type);
  // Every partition of every unit in order; the first refusal is answered at once.
  ERRVAL SetAllPartitionStates(PARTITION_AUTOMATION_STATE state);
  // A session bank's name or comment; empty and -1 for bank -1 or a bank the core refuses.
  int SessionBankName(s32 bank, std::string* text);
  int SessionBankComment(s32 bank, std::string* text);
  // Saves the working session under its own name and notes.
  ERRVAL SaveSession(u32 bank, u32 session);

  // ---- on the current machine (-1 without one) ----
  ERRVAL GetPartitionState(PARTITION_AUTOMATION_STATE* state);
  ERRVAL SetPartitionState(PARTITION_AUTOMATION_STATE state);
  ERRVAL GetUndoStatus(UNDO_STATUS* status);
  bool SnapEnabled();
  u32 EventCount();
  ERRVAL GetEventData(u32 event, AutomationEventDataBlock* data);
  ERRVAL ChangeEventTime(u32 event, TIMECODE_STATUS time);
  ERRVAL DeleteEvent(u32 event);
  ERRVAL CurrentEvent(u32* event);

 private:
  struct EVENT_POSITION {
    u32 top = 0;
    u32 cursor = 0;
  };
  EVENT_POSITION* mCurrentPosition();
  void mOnBackupResult(ERRVAL result);
  void mOnRestoreResult(ERRVAL result);
  // The end of a state-changing command: the busy notice goes, and a failure is shown.
  void mOnComplete(ERRVAL result);
  void mOnMasterState(u32 state);

  cDRAVuserInterface& mCore;
  cPanelModel& mPanel;
  std::array<EVENT_POSITION, PANEL_MACHINE_RECORDS> mPositions{};
  u32 mSelectedBank = 0;
  bool mSessionStoreMode = false;
  u32 mLastBankSaved = 0;
};
