/*
 * Holds a register entry and a bank entry and shows one of them at a time. mBankShown is fixed on
 * Activate from the panel's register browser focus and chooses which entry gets the focus, the
 * option actions and restore. Insert mode is a page flag applied to both entries alike. Signals
 * reach both entries, so the hidden one still follows program and machine changes. The options row
 * offers editing actions and a popup menu whose save item appears only for a bank.
 */
#include "remote/pages/cRegisterTextPage.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"

#include <cstdio>

namespace {

// Element indexes given to the entries; OnElementEvent uses them to tell their events apart.
constexpr u32 REGISTER_ELEMENT = 0;
constexpr u32 BANK_ELEMENT = 2;
constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;
constexpr u8 KEY_INSERT = 45;
constexpr u16 MENU_X = 4;
constexpr u16 VIEW_MODE = 4;
// The soft button column that leaves store mode.
constexpr u32 CANCEL_COLUMN = 7;

// Values carried by the menu items. Restore is listed before save, so the chosen value, not its
// row, decides the action.
enum MENU_VALUE : u32 { MENU_INSERT = 0, MENU_OVERWRITE = 1, MENU_SAVE = 2, MENU_RESTORE = 3 };

}  // namespace

cRegisterTextPage::cRegisterTextPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex,
                                     const REGISTER_TEXT_KIND& kind)
    : cRemotePage(context, pageIndex),
      mKind(kind),
      mRegisterEntry(context.sender, *context.panel, this, REGISTER_ELEMENT, kind),
      mBankEntry(context.sender, *context.panel, this, BANK_ELEMENT, kind),
      mCancel(context.sender) {}

bool cRegisterTextPage::mEditsBank() const { return mContext.panel->RegisterBrowserFocused(); }

cTextEntry& cRegisterTextPage::mShownEntry() {
  return mBankShown ? static_cast<cTextEntry&>(mBankEntry) : mRegisterEntry;
}

void cRegisterTextPage::Create() {
  mInsert = false;
  mBankShown = false;
  mRegisterEntry.Create();
  mBankEntry.Create();
  mCancel.Reset();
  SetInitialFocus(&mRegisterEntry);
}

// The entry chosen here stays shown until the next Activate, and Deactivate hides that same one;
// CANCEL is offered only in store mode.
void cRegisterTextPage::Activate() {
  SelectTab();
  mBankShown = mEditsBank();
  cTextEntry& entry = mShownEntry();
  MoveFocus(&entry, FOCUS_INITIAL);
  entry.Show(true);
  mContext.panel->OptionRows().SetOptionsListener(this);
  mCancel.SetAvailable(false, mContext.panel->StoreMode());
  mCancel.Show(true);
  mContext.panel->OptionRows().TextEntryOpened(true);
}

void cRegisterTextPage::Deactivate() {
  mShownEntry().Show(false);
  mContext.panel->OptionRows().TextEntryOpened(false);
  mContext.panel->OptionRows().SetOptionsListener(nullptr);
  if (mKind.closePopupOnLeave) mContext.panel->PopupList().Close();
  mCancel.Show(false);
}

u32 cRegisterTextPage::DrawTab() {
  SetTabLabel(mKind.tab);
  return 0;
}

u32 cRegisterTextPage::ClearTab() {
  SetTabLabel("");
  return 0;
}

void cRegisterTextPage::Selected() {
  SetStatusText(mEditsBank() ? mKind.bankStatus : mKind.registerStatus);
}

void cRegisterTextPage::mSetInsert(bool insert) {
  // Both entries take the mode, so it holds whichever one is shown.
  mInsert = insert;
  for (cTextEntry* entry : {static_cast<cTextEntry*>(&mRegisterEntry),
                            static_cast<cTextEntry*>(&mBankEntry)}) {
    entry->SetInsertMode(insert);
    entry->SetInsertMark(DRAW, insert);
  }
}

void cRegisterTextPage::mRestore() {
  if (mBankShown) {
    mBankEntry.Restore();
  } else {
    mRegisterEntry.Restore();
  }
}

u32 cRegisterTextPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  const u8 key = record.data[1];
  // Only presses act; every record then goes to the focused widget with moved 0.
  if (record.data[2] == KEY_PRESSED) {
    switch (key) {
      case KEY_INSERT: mSetInsert(!mInsert); break;
      case KEY_UP: ArrowUp(); break;
      case KEY_LEFT: ArrowLeft(); break;
      case KEY_RIGHT: ArrowRight(); break;
      case KEY_DOWN: ArrowDown(); break;
      default: break;
    }
  }
  return mFocused == nullptr ? 0 : mFocused->OnKey(record, handled, switched, 0);
}

u32 cRegisterTextPage::OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled,
                                     u32 switched) {
  if (record.data[2] == KEY_PRESSED && record.data[1] == KEY_INSERT) mSetInsert(!mInsert);
  return mFocused == nullptr ? 0 : mFocused->OnKeyboardKey(record, handled, switched, 0);
}

void cRegisterTextPage::OnSignal(const cAsyncMsg& message) {
  // When the kind asks for it, the end of store mode drops the shown entry's edits; this happens
  // before the entries see the signal.
  if (mKind.restoreWhenStoreEnds && message.Type() == ASYNC_STORE_MODE_CHANGE &&
      static_cast<const cAsyncValueMsg&>(message).value == 0) {
    mRestore();
  }
  mRegisterEntry.OnSignal(message);
  mBankEntry.OnSignal(message);
}

u32 cRegisterTextPage::OnElementEvent(u32 element, u32 event, u32, u32) {
  if (element == REGISTER_ELEMENT && event == TEXT_ENTRY_CHANGED) {
    // Each change is copied into the pending text at once, so a store or a machine change sees the
    // latest text.
    mRegisterEntry.KeepText();
    return 1;
  }
  if (element == BANK_ELEMENT && event == TEXT_ENTRY_SAVE) {
    mBankEntry.Save();
    return 1;
  }
  if (element == BANK_ELEMENT && event == TEXT_ENTRY_RESTORE) {
    mBankEntry.Restore();
    return 1;
  }
  return 0;
}

u32 cRegisterTextPage::OnJoystick(const LINK_RECEIVED_RECORD& record) {
  return mFocused == nullptr ? 0 : mFocused->OnJoystick(record);
}

u32 cRegisterTextPage::OnSoftButton(u32 state, u32 index) {
  // A press in the cancel column leaves store mode; the function returns 0 in every case.
  if (state == KEY_PRESSED && index == CANCEL_COLUMN) {
    mContext.panel->SetStoreMode(false);
    SetStatusText("Canceled");
  }
  return 0;
}

void cRegisterTextPage::OnOptionsEvent(u32, u32 event, u32 index, u32) {
  iPopupList& popup = mContext.panel->PopupList();
  iOptionRowSwitcher& rows = mContext.panel->OptionRows();
  if (event == OPTIONS_ACTIVATED) {
    popup.Close();
    rows.SetOptionLabel(mKind.moreLabelDraw, 0, "MORE v");
    const char* const labels[] = {"CLEAR ALL", "DELETE", "HOME", "END", "VIEW"};
    // Columns 1 to 5 are labelled without drawing; only the MORE label uses the kind's draw flag.
    for (u8 column = 1; column <= 5; ++column) rows.SetOptionLabel(DRAW_LATER, column, labels[column - 1]);
    SetStatusText(mKind.optionsEnabled);
    return;
  }
  if (event == OPTIONS_DEACTIVATED) {
    popup.Close();
    SetStatusText(mKind.optionsDisabled);
    return;
  }
  if (event != OPTIONS_CHOSEN) return;
  cTextEntry& entry = mShownEntry();
  // Column 0 opens the menu, and columns 1 to 5 act on the shown entry.
  switch (index) {
    case 0: popup.Open(MENU_REGISTER_TEXT, this, MENU_X); break;
    case 1: entry.ClearAll(DRAW); break;
    case 2: entry.DeleteAtCursor(); break;
    case 3: entry.Home(); break;
    case 4: entry.End(); break;
    case 5: entry.SetEntryMode(1, VIEW_MODE); break;
    default: break;
  }
}

void cRegisterTextPage::OnMenuEvent(u32 menu, u32 event, u32, u32 value) {
  if (menu != MENU_REGISTER_TEXT) return;
  iPopupList& popup = mContext.panel->PopupList();
  iOptionRowSwitcher& rows = mContext.panel->OptionRows();
  if (event == MENU_OPENED) {
    popup.Clear(DRAW_LATER);
    struct ITEM {
      const char* text;
      u32 value;
    };
    const ITEM items[] = {{"Insert Mode", MENU_INSERT},
                          {"Overwrite Mode", MENU_OVERWRITE},
                          {mKind.restoreItem, MENU_RESTORE},
                          {mKind.saveItem, MENU_SAVE}};
    // All four rows are written and those past count are blanked, so a save item left from a bank
    // menu does not stay; with 3 rows the save item is left out, and restore reads "3 - ...".
    const u32 count = mEditsBank() ? 4 : 3;
    for (u32 row = 0; row < 4; ++row) {
      char text[40] = "";
      if (row < count) std::snprintf(text, sizeof text, "%u - %s", row + 1, items[row].text);
      popup.SetItem(DRAW_LATER, row, text);
      popup.SetValue(row, items[row].value);
    }
    popup.SetCount(count);
    popup.SetCursor(DRAW, 0);
    rows.SetOptionLabel(DRAW, 0, "MORE ^");
  } else if (event == MENU_CLOSED) {
    rows.SetOptionLabel(DRAW, 0, "MORE v");
  } else if (event == MENU_CHOSEN) {
    popup.Close();
    switch (value) {
      case MENU_INSERT: mSetInsert(true); break;
      case MENU_OVERWRITE: mSetInsert(false); break;
      case MENU_SAVE:
        // Saving asks the focus flag again, so it writes only while the bank is being edited.
        if (mEditsBank()) mBankEntry.Save();
        break;
      case MENU_RESTORE: mRestore(); break;
      default: break;
    }
  }
}
