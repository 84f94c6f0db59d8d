#pragma once
// The event list (object 72) of the AUTO tab's event page: six events of the current machine
// at a time, each retimed field by field (two-digit entry or steps on the hours, minutes,
// seconds and frames columns) or deleted (Enter on column 4). Each time change is reported to
// the page as element 0, event 1 (event index, edited time); the page corrects and sends it.
// The top event and the cursor cell are kept per machine by the automation controller.
#include "DRAV/interface/AutomationRecords.h"
#include "remote/pages/cTwoDigitEntry.h"
#include "remote/widgets/cEventListWidget.h"

class cPanelModel;

constexpr u32 EVENT_LIST_DELETE_COLUMN = 4;
constexpr u32 EVENT_LIST_TIME_CHANGED = 1;

class cAutomationEventList : public cEventListWidget {
 public:
  cAutomationEventList(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner);

  void Create() override;
  // Lists the events from the kept top again (back to the first event when the cursor's event
  // is gone); with draw the list's redraw command follows.
  void Refresh(bool draw);
  // Shows a corrected time in the event's row (and takes it as the edited time on the cursor's
  // row).
  void ShowTime(u32 event, TIMECODE_STATUS time);
  // Brings event n into view (jump: also when the cursor's event still exists).
  void Locate(u32 event, bool draw, bool jump);
  void EndDigits() { mDigits.End(); }

  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;
  u32 OnArrowLeft() override;
  u32 OnArrowRight() override;
  u32 OnArrowUp() override;
  u32 OnArrowDown() override;

  TIMECODE_STATUS EditedTime() const { return mEdited; }

 private:
  u32 mRow() const;
  u32 mColumn() const;
  void mSetCell(u32 cell);
  void mDrawArrows();
  void mTakeEditedTime();
  EVENT_LINE mLine(u32 index) const;
  void mEdit(u8 value);
  bool mFetch(u32 first);

  cPanelModel& mPanel;
  cTwoDigitEntry mDigits;
  AutomationEventDataBlock mBlock{};
  TIMECODE_STATUS mEdited = 0;
};
