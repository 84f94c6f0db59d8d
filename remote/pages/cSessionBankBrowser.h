#pragma once
// The session bank browser (object 75) of the session library: the ten session banks, five
// rows at a time, stepped with wrap-around or chosen by one or two digits (only 1, 0 gives the
// tenth bank). Every key selection shows "%02d - %s" and reports event 1 with the selected
// bank, also when a second digit was refused; focus changes report event 2. LED 6 is lit
// while it holds the focus and is shown.
#include "DRAV/interface/AutomationRecords.h"
#include "remote/widgets/cBankBrowser.h"
#include "remote/widgets/cLedControl.h"

#include <array>

class cPanelModel;

constexpr u32 SESSION_BANKS = 10;

class cSessionBankBrowser : public cBankBrowser {
 public:
  cSessionBankBrowser(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner, u32 index);

  void Create() override;
  void Show(bool shown) override;
  u32 SetFocus(u32 visible, u32 focused, u32 direction) override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;

  // Selects bank b (nothing past 9 or for the selected bank) and draws the window.
  void ShowBank(u32 bank);
  void DrawRows(bool force);
  void RereadNames();
  void ShowNotes(u32 bank);
  s32 Selected() const { return mSelected; }
  void ClearDigit() { mDigitPending = false; }

 private:
  BANK_BROWSER_ROW mRow(u32 bank, char (&number)[8]) const;
  void mDrawCursorAndArrows();
  void mStep(bool next);
  void mDigit(u8 digit);
  void mReportSelection();

  cPanelModel& mPanel;
  cLedControl mLeds;
  std::array<char[SESSION_BANK_NAME_SIZE], SESSION_BANKS> mNames{};
  s32 mTopDrawn = -1;
  u32 mTop = 0;
  s32 mSelected = -1;
  u16 mCursor = BANK_BROWSER_NO_ROW;
  bool mDigitPending = false;
  bool mShown = false;
};
