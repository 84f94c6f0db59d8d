#pragma once
// The automation transport row (object 77), available while timecode automation is enabled:
// STOP, READ and WRITE set the master state, SNAP opens the snapshot menu, UNDO or REDO acts
// on the current machine's last pass, MACHINE opens the menu of partition states.
#include "remote/widgets/cOptionsRow.h"

enum TRANSPORT_MENU : u32 {
  MENU_MACHINE_STATES = 0,
  MENU_SNAPSHOTS = 15,
};

class cTransportRow : public cOptionsRow {
 public:
  cTransportRow(cLinkSender* sender, cPanelModel& panel, cOptionRowSwitcher& switcher);

  void Create() override;
  u32 OnOption(u32 state, u32 column) override;
  bool IsAvailable() override;
  u32 OnSignal(const cAsyncMsg& message) override;
  void OnMenuEvent(u32 menu, u32 event, u32 index, u32 value) override;

 private:
  void mUndoLabel(u32 status);
  void mSnapLabel();
  void mFillMachineMenu();
  void mFillSnapMenu();
};
