/*
 * Drives the popup list object through a cListWidget proxy and keeps the item count, per-row
 * values, cursor and the open menu's listener beside it. Open and Close update the shown state and
 * bump mGeneration before the listener hears MENU_OPENED or MENU_CLOSED. OnMenuKey answers 0 while
 * hidden; digits and enter report MENU_CHOSEN with the row's stored value.
 */
#include "remote/widgets/cPopupList.h"

#include "remote/ui/RemoteKeys.h"

#include <algorithm>

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;

}  // namespace

cPopupList::cPopupList(cLinkSender* sender) : mList(sender, OBJECT_POPUP_LIST) {}

void cPopupList::Create() {
  mList.Create();
  mCount = 0;
  mValues.fill(0);
  mCursor = LIST_NO_CURSOR;
  mListener = nullptr;
  mShown = false;
  ++mGeneration;
}

void cPopupList::Open(u32 menu, iSoftKeyMenuListener* listener, u16 x) {
  if (mShown) {
    const bool same = mMenu == menu;
    Close();
    if (same) return;
  }
  mMenu = menu;
  mListener = listener;
  mShown = true;
  // The generation is taken after the state is set, so any Close or Open the listener makes raises
  // it and the check below skips the drawing.
  const u32 generation = ++mGeneration;
  if (listener != nullptr) listener->OnMenuEvent(menu, MENU_OPENED, 0, 0);
  if (generation != mGeneration) return;  // the listener closed it or opened another menu
  mList.SetPosition(DRAW, x);
  mList.Show(true);
}

void cPopupList::Close() {
  if (!mShown) return;
  mList.Show(false);
  mShown = false;
  iSoftKeyMenuListener* listener = mListener;
  mListener = nullptr;
  ++mGeneration;
  // Listener and shown state are cleared before the call, so a menu the listener opens from
  // MENU_CLOSED stays in place.
  if (listener != nullptr) listener->OnMenuEvent(mMenu, MENU_CLOSED, 0, 0);
}

void cPopupList::Clear(u32 draw) {
  mList.Clear(draw);
  mCount = 0;
  mValues.fill(0);
  mCursor = LIST_NO_CURSOR;
}

void cPopupList::SetItem(u32 draw, u32 row, const char* text) { mList.SetRow(draw, row, text); }

void cPopupList::SetValue(u32 row, u32 value) {
  if (row < LIST_ROWS) mValues[row] = value;
}

void cPopupList::SetCount(u32 count) {
  mCount = std::min(count, LIST_ROWS);
  mList.SetCount(DRAW_LATER, static_cast<u16>(mCount));
}

void cPopupList::SetCursor(u32 draw, u32 row) {
  // Rows beyond the list become LIST_NO_CURSOR rather than being clamped.
  mCursor = row < LIST_ROWS ? row : LIST_NO_CURSOR;
  mList.SetCursor(draw, static_cast<u16>(mCursor));
}

void cPopupList::mChoose(u32 row) {
  if (mListener != nullptr) mListener->OnMenuEvent(mMenu, MENU_CHOSEN, row, mValues[row]);
}

void cPopupList::mMoveCursor(s32 step) {
  if (mCount == 0) return;
  // With no cursor the first step lands on row 0 in either direction; otherwise the move is
  // clamped at both ends, so with 5 items and the cursor on 4 a step of 1 stays on 4.
  const s32 from = mCursor == LIST_NO_CURSOR ? 0 : static_cast<s32>(mCursor) + step;
  SetCursor(DRAW, static_cast<u32>(std::clamp<s32>(from, 0, static_cast<s32>(mCount) - 1)));
}

u32 cPopupList::OnMenuKey(const LINK_RECEIVED_RECORD& record) {
  if (!mShown || record.data[2] != KEY_PRESSED) return 0;
  const u8 key = record.data[1];
  if (key >= KEY_DIGIT_0 && key <= KEY_DIGIT_9) {
    const u32 digit = key - KEY_DIGIT_0;
    // Digit 1 picks row 0 and 9 picks row 8, while 0 picks row 9, so only the first ten items are
    // reachable by digit; a digit past the count is still consumed.
    const u32 item = digit == 0 ? 9 : digit - 1;
    if (item < mCount) {
      SetCursor(DRAW, item);
      mChoose(item);
    }
    return 1;
  }
  switch (key) {
    case KEY_ENTER:
      // Enter chooses only when the cursor sits on an item.
      if (mCursor < mCount) mChoose(mCursor);
      return 1;
    case KEY_UP:
    case KEY_LEFT:
    case KEY_PREVIOUS:
      mMoveCursor(-1);
      return 1;
    case KEY_RIGHT:
    case KEY_DOWN:
    case KEY_NEXT:
      mMoveCursor(1);
      return 1;
    default:
      return 0;
  }
}
