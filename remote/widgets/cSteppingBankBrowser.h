#pragma once
// A bank browser (object type 4) that the user steps through: five rows of a numbered list,
// the selected entry under the cursor, next and previous with wrap-around, and one- or
// two-digit selection (the digits read as a number from 1). After every change of the
// selection by a key the status line shows "%02d - %s" and the page gets event 1 with the
// selected index.
#include "remote/widgets/cBankBrowser.h"

class iScreenHost;

constexpr s32 BROWSER_NONE = -1;

class cSteppingBankBrowser : public cBankBrowser {
 public:
  // No selection, the window at the top, nothing drawn.
  void ResetBrowser();
  // Selects an entry (nothing for the selected one or one past the end) and draws the window;
  // no event.
  void Select(s32 index);
  // Rewrites the five rows when the window moved (or forced), then cursor and arrows.
  void DrawRows(bool force);
  void Next();
  void Previous();
  void Digit(u8 digit);
  void ClearDigit() { mDigitPending = false; }
  // Digits; previous on 172 and 176, next on 175 and 177 (pressed) and on 166 released with no
  // further arguments; the PC keyboard's arrows and digits.
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched,
                    u32 moved) override;
  s32 Selected() const { return mSelected; }
  virtual u32 Count() const = 0;

 protected:
  cSteppingBankBrowser(cLinkSender* sender, u8 id, iScreenHost* host, cRemotePage* owner,
                       u32 index, bool clearBeforeRows, bool keepDigit);
  // The row of an entry: its name and attribute (the number is index + 1).
  virtual const char* mName(u32 index) const = 0;
  virtual u8 mAttribute(u32 /*index*/) const { return 0; }
  // The information line for the selection.
  virtual void mShowInformation() {}
  // Status line and event 1 after a key changed the selection.
  void mReportSelection();

 private:
  BANK_BROWSER_ROW mRow(u32 index, char (&number)[8]) const;
  void mDrawCursorAndArrows();

  iScreenHost* mHost;
  bool mClearBeforeRows;
  bool mKeepDigit;
  s32 mTopDrawn = BROWSER_NONE;
  u32 mTop = 0;
  s32 mSelected = BROWSER_NONE;
  u16 mCursor = BANK_BROWSER_NO_ROW;
  bool mDigitPending = false;
};
