/*
 * Runs the Programs page: a bank browser beside a program list, kept in step through mBrowsedBank.
 * Each browser step reports through OnElementEvent, which records the browsed bank and restarts
 * the browse timer. mEndBrowsing then makes the list show that bank, when the timer expires, when
 * focus moves, or when the page is left. Async signals resync both widgets with the panel model's
 * current bank and preset. mUpdateCancel recomputes after each change whether CANCEL is offered.
 * The screen options row opens a popup menu holding the bank copy item.
 */
#include "remote/pages/cProgramsPage.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/FormKeyboardKeys.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>

namespace {

// Element indexes given to the two widgets; OnElementEvent uses them to tell the browser's events
// from the list's.
constexpr u32 BROWSER_ELEMENT = 0;
constexpr u32 LIST_ELEMENT = 1;
constexpr u16 MENU_X = 4;
constexpr u32 DRAW = 1;
constexpr u8 EDIT_COLUMN = 0;

// Notes shown in place of both widgets: the first pair when the unit has no partitions, the second
// when the machine has no factory banks.
const char* const BROWSER_NOT_CONFIGURED = "NOTE: Device not configured!";
const char* const LIST_NOT_CONFIGURED =
    "NOTE: Device not configured!   To configure;\n1) Press CONTROL   2) Press CONFIG Soft "
    "Button\n3) Select configuration";
const char* const BROWSER_NO_BANKS =
    "NOTE: There are no factory preset banks available for this machine type!";
const char* const LIST_NO_PROGRAMS =
    "NOTE: There are no factory presets available for this machine type!";

}  // namespace

cProgramsPage::cProgramsPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cRemotePage(context, pageIndex),
      mBrowser(context.sender, *context.panel, this, BROWSER_ELEMENT),
      mList(context.sender, *context.panel, this, LIST_ELEMENT),
      mBrowseTimer(context.sender, TIMER_PROGRAM_BROWSE),
      mCancel(context.sender) {
  // The list is the browser's second neighbour and the browser the list's first, so focus moves
  // pass between just these two.
  mBrowser.SetNeighbours(nullptr, &mList, nullptr, nullptr);
  mList.SetNeighbours(&mBrowser, nullptr, nullptr, nullptr);
}

// No bank is pending and CANCEL stays off until mUpdateCancel runs; the list gets the focus first.
void cProgramsPage::Create() {
  mBrowsedBank = NO_BROWSED_BANK;
  mBrowser.Create();
  mList.Create();
  mBrowseTimer.Create();
  mCancel.Reset();
  mCancelAvailable = false;
  SetInitialFocus(&mList);
}

void cProgramsPage::Activate() {
  SelectTab();
  mBrowser.Show(true);
  mList.Show(true);
  mCancel.Show(true);
  // The page takes the options row's events only while shown; Deactivate hands them back with
  // nullptr.
  mContext.panel->OptionRows().SetOptionsListener(this);
}

void cProgramsPage::Deactivate() {
  // A pending browse is applied before the widgets hide, and the popup is closed so the copy menu
  // never outlives the page.
  mEndBrowsing();
  mBrowser.Show(false);
  mList.Show(false);
  mCancel.Show(false);
  mContext.panel->PopupList().Close();
  mContext.panel->OptionRows().SetOptionsListener(nullptr);
}

u32 cProgramsPage::DrawTab() {
  SetTabLabel("PROGRAMS");
  return 0;
}

u32 cProgramsPage::ClearTab() {
  SetTabLabel("");
  return 0;
}

// Only indexes below the browser's count pass, and negative ones fail too; with 5 banks, 5 and -1
// both give false.
bool cProgramsPage::mIsPresetBank(s32 bank) {
  return bank >= 0 && static_cast<u32>(bank) < mBrowser.Count();
}

// The timer is stopped in every case. With a browsed bank, the list reloads only if it shows
// another bank, and the browser reselects that bank and drops any digit typed.
void cProgramsPage::mEndBrowsing() {
  mBrowseTimer.Stop();
  if (mBrowsedBank == NO_BROWSED_BANK) return;
  if (mList.Bank() != mBrowsedBank) mList.ShowBank(mBrowsedBank);
  mBrowser.Select(static_cast<s32>(mBrowsedBank));
  mBrowser.ClearDigit();
}

// CANCEL is offered while the focused list has a marked row, or while the current bank is a preset
// bank other than the browsed one. With current bank 2 and browsed bank 5 it is offered, and
// Cancel goes back to bank 2.
void cProgramsPage::mUpdateCancel() {
  const s32 bank = mContext.panel->CurrentBank();
  const bool listSelection = mList.MarkerRow() != BANK_LIST_NO_ROW && mFocused == &mList;
  mCancelAvailable = listSelection || (mIsPresetBank(bank) && static_cast<u32>(bank) != mBrowsedBank);
  mCancel.SetAvailable(true, mCancelAvailable);
}

// Once a preset current bank becomes the browsed bank, the second condition of mUpdateCancel no
// longer holds, so CANCEL goes off unless a list row is still marked.
int cProgramsPage::Cancel() {
  if (!mCancelAvailable) return -1;
  const s32 bank = mContext.panel->CurrentBank();
  if (mIsPresetBank(bank)) mBrowsedBank = static_cast<u32>(bank);
  mBrowseTimer.Stop();
  if (mBrowsedBank != NO_BROWSED_BANK) mShowBank(mBrowsedBank, mContext.panel->CurrentPreset());
  mUpdateCancel();
  return 0;
}

void cProgramsPage::mShowBank(u32 bank, s32 program) {
  mBrowsedBank = bank;
  mBrowser.Select(static_cast<s32>(bank));
  mList.ShowBank(bank);
  // A program is marked only in the machine's current bank; in any other bank nothing is marked.
  if (mContext.panel->CurrentBank() != static_cast<s32>(bank)) program = -1;
  mList.SelectProgram(program);
}

// The key code is in data[1] and its state in data[2]. PROGRAM and LAST MODE act on release, and
// moved tells the focused widget that focus just arrived. Left and right end browsing before
// moving, so the list shows the browsed bank. Every key then reaches the focused widget.
u32 cProgramsPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  const u8 key = record.data[1];
  const bool pressed = record.data[2] == KEY_PRESSED;
  u32 moved = 0;
  if (!pressed && key == KEY_PROGRAM) {
    moved = MoveFocus(&mList, FOCUS_RIGHT);
    if (moved != 0) {
      mEndBrowsing();
      SetStatusText("Programs");
    }
  } else if (!pressed && key == KEY_LAST_MODE) {
    moved = MoveFocus(&mBrowser, FOCUS_LEFT);
    if (moved != 0) SetStatusText("Banks");
  } else if (pressed && key == KEY_ENTER) {
    if (!mContext.panel->StoreMode()) mList.LoadSelected();
  } else if (pressed && (key == KEY_LEFT || key == KEY_RIGHT)) {
    mEndBrowsing();
    moved = key == KEY_LEFT ? ArrowLeft() : ArrowRight();
  } else if (pressed && key == KEY_SOFT_CANCEL) {
    if (Cancel() == 0) SetStatusText("Canceled");
  }
  return mFocused == nullptr ? 0 : mFocused->OnKey(record, handled, switched, moved);
}

u32 cProgramsPage::OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  LINK_RECEIVED_RECORD key;
  // Only ENTER and the arrows, once formed into key records, also act as panel keys; the raw
  // record then goes to the focused widget.
  if (FormKeyRecord(record, &key)) {
    const u8 code = key.data[1];
    if (code == KEY_ENTER || code == KEY_LEFT || code == KEY_RIGHT) OnKey(key, handled, switched);
  }
  return mFocused == nullptr ? 0 : mFocused->OnKeyboardKey(record, handled, switched, 0);
}

void cProgramsPage::OnTimer(const LINK_RECEIVED_RECORD& record) {
  // Timer expiry applies the browsed bank to the list.
  if (mBrowseTimer.IsExpiry(record)) mEndBrowsing();
}

u32 cProgramsPage::OnElementEvent(u32 element, u32 event, u32 value, u32) {
  // A browser event 1 carries the stepped-to bank in value; restarting the timer means the list
  // changes only after the steps pause.
  if (element == BROWSER_ELEMENT && event == 1) {
    mBrowsedBank = value;
    mBrowseTimer.Start();
    mUpdateCancel();
    return 1;
  }
  if (element == LIST_ELEMENT) {
    mUpdateCancel();
    return 1;
  }
  return 0;
}

void cProgramsPage::mShowNotConfigured() {
  mBrowser.ShowNote(BROWSER_NOT_CONFIGURED);
  mList.ShowNote(LIST_NOT_CONFIGURED);
}

void cProgramsPage::mOnProgramChange(const cAsyncMsg& message) {
  const auto& change = static_cast<const cAsyncProgramChangeMsg&>(message);
  // Changes on other machines are ignored.
  if (!mContext.panel->IsCurrentMachine(change.unit, change.partition)) return;
  const s32 bank = mContext.panel->CurrentBank();
  const s32 program = mContext.panel->CurrentPreset();
  // While CANCEL is offered the user is browsing elsewhere: only the program mark follows, and the
  // browsed bank stays.
  if (change.core && mCancelAvailable) {
    mList.SelectProgram(bank == static_cast<s32>(mBrowsedBank) ? program : -1);
    return;
  }
  if (mIsPresetBank(bank)) {
    mShowBank(static_cast<u32>(bank), program);
  } else {
    mList.SelectProgram(-1);
  }
  mUpdateCancel();
}

void cProgramsPage::mOnMachineChange() {
  // After the browser is refreshed, the current preset bank is shown. Failing that, the notes
  // appear if the machine has no banks; otherwise the browsed bank, or bank 0, is shown with no
  // program marked.
  Cancel();
  mBrowser.RefreshForMachine();
  const s32 bank = mContext.panel->CurrentBank();
  if (mIsPresetBank(bank)) {
    mShowBank(static_cast<u32>(bank), mContext.panel->CurrentPreset());
  } else if (mBrowser.Count() == 0) {
    mBrowser.ShowNote(BROWSER_NO_BANKS);
    mList.ShowNote(LIST_NO_PROGRAMS);
  } else {
    mShowBank(mBrowsedBank == NO_BROWSED_BANK ? 0 : mBrowsedBank, -1);
  }
  mUpdateCancel();
}

void cProgramsPage::OnSignal(const cAsyncMsg& message) {
  switch (message.Type()) {
    case ASYNC_CONFIGURATION_CHANGE:
      // The machine list was rebuilt without a current machine; the notes are for a unit
      // left without a partition group (and so without machines), not for a repartition.
      if (mContext.panel->Core().CurrentPartitionCount(
              static_cast<const cAsyncMachineMsg&>(message).unit) == 0) {
        mShowNotConfigured();
        // Clearing the browsed bank first means Cancel shows a bank only if the current bank is a
        // preset bank.
        mBrowsedBank = NO_BROWSED_BANK;
        Cancel();
      }
      break;
    case ASYNC_PROGRAM_CHANGE:
      mOnProgramChange(message);
      break;
    case ASYNC_MACHINE_CHANGE:
      mOnMachineChange();
      break;
    case ASYNC_BANK_CHANGE:
      // The list rereads the browsed bank's programs.
      if (mBrowsedBank != NO_BROWSED_BANK) mList.ShowBank(mBrowsedBank);
      break;
    case ASYNC_STORE_MODE_CHANGE:
      // Value 0 ends store mode, and the page returns to the current bank.
      if (static_cast<const cAsyncValueMsg&>(message).value == 0) Cancel();
      break;
    default:
      break;
  }
}

void cProgramsPage::OnOptionsEvent(u32, u32 event, u32 index, u32) {
  iPopupList& popup = mContext.panel->PopupList();
  // The EDIT label is reset on activation; choosing column 0 opens the copy menu at MENU_X.
  if (event == OPTIONS_ACTIVATED) {
    popup.Close();
    mContext.panel->OptionRows().SetOptionLabel(DRAW, EDIT_COLUMN, "EDIT v");
    SetStatusText("Program Options Enabled");
  } else if (event == OPTIONS_DEACTIVATED) {
    popup.Close();
    SetStatusText("Program Options Disabled");
  } else if (event == OPTIONS_CHOSEN && index == 0) {
    popup.Open(MENU_PROGRAM_OPTIONS, this, MENU_X);
  }
}

void cProgramsPage::OnMenuEvent(u32 menu, u32 event, u32, u32) {
  if (menu != MENU_PROGRAM_OPTIONS) return;
  iPopupList& popup = mContext.panel->PopupList();
  // The menu gets its single item only while a bank is browsed, shown 1-based: browsed bank 0
  // reads "1 - Copy Program Bank 1". The EDIT label flips while the menu is open.
  if (event == MENU_OPENED) {
    popup.Clear(0);
    popup.SetCursor(DRAW, 0);
    if (mBrowsedBank != NO_BROWSED_BANK) {
      char item[40];
      std::snprintf(item, sizeof item, "%d - Copy Program Bank %u", 1, mBrowsedBank + 1);
      popup.SetItem(DRAW, 0, item);
      popup.SetValue(0, 0);
      popup.SetCount(1);
      popup.SetCursor(DRAW, 0);
    }
    mContext.panel->OptionRows().SetOptionLabel(DRAW, EDIT_COLUMN, "EDIT ^");
  } else if (event == MENU_CLOSED) {
    mContext.panel->OptionRows().SetOptionLabel(DRAW, EDIT_COLUMN, "EDIT v");
  } else if (event == MENU_CHOSEN) {
    popup.Close();
    // Choosing the item stores the browsed bank as copiedBank in the current machine's record, if
    // there is one.
    if (PANEL_MACHINE_RECORD* record = mContext.panel->CurrentMachineRecord()) {
      record->copiedBank = mBrowsedBank;
    }
  }
}
