#pragma once
// The machine page's list (object 20): one line per machine of every DSP card and the
// machine chosen by digits, the list keys or the Machine key, which runs ahead of the current
// machine until the page applies it. It reports each choice to its page (event 1, 0 for a
// digit's immediate choice, 1 for a step).
#include "DRAV/interface/DravTypes.h"
#include "remote/widgets/cMachineListWidget.h"

class cPanelModel;

constexpr u32 MACHINE_LIST_EVENT_CHOSEN = 1;

class cMachineList : public cMachineListWidget {
 public:
  cMachineList(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner);

  void Create() override;
  u32 SetFocus(u32 visible, u32 focused, u32 direction) override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;
  u32 OnSignal(const cAsyncMsg& message) override;

  // The lines of machines that are gone cleared, every line drawn again, the second marker
  // taken off (255), machine 0 chosen without report.
  void Fill();
  void DrawLine(u32 machine);
  // Nothing for the selected machine or -1; -1 at or beyond the count.
  int Choose(s32 index, bool atOnce, bool report);
  s32 Selected() const { return mSelected; }

 private:
  void mStep(s32 step);
  void mRedrawMachine(DSP_UNIT_ID unit, u32 partition);

  cPanelModel& mPanel;
  u32 mCount = 0;
  s32 mSelected = -1;
};
