#pragma once
// The parameter list of the algorithm parameter page (object 30): the current machine's
// standard parameters in rows of eight, their V-Page marks, the selected parameter and the
// current row with its scroll position. It tells its page of every row change (event 1 with
// the row and whether the strip is to be drawn at once). The arrows never leave the list.
#include "remote/pages/ParameterNavigation.h"
#include "remote/widgets/cParameterListWidget.h"

class cPanelModel;

constexpr u32 PARAMETER_LIST_EVENT_ROW = 1;
constexpr u32 PARAMETER_LIST_VISIBLE_ROWS = 4;
constexpr u32 NO_PARAMETER_ROW = 255;

class cAlgorithmParameterList : public cParameterListWidget {
 public:
  cAlgorithmParameterList(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner);

  void Create() override;
  u32 SetFocus(u32, u32, u32) override { return 0; }
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;
  u32 OnArrowLeft() override;
  u32 OnArrowRight() override;
  u32 OnArrowUp() override;
  u32 OnArrowDown() override;

  // Fills the cells, marks and header from the attached records (`count` parameters, at most
  // 80 shown) and puts the machine's fader row and top row back.
  void Fill(u32 count);
  // Refused (-1) at or beyond the count; the touch path does nothing for the selected
  // parameter and scrolls only when the row differs from the machine's fader row.
  int Select(u32 index, bool drawNow, bool touch = false);
  // Refused (-1) at or beyond the row count.
  int ScrollTo(u32 row, bool drawNow);
  // Whether parameter k is on one of the ten V-Page slots.
  bool IsAssigned(u32 index);

  u32 Count() const { return mCount; }
  u32 RowCount() const { return mRowCount; }
  u32 CurrentRow() const { return mCurrentRow; }
  u32 TopRow() const { return mTopRow; }
  u32 Selected() const;

 private:
  cParameterNavigation mNavigation() const;
  bool mNamed(u32 index) const;
  u16 mArrows() const;
  u32 mMove(s32 index);

  cPanelModel& mPanel;
  u32 mCount = 0;
  u32 mRowCount = 0;
  u32 mCurrentRow = NO_PARAMETER_ROW;
  u32 mTopRow = 0;
};
