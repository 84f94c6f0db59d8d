/*
 * Handles the options key in three steps. A first press toggles the shown row and, with two or
 * more rows available, starts the timer. A press while the timer runs opens the row menu, and a
 * press with the menu open closes it. The timer's expiry ends that window. Automation signals,
 * page options and the editor or text entry change which row is shown, and each path redraws the
 * arrow label so it follows whether the menu is live.
 */
#include "remote/widgets/cOptionRowSwitcher.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"

#include <cstdio>

namespace {

constexpr u16 ROW_MENU_X = 386;
constexpr u32 HIDE_CURRENT = 255;
constexpr u32 DRAW = 1;

}  // namespace

cOptionRowSwitcher::cOptionRowSwitcher(cLinkSender* sender, cPanelModel& panel)
    : mPanel(panel),
      mScreenRow(sender, panel, *this),
      mTransportRow(sender, panel, *this),
      mEditorRow(sender, panel, *this),
      mRows{&mScreenRow, &mTransportRow, &mEditorRow},
      mShown(&mScreenRow),
      mSaved(&mScreenRow),
      mTimer(sender, TIMER_OPTION_ROWS) {}

void cOptionRowSwitcher::Create() {
  for (cOptionsRow* row : mRows) row->Create();
  mTimer.Create();
  // After creation every row is hidden and inactive, so the screen row is shown and there is
  // nothing active to restore.
  mShown = mSaved = &mScreenRow;
  mSavedActive = false;
}

u32 cOptionRowSwitcher::mAvailableRows() {
  u32 count = 0;
  for (cOptionsRow* row : mRows) count += row->IsAvailable() ? 1 : 0;
  return count;
}

bool cOptionRowSwitcher::IsRowMenuOpen() {
  return mPanel.PopupList().MenuShown() == static_cast<s32>(MENU_ROWS);
}

bool cOptionRowSwitcher::IsMenuLive() {
  return IsRowMenuOpen() || (mAvailableRows() >= 2 && mTimer.IsRunning());
}

void cOptionRowSwitcher::DrawArrowLabel() { mShown->DrawArrowLabel(); }

void cOptionRowSwitcher::ClosePopup() { mPanel.PopupList().Close(); }

u32 cOptionRowSwitcher::OnSoftKey(u32 state, u32 column) {
  // Other columns go to the shown row. The options key acts only when pressed, but it answers 1 in
  // every state.
  if (column != OPTIONS_COLUMN) return mShown->OnOption(state, column);
  if (state != KEY_PRESSED) return 1;
  if (IsRowMenuOpen()) {
    ClosePopup();
    mTimer.Stop();
    DrawArrowLabel();
  } else if (mAvailableRows() < 2) {
    mShown->Activate();
    mTimer.Stop();
  } else if (!mTimer.IsRunning()) {
    mShown->Activate();
    mTimer.Start();
    DrawArrowLabel();
  } else {
    mPanel.PopupList().Open(MENU_ROWS, this, ROW_MENU_X);
    mTimer.Stop();
    DrawArrowLabel();
  }
  return 1;
}

u32 cOptionRowSwitcher::OnTimer(const LINK_RECEIVED_RECORD& record) {
  // An expiry of any other timer answers 0 and changes nothing.
  if (!mTimer.IsExpiry(record)) return 0;
  mTimer.Stop();
  DrawArrowLabel();
  return 1;
}

void cOptionRowSwitcher::OnSignal(const cAsyncMsg& message) {
  if (message.Type() == ASYNC_AUTOMATION_RUNNING) {
    // When automation stops, the transport row hides and the screen row is shown. When it starts,
    // the transport row takes over unless the screen row is active.
    if (static_cast<const cAsyncValueFlagMsg&>(message).value == 0) {
      mTransportRow.Deactivate();
      mShown = &mScreenRow;
    } else if (!mScreenRow.IsActive()) {
      mShown = &mTransportRow;
      if (!mTransportRow.IsActive()) mTransportRow.Activate();
    }
    DrawArrowLabel();
  }
  mShown->OnSignal(message);
}

void cOptionRowSwitcher::SetOptionsListener(iOptionsListener* listener) {
  mScreenRow.SetEnabled(listener);
  // Without page options the screen row is disabled, so the transport row is shown instead when it
  // is available.
  if (listener == nullptr && mShown == &mScreenRow && mTransportRow.IsAvailable()) {
    mShown = &mTransportRow;
  }
  DrawArrowLabel();
}

void cOptionRowSwitcher::SetOptionLabel(u32 draw, u8 column, const char* text) {
  mScreenRow.SetLabel(draw, column, text);
}

void cOptionRowSwitcher::mSwitchTo(cOptionsRow* row) {
  mShown->Deactivate();
  mShown = row;
  row->Activate();
}

void cOptionRowSwitcher::mTemporaryRow(bool on, cOptionsRow* row, bool deactivateFirst) {
  if (on) {
    mSaved = mShown;
    // Whether the saved row was active decides, on closing, whether it is shown again or only made
    // current.
    mSavedActive = mShown->IsActive();
    mSwitchTo(row);
  } else {
    // The editor row deactivates itself here. For text entry the shown row is deactivated by the
    // restoring step.
    if (deactivateFirst) row->Deactivate();
    if (mSavedActive) {
      mSwitchTo(mSaved);
    } else {
      mShown->Deactivate();
      mShown = mSaved;
    }
  }
  DrawArrowLabel();
}

void cOptionRowSwitcher::EditorOpened(bool on) { mTemporaryRow(on, &mEditorRow, true); }

void cOptionRowSwitcher::TextEntryOpened(bool on) { mTemporaryRow(on, &mScreenRow, false); }

void cOptionRowSwitcher::mFillRowMenu() {
  iPopupList& popup = mPanel.PopupList();
  popup.Clear(0);
  u32 items = 0;
  u32 cursor = 0;
  for (u32 position = 0; position < 3; ++position) {
    const std::string title = mRows[position]->GetTitle();
    if (title.empty()) continue;
    // Rows with an empty title are left out, so item numbers can differ from positions. With the
    // transport row unavailable, the editor row is item 2 with value 2. The cursor goes to the
    // shown row's item.
    if (mRows[position] == mShown) cursor = items;
    char item[48];
    std::snprintf(item, sizeof item, "%u - %s", items + 1, title.c_str());
    popup.SetItem(0, items, item);
    popup.SetValue(items++, position);
  }
  if (mShown->IsActive()) {
    char item[48];
    std::snprintf(item, sizeof item, "%u - %s", items + 1, "Hide Current");
    popup.SetItem(0, items, item);
    // Hide Current is offered only while the shown row is active. Its value 255 cannot be confused
    // with the row positions 0 to 2.
    popup.SetValue(items++, HIDE_CURRENT);
  }
  popup.SetCount(items);
  popup.SetCursor(DRAW, cursor);
}

void cOptionRowSwitcher::OnMenuEvent(u32 menu, u32 event, u32, u32 value) {
  if (menu != MENU_ROWS) return;
  if (event == MENU_OPENED) {
    mFillRowMenu();
    return;
  }
  if (event == MENU_CHOSEN) {
    if (value == HIDE_CURRENT) {
      mShown->Deactivate();
    } else if (value < 3) {
      mSwitchTo(mRows[value]);
    }
    ClosePopup();
  }
  DrawArrowLabel();
}
