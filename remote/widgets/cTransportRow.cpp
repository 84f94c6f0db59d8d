/*
 * Drives the automation transport options row. Columns 0 to 2 set the master state, column 3 opens
 * the snapshot menu, column 4 toggles undo and column 5 opens the machine-state menu in the shared
 * popup list. The popup calls back through OnMenuEvent, which fills the menu on opening, flips the
 * column's label arrow on closing, and applies a chosen item before closing the popup. Undo and
 * snap labels follow asynchronous machine and automation messages. The row is offered only while
 * timecode automation is enabled.
 */
#include "remote/widgets/cTransportRow.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/cAutomationController.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;
constexpr u8 COLUMN_SNAP = 3;
constexpr u8 COLUMN_UNDO = 4;
constexpr u8 COLUMN_MACHINE = 5;
constexpr u16 SNAP_MENU_X = 244;
constexpr u16 MACHINE_MENU_X = 404;
constexpr u32 MACHINE_STATES = 4;

// The first four items name the current machine through %s; the last four apply to every machine
// and are used as written.
const char* const MACHINE_ITEMS[] = {"1 - Set %s to OFF",    "2 - Set %s to READ",
                                     "3 - Set %s to WRITE",  "4 - Set %s to UPDATE",
                                     "5 - Set All to OFF",   "6 - Set All to READ",
                                     "7 - Set All to WRITE", "8 - Set All to UPDATE"};

}  // namespace

cTransportRow::cTransportRow(cLinkSender* sender, cPanelModel& panel, cOptionRowSwitcher& switcher)
    : cOptionsRow(sender, OBJECT_TRANSPORT_ROW, panel, switcher, "Automation Transport", "AUTO") {}

void cTransportRow::Create() {
  cOptionsRow::Create();
  // No label is set here for the undo and snap columns; signals and menu events write them.
  SetLabel(DRAW_LATER, 0, "STOP");
  SetLabel(DRAW_LATER, 1, "READ");
  SetLabel(DRAW_LATER, 2, "WRITE");
  SetLabel(DRAW_LATER, COLUMN_MACHINE, "MACHINEv");
}

bool cTransportRow::IsAvailable() { return mPanel.Core().TimecodeAutomationEnabled(); }

u32 cTransportRow::OnOption(u32, u32 column) {
  // An inactive row takes nothing, while an active one takes every column, even columns with no
  // action.
  if (!mActive) return 0;
  cAutomationController& automation = mPanel.Automation();
  switch (column) {
    case 0:
    case 1:
    case 2:
      // Columns 0 to 2 are cast directly to the master state, in the order of the labels set in
      // Create.
      mPanel.Core().SetAutomationMasterState(static_cast<AUTOMATION_MASTER_STATE>(column));
      break;
    case COLUMN_SNAP:
      // The snapshot menu opens only while snapshots are enabled.
      if (automation.SnapEnabled()) mPanel.PopupList().Open(MENU_SNAPSHOTS, this, SNAP_MENU_X);
      break;
    case COLUMN_UNDO:
      automation.ToggleUndo();
      break;
    case COLUMN_MACHINE:
      mPanel.PopupList().Open(MENU_MACHINE_STATES, this, MACHINE_MENU_X);
      break;
    default:
      break;  // taken and ignored
  }
  return 1;
}

void cTransportRow::mUndoLabel(u32 status) {
  // Any status other than undo or redo blanks the column.
  SetLabel(DRAW, COLUMN_UNDO, status == UNDO_AVAILABLE ? "UNDO" : status == REDO_AVAILABLE ? "REDO" : "");
}

void cTransportRow::mSnapLabel() {
  iPopupList& popup = mPanel.PopupList();
  // A shown snapshot menu is closed first, since snapshots may no longer be enabled. The label is
  // then rewritten only on an active row.
  if (popup.MenuShown() == static_cast<s32>(MENU_SNAPSHOTS)) popup.Close();
  if (mActive) SetLabel(DRAW, COLUMN_SNAP, mPanel.Automation().SnapEnabled() ? "SNAP v" : "");
}

u32 cTransportRow::OnSignal(const cAsyncMsg& message) {
  switch (message.Type()) {
    case ASYNC_MACHINE_CHANGE: {
      UNDO_STATUS status = UNDO_NONE;
      // A failed query counts as no undo, which blanks the label.
      if (mPanel.Automation().GetUndoStatus(&status) != 0) status = UNDO_NONE;
      mUndoLabel(status);
      mSnapLabel();
      break;
    }
    case ASYNC_AUTOMATION_UNDO_STATUS: {
      const auto& undo = static_cast<const cAsyncMachineMsg&>(message);
      // Messages for any machine other than the current one are ignored.
      if (mPanel.IsCurrentMachine(undo.unit, undo.partition)) mUndoLabel(undo.value);
      break;
    }
    case ASYNC_AUTOMATION_SNAPSHOT_ENABLE: {
      const auto& snap = static_cast<const cAsyncMachineMsg&>(message);
      if (mPanel.IsCurrentMachine(snap.unit, snap.partition)) mSnapLabel();
      break;
    }
    default:
      break;
  }
  // Signals are never consumed.
  return 0;
}

void cTransportRow::mFillMachineMenu() {
  iPopupList& popup = mPanel.PopupList();
  popup.Clear(DRAW_LATER);
  char machine[24];
  // CurrentMachine counts from 0, so machine 0 shows as "Machine 1".
  std::snprintf(machine, sizeof machine, "Machine %d", mPanel.CurrentMachine() + 1);
  for (u32 row = 0; row < sizeof MACHINE_ITEMS / sizeof MACHINE_ITEMS[0]; ++row) {
    char item[40];
    std::snprintf(item, sizeof item, MACHINE_ITEMS[row], machine);
    // Rows 4 to 7 are formatted too, but their unformatted text is what gets used.
    popup.SetItem(DRAW_LATER, row, row < MACHINE_STATES ? item : MACHINE_ITEMS[row]);
  }
  popup.SetCount(sizeof MACHINE_ITEMS / sizeof MACHINE_ITEMS[0]);
  PARTITION_AUTOMATION_STATE state;
  const bool known = mPanel.Automation().GetPartitionState(&state) == 0 && state < MACHINE_STATES;
  // The cursor starts on the current partition state when it can be read and is one of the four;
  // otherwise it starts on the first item.
  popup.SetCursor(DRAW, known ? static_cast<u32>(state) : 0);
  // The caret marks the menu as open; closing the menu puts the v back.
  SetLabel(DRAW, COLUMN_MACHINE, "MACHINE^");
}

void cTransportRow::mFillSnapMenu() {
  iPopupList& popup = mPanel.PopupList();
  popup.Clear(DRAW_LATER);
  popup.SetItem(DRAW_LATER, 0, "1 - Snap to Next Program");
  popup.SetItem(DRAW_LATER, 1, "2 - Snap to End");
  popup.SetCount(2);
  popup.SetCursor(DRAW, 0);
  SetLabel(DRAW, COLUMN_SNAP, "SNAP ^");
}

void cTransportRow::OnMenuEvent(u32 menu, u32 event, u32 index, u32) {
  const bool machineMenu = menu == MENU_MACHINE_STATES;
  if (!machineMenu && menu != MENU_SNAPSHOTS) return;
  if (event == MENU_OPENED) {
    if (machineMenu) {
      mFillMachineMenu();
    } else {
      mFillSnapMenu();
    }
  } else if (event == MENU_CLOSED) {
    SetLabel(DRAW, machineMenu ? COLUMN_MACHINE : COLUMN_SNAP, machineMenu ? "MACHINEv" : "SNAP v");
  } else if (event == MENU_CHOSEN) {
    cAutomationController& automation = mPanel.Automation();
    if (!machineMenu) {
      // Snapshot choices 0 and 1 are cast directly to the snapshot type.
      if (index < 2) automation.Snapshot(static_cast<AUTOMATION_SNAPSHOT_TYPE>(index));
    } else if (index < MACHINE_STATES) {
      automation.SetPartitionState(static_cast<PARTITION_AUTOMATION_STATE>(index));
    } else if (index < 2 * MACHINE_STATES) {
      // Items 4 to 7 set every partition to the state at index - 4: item 6 sets all to state 2,
      // shown as "Set All to WRITE".
      automation.SetAllPartitionStates(static_cast<PARTITION_AUTOMATION_STATE>(index - MACHINE_STATES));
    }
    // The popup closes after any choice, even one outside the items.
    mPanel.PopupList().Close();
  }
}
