/*
 * Browses the session banks in a five-row window over cached category names, keeping selection,
 * window top and cursor row in step. ShowBank jumps by recomputing the window, while mStep scrolls
 * by appending or inserting one row and keeps mTopDrawn current so DrawRows does not repaint. Key
 * selections report event 1 with the bank and set the status text; focus changes report event 2
 * and drive the bank browser LED while shown.
 */
#include "remote/pages/cSessionBankBrowser.h"

#include "remote/widgets/BrowserKeys.h"
#include "remote/ui/cAutomationController.h"
#include "remote/ui/cPanelModel.h"
#include "remote/ui/cRemotePage.h"
#include "remote/widgets/BankReading.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;
constexpr u32 ROWS = 5;
constexpr u32 EVENT_SELECTED = 1;
constexpr u32 EVENT_FOCUS = 2;

// The window of the ten banks: banks 0 to 4 at the top, 6 to 9 at the bottom, 5 in the middle.
void WindowOf(u32 bank, u32* top, u16* cursor) {
  // Example: bank 7 gives top 5 and cursor 2; bank 5 gives top 3 and cursor 2, showing banks 3 to
  // 7.
  if (bank < 5) {
    *top = 0;
    *cursor = static_cast<u16>(bank);
  } else if (bank > 5) {
    *top = 5;
    *cursor = static_cast<u16>(bank - 5);
  } else {
    *top = 3;
    *cursor = 2;
  }
}

}  // namespace

cSessionBankBrowser::cSessionBankBrowser(cLinkSender* sender, cPanelModel& panel,
                                         cRemotePage* owner, u32 index)
    : cBankBrowser(sender, OBJECT_SESSION_BANK_BROWSER, owner, index), mPanel(panel),
      mLeds(sender) {}

void cSessionBankBrowser::Create() {
  cBankBrowser::Create();
  SetNumberCaption(DRAW_LATER, "BANK");
  SetNameCaption(DRAW_LATER, "CATEGORY");
  SetInformation(DRAW_LATER, "");
  mTop = 0;
  mTopDrawn = -1;
  mSelected = -1;
  mCursor = BANK_BROWSER_NO_ROW;
  mDigitPending = false;
  mShown = false;
  RereadNames();
}

// A bank that cannot be read shows an empty name.
void cSessionBankBrowser::RereadNames() {
  auto data = std::make_unique<SessionBankDataStructure>();
  for (u32 bank = 0; bank < SESSION_BANKS; ++bank) {
    *data = SessionBankDataStructure{};
    // A failed read resets the structure again, so partial data gives no name.
    if (mPanel.Core().GetAutomationBankData(bank, data.get()) != 0) *data = SessionBankDataStructure{};
    CopyField(mNames[bank], data->name, sizeof data->name);
  }
}

void cSessionBankBrowser::Show(bool shown) {
  mShown = shown;
  const bool focused = mOwner != nullptr && mOwner->Focused() == this;
  // The LED goes on only when this browser has focus, but always goes off on hiding.
  if (!shown || focused) mLeds.SetLed(LED_BANK_BROWSER, shown ? LED_ON : LED_OFF);
  cBankBrowser::Show(shown);
}

u32 cSessionBankBrowser::SetFocus(u32 visible, u32 focused, u32 direction) {
  mReport(EVENT_FOCUS, focused ? 1 : 0, 0);
  if (mShown) mLeds.SetLed(LED_BANK_BROWSER, focused ? LED_ON : LED_OFF);
  return cBankBrowser::SetFocus(visible, focused, direction);
}

// The number is written into the caller's buffer, which must outlive the returned row; banks are
// numbered from 1 in two digits, bank 0 as "01".
BANK_BROWSER_ROW cSessionBankBrowser::mRow(u32 bank, char (&number)[8]) const {
  std::snprintf(number, sizeof number, "%02u", bank + 1);
  return {number, mNames[bank], 0};
}

void cSessionBankBrowser::mDrawCursorAndArrows() {
  SetCursor(DRAW, mCursor);
  // The first bank shows only the down arrow, the last only the up arrow, any other both.
  SetArrows(DRAW, mSelected == 0 ? SCROLL_ARROW_DOWN
                  : mSelected == static_cast<s32>(SESSION_BANKS - 1)
                      ? SCROLL_ARROW_UP
                      : SCROLL_ARROW_UP | SCROLL_ARROW_DOWN);
}

void cSessionBankBrowser::DrawRows(bool force) {
  // Rows are rebuilt only when forced or when the top moved since the last drawing; cursor and
  // arrows are always redrawn.
  if (force || static_cast<s32>(mTop) != mTopDrawn) {
    mTopDrawn = static_cast<s32>(mTop);
    for (u32 row = 0; row < ROWS; ++row) {
      char number[8];
      AppendRow(DRAW_LATER, mRow(mTop + row, number));
    }
    Redraw();
  }
  mDrawCursorAndArrows();
}

void cSessionBankBrowser::ShowBank(u32 bank) {
  // Out-of-range and already selected banks are ignored, so repeating ShowBank draws nothing.
  if (bank >= SESSION_BANKS || static_cast<s32>(bank) == mSelected) return;
  mSelected = static_cast<s32>(bank);
  WindowOf(bank, &mTop, &mCursor);
  DrawRows(false);
}

void cSessionBankBrowser::ShowNotes(u32 bank) {
  if (bank >= SESSION_BANKS) return;
  std::string notes;
  mPanel.Automation().SessionBankComment(static_cast<s32>(bank), &notes);
  SetInformation(DRAW, notes.c_str());
}

void cSessionBankBrowser::mReportSelection() {
  if (mSelected < 0) return;
  char text[40];
  std::snprintf(text, sizeof text, "%02d - %s", mSelected + 1, mNames[static_cast<u32>(mSelected)]);
  mPanel.SetStatusText(text);
  mReport(EVENT_SELECTED, static_cast<u32>(mSelected), 0);
}

void cSessionBankBrowser::mStep(bool next) {
  const s32 last = static_cast<s32>(SESSION_BANKS) - 1;
  // With no selection, or at either end, stepping wraps by a jump: past the last bank to bank 0,
  // before bank 0 to the last.
  if (mSelected < 0 || (next && mSelected == last) || (!next && mSelected == 0)) {
    ShowBank(next ? 0 : static_cast<u32>(last));
  } else if (next) {
    ++mSelected;
    // On the bottom cursor row the window scrolls by one and only the new bottom row is appended;
    // the top row works the same way with an insert.
    if (mCursor + 1u >= ROWS) {
      ++mTop;
      mTopDrawn = static_cast<s32>(mTop);
      char number[8];
      AppendRow(DRAW, mRow(mTop + ROWS - 1, number));
    } else {
      ++mCursor;
    }
  } else {
    --mSelected;
    if (mCursor == 0) {
      --mTop;
      mTopDrawn = static_cast<s32>(mTop);
      char number[8];
      InsertRow(DRAW, mRow(mTop, number));
    } else {
      --mCursor;
    }
  }
  mDrawCursorAndArrows();
  mReportSelection();
}

// Only 1 then 0 gives a second-digit bank (the tenth); the flag is cleared by the page.
void cSessionBankBrowser::mDigit(u8 digit) {
  if (!mDigitPending) {
    // A first digit 0 is ignored and reports nothing.
    if (digit == 0) return;
    mDigitPending = true;
    ShowBank(digit - 1u);
  } else {
    // 1 then 0 gives 10 × 1 + 0 − 1 = 9, the tenth bank; 1 then 1 gives 10, which ShowBank
    // ignores, and the unchanged selection is reported again.
    ShowBank(static_cast<u32>(10 * (mSelected + 1) + digit - 1));
  }
  mReportSelection();
}

u32 cSessionBankBrowser::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched,
                               u32 moved) {
  u8 digit = 0;
  switch (BrowserKeyOf(record, handled, switched, moved, &digit)) {
    case BROWSER_KEY_DIGIT: mDigit(digit); return 1;
    case BROWSER_KEY_PREVIOUS: mStep(false); return 1;
    case BROWSER_KEY_NEXT: mStep(true); return 1;
    default: return 0;
  }
}
