#pragma once
// The V-PAGE page's grid: the ten slots' classes and parameters, a cursor kept per machine,
// arrows that skip the parameter cells of unassigned slots, digits and fader touches that
// select a slot, and keys 177 and 176 that step the assignment at the cursor.
#include "DRAV/interface/SoftRowSlot.h"
#include "remote/widgets/cVPageGrid.h"

#include <string>

class cPanelModel;

class cVPageGridElement : public cVPageGrid {
 public:
  cVPageGridElement(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner)
      : cVPageGrid(sender, owner, 0), mPanel(panel) {}

  // Every cell from the ten assignments, then the cursor.
  void Fill();
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;
  u32 OnArrowLeft() override;
  u32 OnArrowRight() override;
  u32 OnArrowUp() override;
  u32 OnArrowDown() override;

  // A slot's assignment, {SOFT_ROW_EMPTY_OWNER} when the core gives none.
  SOFT_ROW_SLOT Assignment(u32 slot);
  // "None", "Input", "Output", "Algorithm" or "Ooops!".
  static const char* ClassName(u32 ownerClass);
  std::string ParameterName(const SOFT_ROW_SLOT& assignment);
  u32 Cursor();
  // Steps the assignment at the cursor: forward (177) or back (176).
  void StepAssignment(bool forward);
  void SelectSlot(u32 slot);

 private:
  u32 mParameterCount(u32 ownerClass);
  bool mUnassignedParameterCell(u32 cell);
  u32 mMoveTo(u32 cell);
  std::string mCellText(u32 cell);

  cPanelModel& mPanel;
};
