/*
 * Shows a window of BROWSER_WINDOW_ROWS entries over Count() entries. mTop is the first entry
 * shown, mCursor is the selected row within the window, and mTopDrawn is the top last written, so
 * DrawRows skips the rows when the window has not moved. Select places the window with
 * BrowserWindowOf. Next and Previous step by one, scrolling a single row at the window's edges and
 * refilling fully when they wrap. Keys arrive through OnKey, which BrowserKeyOf sorts into digit,
 * previous and next.
 */
#include "remote/widgets/cSteppingBankBrowser.h"

#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/BrowserKeys.h"
#include "remote/ui/iScreenHost.h"
#include "remote/widgets/FormKeyboardKeys.h"
#include "remote/widgets/BrowserWindow.h"

#include <cstdio>

namespace {

// DRAW_LATER is used for the rows that DrawRows follows with one Redraw; DRAW is used for single
// steps drawn at once.
constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;

}  // namespace

cSteppingBankBrowser::cSteppingBankBrowser(cLinkSender* sender, u8 id, iScreenHost* host,
                                           cRemotePage* owner, u32 index, bool clearBeforeRows,
                                           bool keepDigit)
    : cBankBrowser(sender, id, owner, index),
      mHost(host),
      mClearBeforeRows(clearBeforeRows),
      mKeepDigit(keepDigit) {}

void cSteppingBankBrowser::ResetBrowser() {
  mTop = 0;
  mTopDrawn = BROWSER_NONE;
  mSelected = BROWSER_NONE;
  mCursor = BANK_BROWSER_NO_ROW;
  mDigitPending = false;
}

BANK_BROWSER_ROW cSteppingBankBrowser::mRow(u32 index, char (&number)[8]) const {
  // The number shown is index + 1 in at least two digits, taken modulo 1000. Index 4 gives "05",
  // and index 999 gives "00".
  std::snprintf(number, sizeof number, "%02u", (index + 1) % 1000);
  return {number, mName(index), mAttribute(index)};
}

void cSteppingBankBrowser::mDrawCursorAndArrows() {
  SetCursor(DRAW, mCursor);
  // With no selection the arrows are sent as 0.
  SetArrows(DRAW, mSelected < 0 ? 0 : BrowserArrowsOf(static_cast<u32>(mSelected), Count()));
}

void cSteppingBankBrowser::DrawRows(bool force) {
  // mTopDrawn is -1 after a reset or a wrap and never equals a top, so those cases always refill.
  if (force || static_cast<s32>(mTop) != mTopDrawn) {
    mTopDrawn = static_cast<s32>(mTop);
    if (mClearBeforeRows) ClearRows(DRAW_LATER);
    for (u32 row = 0; row < BROWSER_WINDOW_ROWS && mTop + row < Count(); ++row) {
      char number[8];
      AppendRow(DRAW_LATER, mRow(mTop + row, number));
    }
    Redraw();
  }
  mDrawCursorAndArrows();
}

void cSteppingBankBrowser::Select(s32 index) {
  if (index < 0 || static_cast<u32>(index) >= Count() || index == mSelected) return;
  const BROWSER_WINDOW window = BrowserWindowOf(static_cast<u32>(index), Count());
  mSelected = index;
  mTop = window.top;
  mCursor = window.cursor;
  DrawRows(false);
  mShowInformation();
}

void cSteppingBankBrowser::mReportSelection() {
  if (mSelected < 0) return;
  char text[48];
  std::snprintf(text, sizeof text, "%02d - %s", mSelected + 1, mName(static_cast<u32>(mSelected)));
  if (mHost != nullptr) mHost->SetStatusText(text);
  mReport(1, static_cast<u32>(mSelected), 0);
}

// From no selection next takes the first entry and previous the last; with none, nothing.
void cSteppingBankBrowser::Next() {
  const u32 count = Count();
  if (count == 0) return;
  // Past the last entry, or with nothing selected, the selection wraps to 0. Clearing mSelected
  // first keeps Select from refusing index 0 as already selected.
  if (mSelected < 0 || static_cast<u32>(mSelected) + 1 >= count) {
    mSelected = BROWSER_NONE;
    mTopDrawn = BROWSER_NONE;  // a full refill
    Select(0);
  } else {
    ++mSelected;
    // On the bottom row the window scrolls down by one and only the new entry is appended, while
    // the cursor stays on the last row.
    if (mCursor + 1u >= BROWSER_WINDOW_ROWS) {
      ++mTop;
      mTopDrawn = static_cast<s32>(mTop);
      char number[8];
      AppendRow(DRAW, mRow(static_cast<u32>(mSelected), number));
    } else {
      ++mCursor;
    }
    mDrawCursorAndArrows();
    mShowInformation();
  }
  mReportSelection();
}

void cSteppingBankBrowser::Previous() {
  const u32 count = Count();
  if (count == 0) return;
  // mSelected <= 0 covers both no selection and entry 0; each wraps to count - 1.
  if (mSelected <= 0) {
    mSelected = BROWSER_NONE;
    mTopDrawn = BROWSER_NONE;  // a full refill
    Select(static_cast<s32>(count - 1));
  } else {
    --mSelected;
    // On the top row the window scrolls up by inserting the new entry, while the cursor stays on
    // row 0.
    if (mCursor == 0) {
      --mTop;
      mTopDrawn = static_cast<s32>(mTop);
      char number[8];
      InsertRow(DRAW, mRow(static_cast<u32>(mSelected), number));
    } else {
      --mCursor;
    }
    mDrawCursorAndArrows();
    mShowInformation();
  }
  mReportSelection();
}

void cSteppingBankBrowser::Digit(u8 digit) {
  // A first digit selects entry 1 to 9 directly; a 0 here is ignored and leaves no digit pending.
  if (!mDigitPending) {
    if (digit == 0) return;
    mDigitPending = true;
    const s32 before = mSelected;
    Select(digit - 1);
    if (mSelected != before) mReportSelection();
    return;
  }
  if (!mKeepDigit) mDigitPending = false;
  // A second digit extends the selected number: after entry 1, digit 5 gives entry 15, which is
  // index 14. A result past the end is ignored and the selection kept. Without mKeepDigit the
  // pending state ends before this, so a third digit starts over.
  const s32 index = 10 * (mSelected + 1) + digit - 1;
  if (static_cast<u32>(index) >= Count()) return;
  const s32 before = mSelected;
  Select(index);
  if (mSelected != before) mReportSelection();
}

u32 cSteppingBankBrowser::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched,
                                 u32 moved) {
  u8 digit = 0;
  switch (BrowserKeyOf(record, handled, switched, moved, &digit)) {
    case BROWSER_KEY_DIGIT: Digit(digit); return 1;
    case BROWSER_KEY_PREVIOUS: Previous(); return 1;
    case BROWSER_KEY_NEXT: Next(); return 1;
    default: return 0;
  }
}

u32 cSteppingBankBrowser::OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled,
                                       u32 switched, u32 moved) {
  LINK_RECEIVED_RECORD key;
  // ENTER, and any record FormKeyRecord cannot translate, returns 0 as unhandled; other keyboard
  // keys are handled as panel keys.
  if (!FormKeyRecord(record, &key) || key.data[1] == KEY_ENTER) return 0;
  return OnKey(key, handled, switched, moved);
}
