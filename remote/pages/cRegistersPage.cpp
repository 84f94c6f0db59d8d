/*
 * Runs the Registers page: a bank browser and a register list, linked as left and right focus
 * neighbours, both kept on the row the panel model records as browsed. A browser selection only
 * records that row and starts the browse timer; mCommit, run on timer expiry, on focus keys, on
 * arrows and on deactivation, brings the list and comment up to it. Store, Cancel and the core's
 * async signals find where the current program lives through mCurrentRegister and refresh the
 * cancel label through mUpdateCancel. The EDIT and FLOPPY options fill the panel's shared popup
 * list, and each destructive bank operation is confirmed in the panel's message box before the
 * core is called.
 */
#include "remote/pages/cRegistersPage.h"

#include "platform/enums/Errval.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/pages/cYesNoCallback.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/BankReading.h"
#include "remote/widgets/FormKeyboardKeys.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>
#include <memory>

namespace {

// Element indices given to the two widgets at construction; OnElementEvent tells their events
// apart by them.
constexpr u32 BROWSER_ELEMENT = 0;
constexpr u32 LIST_ELEMENT = 1;
// First argument of the drawing calls: batches pass DRAW_LATER for each item and DRAW on the
// closing call.
constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;
// Horizontal positions at which the EDIT and FLOPPY popups open.
constexpr u16 EDIT_MENU_X = 4;
constexpr u16 FLOPPY_MENU_X = 84;

// Values stored with each popup item and handed back on a choice. The floppy menu uses the item
// index as its value, so the FLOPPY order must match that menu's text order.
enum EDIT_VALUE : u32 { EDIT_COPY = 0, EDIT_CLEAR = 1, EDIT_PASTE = 2, EDIT_DELETE = 3 };
enum FLOPPY_VALUE : u32 { FLOPPY_LOAD = 0, FLOPPY_STORE = 1, FLOPPY_FORMAT = 2, FLOPPY_CLEAR = 3 };

// Shared by the single bank clear and the floppy clear, both through mAfterBankOperation.
constexpr const char* CLEAR_IN_WRITE = "Clear Bank Disabled When in WRITE\nPress OK to continue";
constexpr const char* CLEAR_IN_SESSION =
    "Clear Bank Currently Disabled. Some Registers are Used in Session.\nPress OK to continue";

}  // namespace

// Both widgets report to this page under their element indices. RIGHT from the browser reaches the
// list and LEFT from the list reaches the browser; there are no other neighbours.
cRegistersPage::cRegistersPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cRemotePage(context, pageIndex),
      mBrowser(context.sender, *context.panel, this, BROWSER_ELEMENT),
      mList(context.sender, *context.panel, this, LIST_ELEMENT),
      mBrowseTimer(context.sender, TIMER_REGISTER_BROWSE),
      mCancel(context.sender) {
  mBrowser.SetNeighbours(nullptr, &mList, nullptr, nullptr);
  mList.SetNeighbours(&mBrowser, nullptr, nullptr, nullptr);
}

void cRegistersPage::Create() {
  mContext.panel->SetBrowsedRegisterRow(0);
  mBrowser.Create();
  mList.Create();
  mBrowseTimer.Create();
  mCancel.Reset();
  mCancelAvailable = false;
  // Starts on register row 0 with no cancel offered; focus goes first to the list.
  ShowRow(0);
  SetInitialFocus(&mList);
}

void cRegistersPage::Activate() {
  SelectTab();
  // Names read at link-up, before a machine was current, are read now that there is one.
  mBrowser.ReadNamesIfMissing();
  mBrowser.Show(true);
  mList.Show(true);
  mCancel.Show(true);
  // The page listens to option row events only while it is active; Deactivate removes the
  // listener.
  mContext.panel->OptionRows().SetOptionsListener(this);
}

void cRegistersPage::Deactivate() {
  // A pending browse is committed before hiding, so the list matches the browsed row when the page
  // returns; an open popup is closed.
  mCommit();
  mBrowser.Show(false);
  mList.Show(false);
  mCancel.Show(false);
  mContext.panel->PopupList().Close();
  mContext.panel->OptionRows().SetOptionsListener(nullptr);
}

u32 cRegistersPage::DrawTab() {
  SetTabLabel("REGISTERS");
  return 0;
}

u32 cRegistersPage::ClearTab() {
  SetTabLabel("");
  return 0;
}

// Moves browser selection, comment and list to the row at once, with no timer delay; the panel's
// browsed row is set first so every later read agrees.
void cRegistersPage::ShowRow(u32 row) {
  mContext.panel->SetBrowsedRegisterRow(row);
  mBrowser.Select(static_cast<s32>(row));
  mBrowser.ShowComment(row);
  mList.ShowRow(row);
}

// Stops the timer so a later expiry does not commit twice. The list is reloaded only when it shows
// another row, but the comment is redrawn and the browser's partly typed digit is dropped on every
// commit.
void cRegistersPage::mCommit() {
  mBrowseTimer.Stop();
  const u32 row = mContext.panel->BrowsedRegisterRow();
  if (mList.Row() != static_cast<s32>(row)) mList.ShowRow(row);
  mBrowser.ShowComment(row);
  mBrowser.ClearDigit();
}

// RegisterRowOfBank gives a negative row for a bank outside the register and floppy rows; row and
// slot are then left as the caller set them. The slot is the panel's current preset and may be
// outside 0 to 9, which callers check.
bool cRegistersPage::mCurrentRegister(u32* row, s32* slot) {
  const s32 found = RegisterRowOfBank(mContext.panel->CurrentBank());
  if (found < 0) return false;
  *row = static_cast<u32>(found);
  *slot = mContext.panel->CurrentPreset();
  return true;
}

// Cancel is offered when the list has focus with a marked register; else when the current
// program's row differs from the browsed row; else, with no current register, while store mode is
// on. Example: current program in row 3, browsed row 5: offered.
void cRegistersPage::mUpdateCancel() {
  bool available = mFocused == &mList && mList.MarkerRow() != BANK_LIST_NO_ROW;
  if (!available) {
    u32 row = 0;
    s32 slot = -1;
    available = mCurrentRegister(&row, &slot) ? row != mContext.panel->BrowsedRegisterRow()
                                              : mContext.panel->StoreMode();
  }
  // The result is kept so Cancel and the program change signal can test it without recomputing.
  mCancelAvailable = available;
  mCancel.SetAvailable(true, available);
}

// Slots 0 to 9 become a list row through BankListRowOfSlot; any other slot, or no current
// register, leaves the list without a cursor. With no current register the browser does not move
// and the list is only reloaded on the browsed row.
void cRegistersPage::mShowCurrentProgram() {
  u32 row = 0;
  s32 slot = -1;
  if (mCurrentRegister(&row, &slot)) {
    ShowRow(row);
    mList.PutCursor(slot >= 0 && slot < 10 ? BankListRowOfSlot(static_cast<u32>(slot))
                                           : BANK_LIST_NO_ROW,
                    DRAW, true);
  } else {
    mList.ShowRow(mContext.panel->BrowsedRegisterRow());
    mList.PutCursor(BANK_LIST_NO_ROW, DRAW, true);
  }
}

// Returns -1 and changes nothing when no cancel is offered. Otherwise returns to the current
// program's row, or reshows the browsed row, ends store mode and recomputes availability, which
// then usually turns off.
int cRegistersPage::Cancel() {
  if (!mCancelAvailable) return -1;
  u32 row = 0;
  s32 slot = -1;
  ShowRow(mCurrentRegister(&row, &slot) ? row : mContext.panel->BrowsedRegisterRow());
  mContext.panel->SetStoreMode(false);
  mUpdateCancel();
  return 0;
}

// The first register bank holding a program that runs on the current machine, else row 0.
void cRegistersPage::mShowFirstRunnableBank() {
  // One bank buffer on the heap, reused for every row.
  auto data = std::make_unique<BankDataStructure>();
  cDRAVuserInterface& core = mContext.panel->Core();
  const PARTITION_TYPE type = mContext.panel->CurrentPartitionType();
  // Only rows below REGISTER_ROWS are scanned, so a floppy row is never chosen; invalid entries
  // and programs that PresetWillRun rejects for the current partition type are passed over.
  for (u32 row = 0; row < REGISTER_ROWS; ++row) {
    ReadBank(*mContext.panel, RegisterBankOfRow(row), data.get());
    for (const PresetInfoStructure& program : data->presets) {
      if (program.valid != 0 && core.PresetWillRun(&program, type)) {
        ShowRow(row);
        return;
      }
    }
  }
  ShowRow(0);
}

// The current program's own register comes first: its row is shown and its slot marked when it is
// 0 to 9. Otherwise an empty register is looked for, starting from the bank last stored into.
void cRegistersPage::PrepareStore() {
  u32 row = 0;
  s32 slot = -1;
  if (mCurrentRegister(&row, &slot)) {
    ShowRow(row);
    if (slot >= 0 && slot < 10) mList.PutMarker(BankListRowOfSlot(static_cast<u32>(slot)));
    mUpdateCancel();
    return;
  }
  // A last-stored bank with no register row gives a negative start, and the search starts at row
  // 0.
  if (mMarkEmptyRegister(RegisterRowOfBank(static_cast<s32>(mContext.panel->LastStoredBank())))) return;
  // Every register full: bank 1's first register is marked, and the store can be cancelled.
  ShowRow(0);
  mList.PutMarker(0);
  mUpdateCancel();
}

// Searches one group only: floppy rows, from REGISTER_ROWS up to REGISTER_BANK_ROWS, when startRow
// lies in them, else the register rows. The search wraps so each bank of the group is tried once:
// with count 4 and start 2 the offsets tried are 2, 3, 0, 1.
bool cRegistersPage::mMarkEmptyRegister(s32 startRow) {
  const bool floppy = startRow >= static_cast<s32>(REGISTER_ROWS);
  const u32 first = floppy ? REGISTER_ROWS : 0;
  const u32 count = floppy ? REGISTER_BANK_ROWS - REGISTER_ROWS : REGISTER_ROWS;
  const u32 start = startRow < 0 ? 0 : static_cast<u32>(startRow) - first;
  auto data = std::make_unique<BankDataStructure>();
  for (u32 step = 0; step < count; ++step) {
    const u32 candidate = first + (start + step) % count;
    // A bank that cannot be read has slots nobody saw: never store into it.
    if (ReadBank(*mContext.panel, RegisterBankOfRow(candidate), data.get()) != 0) continue;
    // List rows are tried in display order and mapped to slots through BankListSlotOfRow; the
    // first empty slot takes the marker and ends the search.
    for (u32 listRow = 0; listRow < BANK_LIST_ROWS; ++listRow) {
      if (data->presets[BankListSlotOfRow(listRow)].valid != 0) continue;
      ShowRow(candidate);
      mList.PutMarker(listRow);
      mUpdateCancel();
      return true;
    }
  }
  return false;
}

bool cRegistersPage::StoreSelected() {
  const ERRVAL result = mList.Store();
  if (result == ERRVAL_TRY_AGAIN) {
    // Another remote stored into the register meanwhile: the next empty one is marked for
    // the next Store, or store mode ends when none is left.
    const bool marked = mMarkEmptyRegister(mList.Row());
    mContext.panel->StoreTargetTaken(marked);
  }
  // True only when the list's Store returns 0; a retried store still reports false.
  return result == 0;
}

// A bank change while a register is marked for a store keeps the mark; a mark on a register
// that was empty and holds a program by now moves to the next empty one.
void cRegistersPage::mReloadKeepingStoreMark() {
  // A mark is kept only in store mode. Whether the marked slot was empty is read from the old
  // contents, before the reload.
  const u32 marker = mContext.panel->StoreMode() ? mList.MarkerRow() : BANK_LIST_NO_ROW;
  const u32 bank = mList.Bank();
  const bool wasEmpty = marker != BANK_LIST_NO_ROW && !mList.SlotValid(BankListSlotOfRow(marker));
  mList.ShowRow(mContext.panel->BrowsedRegisterRow());
  // No mark to keep, or the reload landed on another bank: nothing is re-marked and cancel is not
  // recomputed here.
  if (marker == BANK_LIST_NO_ROW || mList.Bank() != bank) return;
  if (wasEmpty && mList.SlotValid(BankListSlotOfRow(marker))) {
    mMarkEmptyRegister(mList.Row());
  } else {
    mList.PutMarker(marker);
  }
  mUpdateCancel();
}

// Releases of REGISTER or STORE move focus to the list and commit; a release of LAST_MODE moves
// focus to the browser. ENTER loads the marked register only outside store mode. Every key then
// goes on to the focused widget together with the focus move result.
u32 cRegistersPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  const u8 key = record.data[1];
  const bool pressed = record.data[2] == KEY_PRESSED;
  u32 moved = 0;
  if (!pressed && (key == KEY_REGISTER || key == KEY_STORE)) {
    moved = MoveFocus(&mList, FOCUS_RIGHT);
    if (moved != 0) {
      mCommit();
      SetStatusText("Registers");
    }
  } else if (!pressed && key == KEY_LAST_MODE) {
    moved = MoveFocus(&mBrowser, FOCUS_LEFT);
    if (moved != 0) SetStatusText("Banks");
  } else if (pressed && key == KEY_ENTER) {
    if (!mContext.panel->StoreMode() && mList.MarkerRow() != BANK_LIST_NO_ROW) mList.LoadSelected();
  } else if (pressed && (key == KEY_LEFT || key == KEY_RIGHT)) {
    // The browse is committed before the arrow moves focus, so the list already shows the browsed
    // row.
    mCommit();
    moved = key == KEY_LEFT ? ArrowLeft() : ArrowRight();
  } else if (pressed && key == KEY_SOFT_CANCEL) {
    if (Cancel() == 0) SetStatusText("Canceled");
  }
  return mFocused == nullptr ? 0 : mFocused->OnKey(record, handled, switched, moved);
}

// Only ENTER, LEFT and RIGHT from the keyboard, turned into a key record by FormKeyRecord, reach
// the page's key handling; the focused widget still receives the raw record, with moved 0.
u32 cRegistersPage::OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  LINK_RECEIVED_RECORD key;
  if (FormKeyRecord(record, &key)) {
    const u8 code = key.data[1];
    if (code == KEY_ENTER || code == KEY_LEFT || code == KEY_RIGHT) OnKey(key, handled, switched);
  }
  return mFocused == nullptr ? 0 : mFocused->OnKeyboardKey(record, handled, switched, 0);
}

void cRegistersPage::OnTimer(const LINK_RECEIVED_RECORD& record) {
  // The commit waits for the browse timer started by a browser selection, so a run of selections
  // reloads the list once.
  if (mBrowseTimer.IsExpiry(record)) mCommit();
}

// Browser event 1 carries a row in value: it is recorded and the timer started, leaving the list
// reload to the commit. Browser event 2 reports focus, nonzero meaning focused. Any list event
// only refreshes cancel. Returns 1 when handled, else 0.
u32 cRegistersPage::OnElementEvent(u32 element, u32 event, u32 value, u32) {
  if (element == BROWSER_ELEMENT && event == 1) {
    mContext.panel->SetBrowsedRegisterRow(value);
    mBrowseTimer.Start();
    mUpdateCancel();
    return 1;
  }
  if (element == BROWSER_ELEMENT && event == 2) {
    mContext.panel->SetRegisterBrowserFocused(value != 0);
    return 1;
  }
  if (element == LIST_ELEMENT) {
    mUpdateCancel();
    return 1;
  }
  return 0;
}

void cRegistersPage::OnSignal(const cAsyncMsg& message) {
  switch (message.Type()) {
    case ASYNC_CONFIGURATION_CHANGE: {
      Cancel();
      // The panel has no current machine until the new configuration's machine is chosen:
      // which program runs can be told only then.
      DSP_UNIT_ID unit;
      u32 partition;
      // CurrentPair fails when no machine is current; the flag then defers the search to the next
      // machine change. With a machine, the first runnable bank is shown at once.
      mRunnableOnMachine = !mContext.panel->CurrentPair(&unit, &partition);
      if (!mRunnableOnMachine) mShowFirstRunnableBank();
      break;
    }
    case ASYNC_PROGRAM_CHANGE: {
      const auto& change = static_cast<const cAsyncProgramChangeMsg&>(message);
      if (!mContext.panel->IsCurrentMachine(change.unit, change.partition)) break;
      // A core change while cancel is offered only moves the list cursor: to the current slot when
      // the current register is on the browsed row, else to none, so the browsing position is
      // kept.
      if (change.core && mCancelAvailable) {
        u32 row = 0;
        s32 slot = -1;
        const bool here = mCurrentRegister(&row, &slot) && row == mContext.panel->BrowsedRegisterRow();
        mList.PutCursor(here && slot >= 0 && slot < 10 ? BankListRowOfSlot(static_cast<u32>(slot))
                                                       : BANK_LIST_NO_ROW,
                        DRAW, false);
        break;
      }
      // Any other change jumps to the current program's register.
      mShowCurrentProgram();
      mUpdateCancel();
      break;
    }
    case ASYNC_MACHINE_CHANGE:
      // Shown before a machine was current, the browser could read no names yet.
      mBrowser.ReadNamesIfMissing();
      if (mRunnableOnMachine) {
        mRunnableOnMachine = false;
        mShowFirstRunnableBank();
      } else {
        mShowCurrentProgram();
      }
      break;
    case ASYNC_BANK_CHANGE:
      // Names, rows and comment are reloaded from the changed banks before the list is, so the
      // store mark survives the bank change.
      mBrowser.ReloadNames();
      mBrowser.DrawRows(true);
      mBrowser.ShowComment(mContext.panel->BrowsedRegisterRow());
      mReloadKeepingStoreMark();
      break;
    case ASYNC_STORE_MODE_CHANGE:
      // Only the end of store mode, value 0, cancels; a nonzero value is ignored here.
      if (static_cast<const cAsyncValueMsg&>(message).value == 0) Cancel();
      break;
    // Automation running ends any store, reloads the names and returns to the first bank that runs
    // on the machine.
    case ASYNC_AUTOMATION_RUNNING:
      Cancel();
      mBrowser.ReloadNames();
      mBrowser.DrawRows(true);
      mBrowser.ShowComment(mContext.panel->BrowsedRegisterRow());
      mShowFirstRunnableBank();
      break;
    default:
      break;
  }
}

// Option 0 opens the EDIT menu and option 1 the FLOPPY menu; on activation both labels take their
// closed form.
void cRegistersPage::OnOptionsEvent(u32, u32 event, u32 index, u32) {
  iPopupList& popup = mContext.panel->PopupList();
  iOptionRowSwitcher& rows = mContext.panel->OptionRows();
  if (event == OPTIONS_ACTIVATED) {
    popup.Close();
    rows.SetOptionLabel(DRAW_LATER, 0, "EDIT v");
    rows.SetOptionLabel(DRAW_LATER, 1, "FLOPPY v");
    SetStatusText("Register Options Enabled");
  } else if (event == OPTIONS_DEACTIVATED) {
    popup.Close();
    SetStatusText("Register Options Disabled");
  } else if (event == OPTIONS_CHOSEN) {
    if (index == 0) popup.Open(MENU_REGISTER_EDIT, this, EDIT_MENU_X);
    if (index == 1) popup.Open(MENU_REGISTER_FLOPPY, this, FLOPPY_MENU_X);
  }
}

// Items are numbered from 1 in the order added, each carrying its EDIT value, so a choice does not
// depend on position. Copy, clear and delete need a browser selection; paste appears only when the
// machine record holds a copied bank. Example: no selection with a copy held gives one item,
// numbered 1, to paste. An empty menu gets no cursor.
void cRegistersPage::mFillEditMenu() {
  iPopupList& popup = mContext.panel->PopupList();
  u32 items = 0;
  auto add = [&](const char* text, u32 value) {
    popup.SetItem(DRAW_LATER, items, text);
    popup.SetValue(items++, value);
  };
  // snprintf cuts any text longer than the buffer.
  char text[48];
  const s32 selected = mBrowser.Selected();
  if (selected >= 0) {
    std::snprintf(text, sizeof text, "%u - Copy Register Bank %d", items + 1, selected + 1);
    add(text, EDIT_COPY);
    std::snprintf(text, sizeof text, "%u - Clear Register Bank %d", items + 1, selected + 1);
    add(text, EDIT_CLEAR);
    const u32 slot = mList.SelectedSlot();
    if (slot == BANK_LIST_NO_ROW) {
      std::snprintf(text, sizeof text, "%u - Delete Register", items + 1);
    } else {
      std::snprintf(text, sizeof text, "%u - Delete Register %u", items + 1, slot);
    }
    add(text, EDIT_DELETE);
  }
  const PANEL_MACHINE_RECORD* record = mContext.panel->CurrentMachineRecord();
  const u32 copied = record == nullptr ? NO_COPIED_BANK : record->copiedBank;
  if (copied != NO_COPIED_BANK) {
    const s32 row = RegisterRowOfBank(static_cast<s32>(copied));
    // A copied bank with no register row is named as a preset bank by its bank number plus one;
    // otherwise it is named by its register row plus one.
    if (row < 0) {
      std::snprintf(text, sizeof text, "%u - Paste Preset Bank %u", items + 1, copied + 1);
    } else {
      std::snprintf(text, sizeof text, "%u - Paste Register Bank %d", items + 1, row + 1);
    }
    add(text, EDIT_PASTE);
  }
  popup.SetCount(items);
  if (items != 0) popup.SetCursor(DRAW, 0);
}

// Item values equal their indices, matching the FLOPPY values.
void cRegistersPage::mFillFloppyMenu() {
  iPopupList& popup = mContext.panel->PopupList();
  const char* const texts[] = {"Load From Floppy", "Store to Floppy", "Format Floppy",
                               "Clear Floppy Banks"};
  for (u32 item = 0; item < 4; ++item) {
    char text[40];
    std::snprintf(text, sizeof text, "%u - %s", item + 1, texts[item]);
    popup.SetItem(DRAW_LATER, item, text);
    popup.SetValue(item, item);
  }
  popup.SetCount(4);
  popup.SetCursor(DRAW, 0);
}

// Menus other than these two are ignored. Opening clears and refills the popup and points the
// label up; closing points it down; a choice closes the popup first, then acts on the item's
// value.
void cRegistersPage::OnMenuEvent(u32 menu, u32 event, u32, u32 value) {
  if (menu != MENU_REGISTER_EDIT && menu != MENU_REGISTER_FLOPPY) return;
  iPopupList& popup = mContext.panel->PopupList();
  iOptionRowSwitcher& rows = mContext.panel->OptionRows();
  const bool edit = menu == MENU_REGISTER_EDIT;
  if (event == MENU_OPENED) {
    popup.Clear(DRAW_LATER);
    if (edit) {
      mFillEditMenu();
      rows.SetOptionLabel(DRAW, 0, "EDIT ^");
    } else {
      mFillFloppyMenu();
      rows.SetOptionLabel(DRAW, 1, "FLOPPY ^");
    }
  } else if (event == MENU_CLOSED) {
    rows.SetOptionLabel(DRAW, edit ? 0 : 1, edit ? "EDIT v" : "FLOPPY v");
  } else if (event == MENU_CHOSEN) {
    popup.Close();
    if (edit) {
      mEditChosen(value);
    } else {
      mFloppyChosen(value);
    }
  }
}

// The yes action is moved into a cYesNoCallback, and the box is given ownership of that callback.
void cRegistersPage::mAsk(const char* question, std::function<void()> yes) {
  cMessageBox& box = mContext.panel->MessageBox();
  box.Ask(question, YES_NO_LABELS, std::make_unique<cYesNoCallback>(box, std::move(yes)), false);
}

// Only the fourth label, OK, is set; cCloseOnOkCallback closes the box on it.
void cRegistersPage::mNotice(const char* text) {
  cMessageBox& box = mContext.panel->MessageBox();
  box.Ask(text, {nullptr, nullptr, nullptr, "OK"}, std::make_unique<cCloseOnOkCallback>(box),
          false);
}

// Any result other than the two automation results, success included, just closes the box, so no
// other failure is shown here.
void cRegistersPage::mAfterBankOperation(ERRVAL result, const char* writing, const char* session) {
  if (result == ERRVAL_AUTOMATION_WRITING) {
    mNotice(writing);
  } else if (result == ERRVAL_AUTOMATION_REFERENCED) {
    mNotice(session);
  } else {
    mContext.panel->MessageBox().Close(false);
  }
}

void cRegistersPage::mEditChosen(u32 value) {
  cDRAVuserInterface& core = mContext.panel->Core();
  const s32 selected = mBrowser.Selected();
  // Without a browser selection only paste goes on; bank then falls back to row 0's bank, and
  // paste stops at its own selection check.
  if (selected < 0 && value != EDIT_PASTE) return;
  const u32 bank = RegisterBankOfRow(static_cast<u32>(selected < 0 ? 0 : selected));
  switch (value) {
    case EDIT_COPY:
      // Copy only records the bank in the machine record; with no record nothing is kept.
      if (PANEL_MACHINE_RECORD* record = mContext.panel->CurrentMachineRecord()) {
        record->copiedBank = bank;
      }
      break;
    case EDIT_CLEAR:
      mAsk("WARNING: Operation Will Clear the Selected Register Bank!\nWould you like to continue?",
           [this, &core, bank] {
             mAfterBankOperation(core.ClearBank(bank, REGISTER_CURRENT_SET), CLEAR_IN_WRITE,
                                 CLEAR_IN_SESSION);
           });
      break;
    case EDIT_DELETE: {
      const u32 slot = mList.SelectedSlot();
      if (slot == BANK_LIST_NO_ROW) {
        mNotice("No Register Selected. Use Up/Down Arrow Keys to Select Register...\nPress OK to "
                "continue");
        break;
      }
      mAsk("WARNING: Operation Will Clear the Selected Register!\nWould you like to continue?",
           [this, &core, bank, slot] {
             const ERRVAL result = core.DeleteProgram(bank, slot, REGISTER_CURRENT_SET, false);
             // A register used in session needs a second YES to delete with the last argument
             // true; the result of that delete is not shown, and the box is closed.
             if (result == ERRVAL_AUTOMATION_REFERENCED) {
               mAsk("Register is Being Used in Session. Do you wish to delete the register?\nPress "
                    "YES to delete register, press NO to cancel",
                    [this, &core, bank, slot] {
                      core.DeleteProgram(bank, slot, REGISTER_CURRENT_SET, true);
                      mContext.panel->MessageBox().Close(false);
                    });
               return;
             }
             // The session notice is empty, as that result was handled above.
             mAfterBankOperation(result,
                                 "Register Delete is Disabled When in WRITE\nPress OK to continue",
                                 "");
           });
      break;
    }
    case EDIT_PASTE: {
      const PANEL_MACHINE_RECORD* record = mContext.panel->CurrentMachineRecord();
      if (record == nullptr || record->copiedBank == NO_COPIED_BANK || selected < 0) break;
      const u32 source = record->copiedBank;
      const PARTITION_TYPE type = mContext.panel->CurrentPartitionType();
      mAsk("WARNING: Operation Will Overwrite the Selected Register Bank!\nWould you like to "
           "continue?",
           [this, &core, source, bank, type] {
             mAfterBankOperation(
                 core.CopyBank(source, bank, type, REGISTER_CURRENT_SET, REGISTER_CURRENT_SET),
                 "Paste Bank Disabled When in WRITE\nPress OK to continue",
                 "Paste Bank Currently Disabled. Some Registers are Used in Session.\nPress OK to "
                 "continue");
           });
      break;
    }
    default:
      break;
  }
}

// After YES for load, store and format the floppy notices replace the box; a request the
// core refused is told at once instead.
void cRegistersPage::mFloppyChosen(u32 value) {
  cDRAVuserInterface& core = mContext.panel->Core();
  cPanelModel& panel = *mContext.panel;
  switch (value) {
    case FLOPPY_LOAD:
      mAsk("WARNING: Operation Will Overwrite Floppy Register Banks!\nWould you like to continue?",
           [&core, &panel] { panel.TellFloppyRefusal(core.LoadFloppy()); });
      break;
    case FLOPPY_STORE:
      mAsk("WARNING: Operation Will Overwrite all Data on Floppy!\nWould you like to continue?",
           [&core, &panel] { panel.TellFloppyRefusal(core.FlushFloppy()); });
      break;
    case FLOPPY_FORMAT:
      mAsk("WARNING: Operation Will Erase all Data on Floppy!\nWould you like to continue?",
           [&core, &panel] { panel.TellFloppyRefusal(core.FormatFloppy()); });
      break;
    case FLOPPY_CLEAR:
      mAsk("WARNING: Operation Will Clear all Floppy Register Banks!\nWould you like to continue?",
           [this, &core] {
             // The first refusal ends the clearing and is shown as the bank clear shows it.
             ERRVAL result = 0;
             // Floppy rows are cleared in order, so rows cleared before a refusal stay cleared.
             for (u32 row = REGISTER_ROWS; row < REGISTER_BANK_ROWS && result == 0; ++row) {
               result = core.ClearBank(RegisterBankOfRow(row), REGISTER_CURRENT_SET);
             }
             mAfterBankOperation(result, CLEAR_IN_WRITE, CLEAR_IN_SESSION);
           });
      break;
    default:
      break;
  }
}
