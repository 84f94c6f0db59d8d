/*
 * Runs the session library page, which owns the title line, the bank browser, the session list, a
 * bank timer and the CANCEL label, and routes keys, timers, element events, option rows, popup
 * menus and text editor events between them and the automation model. The model's selected bank is
 * the shared state. The browser writes it on each step, and mSyncList, run on timer expiry, arrow
 * keys and menu opening, brings the list and notes to it. mUpdateCancel recomputes after each
 * change whether CANCEL would do anything, and Cancel returns everything to the open session's
 * bank and switches store mode off.
 */
#include "remote/pages/cSessionLibraryPage.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/pages/cYesNoCallback.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cAutomationController.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr u32 BROWSER_ELEMENT = 1;
constexpr u32 LIST_ELEMENT = 2;
constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;
constexpr u32 EDITOR_BANK_NAME = 2;
constexpr u32 EDITOR_BANK_NOTES = 3;
constexpr u16 EDIT_MENU_X = 4;
constexpr u16 FLOPPY_MENU_X = 84;
constexpr u32 BANK_NAME_MAX = SESSION_BANK_NAME_SIZE - 1;
constexpr u32 BANK_NOTES_MAX = SESSION_BANK_COMMENT_SIZE - 1;

enum EDIT_ITEM : u32 { EDIT_CLEAR_BANK = 0, EDIT_DELETE_SESSION = 1 };
enum FLOPPY_ITEM : u32 { FLOPPY_FORMAT = 0, FLOPPY_BACKUP = 1, FLOPPY_RESTORE = 2 };

}  // namespace

cSessionLibraryPage::cSessionLibraryPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cRemotePage(context, pageIndex),
      mHeader(context.sender, *context.panel),
      mBrowser(context.sender, *context.panel, this, BROWSER_ELEMENT),
      mList(context.sender, *context.panel, this, LIST_ELEMENT),
      mBankTimer(context.sender, TIMER_SESSION_BANK),
      mCancel(context.sender) {
  // Makes the browser and the list each other's only neighbours for focus moves.
  mBrowser.SetNeighbours(nullptr, &mList, nullptr, nullptr);
  mList.SetNeighbours(&mBrowser, nullptr, nullptr, nullptr);
}

void cSessionLibraryPage::Create() {
  // Create leaves the page inactive, on bank 0 and with the list as the initial focus; mSelectBank
  // then draws bank 0 in the browser and loads it into the list.
  mActive = false;
  mContext.panel->Automation().SetSelectedSessionBank(0);
  mHeader.Create();
  mBrowser.Create();
  mList.Create();
  mBankTimer.Create();
  mCancel.Reset();
  mCancelAvailable = false;
  SetInitialFocus(&mList);
  mSelectBank(0);
}

void cSessionLibraryPage::Activate() {
  mActive = true;
  SelectTab();
  // Before any element is shown, moves the browser and list to the open session's bank and puts
  // the cursor on it, with the draw flag off.
  mShowCurrentSession(DRAW_LATER);
  mHeader.Show(true);
  mBrowser.Show(true);
  mList.Show(true);
  mCancel.Show(true);
  // The page receives option row events only while active; Deactivate unregisters it again.
  mContext.panel->OptionRows().SetOptionsListener(this);
}

void cSessionLibraryPage::Deactivate() {
  mActive = false;
  mContext.panel->TextEditor().Close();
  mHeader.Show(false);
  mBrowser.Show(false);
  mList.Show(false);
  // When CANCEL is available, Cancel reselects the open session's bank and switches store mode
  // off, so the page is not left in store mode.
  Cancel();
  mCancel.Show(false);
  mContext.panel->PopupList().Close();
  mContext.panel->OptionRows().SetOptionsListener(nullptr);
}

void cSessionLibraryPage::mSelectBank(u32 bank) {
  // The model's selected bank is written first. ShowBank does nothing for the bank it already
  // shows, but the notes and the list are always reloaded.
  mContext.panel->Automation().SetSelectedSessionBank(bank);
  mBrowser.ShowBank(bank);
  mBrowser.ShowNotes(bank);
  mList.LoadBank(bank);
}

void cSessionLibraryPage::mSyncList() {
  // Stops the timer so an expiry still pending does not run this again. The list reloads only when
  // it shows another bank, and the browser's pending digit is dropped so the next digit starts a
  // new bank number.
  mBankTimer.Stop();
  const u32 bank = mContext.panel->Automation().SelectedSessionBank();
  if (mList.ShownBank() != bank) mList.LoadBank(bank);
  mBrowser.ShowNotes(bank);
  mBrowser.ClearDigit();
}

void cSessionLibraryPage::mShowCurrentSession(u32 draw) {
  u32 bank = 0, session = NO_SESSION;
  // With an open session in range, its bank becomes the selected one and the cursor goes on its
  // row; otherwise the list reloads the selected bank with no cursor.
  if (CurrentSessionSlot(*mContext.panel, &bank, &session)) {
    mSelectBank(bank);
    mList.ShowCurrent(session, draw);
  } else {
    mList.LoadBank(mContext.panel->Automation().SelectedSessionBank());
    mList.ShowCurrent(NO_SESSION, draw);
  }
  mHeader.Redraw(draw);
}

void cSessionLibraryPage::mUpdateCancel() {
  cAutomationController& automation = mContext.panel->Automation();
  // CANCEL is available while the list has the focus and a marker. Failing that, with an open
  // session it is available while the selected bank differs from that session's bank, and with
  // none open it is available while store mode is on. Example: session open in bank 3, browser
  // stepped to bank 5, focus on the browser gives available.
  bool available = mList.MarkerRow() != BANK_LIST_NO_ROW && mFocused == &mList;
  if (!available) {
    u32 bank = 0, session = NO_SESSION;
    available = CurrentSessionSlot(*mContext.panel, &bank, &session)
                    ? automation.SelectedSessionBank() != bank
                    : automation.SessionStoreMode();
  }
  mCancelAvailable = available;
  mCancel.SetAvailable(true, available);
}

int cSessionLibraryPage::Cancel() {
  if (!mCancelAvailable) return -1;
  u32 bank = 0, session = NO_SESSION;
  // With no open session the selected bank is kept, so only store mode and the marker are reset.
  if (!CurrentSessionSlot(*mContext.panel, &bank, &session)) {
    bank = mContext.panel->Automation().SelectedSessionBank();
  }
  mContext.panel->Automation().SetSelectedSessionBank(bank);
  mSelectBank(bank);
  mContext.panel->Automation().SetSessionStoreMode(false);
  mUpdateCancel();
  mContext.panel->PopupList().Close();
  return 0;
}

// The open session's slot, else the first free slot from the last bank saved into (sessions
// 1 to 9, then 0), else session 1 of the first bank.
void cSessionLibraryPage::PickStoreSlot() {
  cAutomationController& automation = mContext.panel->Automation();
  u32 bank = 0, session = NO_SESSION;
  if (CurrentSessionSlot(*mContext.panel, &bank, &session)) {
    mSelectBank(bank);
    // Session s sits on row (s + 9) mod 10: session 0 on row 9, session 1 on row 0. With no
    // session number, only the bank is selected.
    if (session != NO_SESSION) mList.PutMarker((session + SESSION_BANKS - 1) % SESSION_BANKS);
    mUpdateCancel();
    return;
  }
  auto data = std::make_unique<SessionBankDataStructure>();
  // The search starts at the last bank saved into and wraps around: with 8 it tries banks 8, 9, 0
  // and on to 7.
  const u32 first = automation.LastBankSaved() % SESSION_BANKS;
  for (u32 step = 0; step < SESSION_BANKS; ++step) {
    const u32 candidate = (first + step) % SESSION_BANKS;
    *data = SessionBankDataStructure{};
    if (mContext.panel->Core().GetAutomationBankData(candidate, data.get()) != 0) continue;
    for (u32 row = 0; row < SESSION_BANKS; ++row) {
      // Rows are tried in order, so slots 1 to 9 come before slot 0, and the first slot without
      // the valid flag gets the marker.
      const u32 slot = (row + 1) % SESSION_BANKS;
      if (data->sessions[slot].valid != 0) continue;
      mSelectBank(candidate);
      mList.PutMarker(row);
      mUpdateCancel();
      return;
    }
  }
  // With every readable bank full, the marker goes on row 0 (session 1) of bank 0.
  mSelectBank(0);
  mList.PutMarker(0);
}

u32 cSessionLibraryPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  iTextEditor& editor = mContext.panel->TextEditor();
  // An open text editor takes every key, and none reaches the elements.
  if (editor.IsOpen()) return editor.OnKey(record);
  const u8 key = record.data[1];
  const bool pressed = record.data[2] == KEY_PRESSED;
  u32 moved = 0;
  if (pressed && key == KEY_ENTER) {
    // The marker's session, else the cursor's; with neither, Enter does nothing here but still
    // goes to the focused element below.
    const u32 session = mList.SelectedSession();
    if (session != NO_SESSION) {
      // In store mode Enter saves the working session into the slot; otherwise it opens the slot.
      if (mContext.panel->Automation().SessionStoreMode()) {
        mList.StoreSlot(session);
      } else {
        mList.OpenSlot(session);
      }
    }
  } else if (pressed && (key == KEY_LEFT || key == KEY_RIGHT)) {
    // The list is brought to the browser's bank before the focus moves, so a move within the
    // timer's delay does not leave it on the old bank. The labels are redrawn because NAME and
    // NOTES show only while the browser has the focus.
    mSyncList();
    moved = key == KEY_LEFT ? ArrowLeft() : ArrowRight();
    mRelabel(DRAW);
  } else if (pressed && key == KEY_SOFT_CANCEL) {
    // The status text appears only when Cancel returned 0, that is when CANCEL was available.
    if (Cancel() == 0) SetStatusText("Canceled");
  }
  // Every key, including those handled above, is passed on to the focused element together with
  // the arrow's result.
  return mFocused == nullptr ? 0 : mFocused->OnKey(record, handled, switched, moved);
}

u32 cSessionLibraryPage::OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32, u32) {
  iTextEditor& editor = mContext.panel->TextEditor();
  return editor.IsOpen() ? editor.OnKeyboardKey(record) : 0;
}

void cSessionLibraryPage::OnTimer(const LINK_RECEIVED_RECORD& record) {
  // Only expiry of the bank timer, which each browser selection starts, loads the browsed bank
  // into the list here.
  if (mBankTimer.IsExpiry(record)) mSyncList();
}

u32 cSessionLibraryPage::OnElementEvent(u32 element, u32 event, u32 value, u32) {
  iTextEditor& editor = mContext.panel->TextEditor();
  // Event 1 from the browser carries the newly selected bank in value. It goes into the model at
  // once, but the list follows only when the timer expires or mSyncList runs for another reason.
  if (element == BROWSER_ELEMENT && event == 1) {
    mContext.panel->Automation().SetSelectedSessionBank(value);
    mBankTimer.Start();
    mUpdateCancel();
    return 1;
  }
  if (element == LIST_ELEMENT) {
    // Any list event may have moved the marker, so CANCEL availability is recomputed.
    mUpdateCancel();
    return 1;
  }
  if (element != OBJECT_TEXT_EDITOR) return 0;
  // Event 2 from the text editor carries the editor id in value. The text is saved as the bank's
  // name or notes only while the browser still has the focus and a bank selected, and the editor
  // closes in every case. Event 4 only closes it.
  if (event == 2) {
    const s32 bank = mBrowser.Selected();
    if (mBrowserFocused() && bank >= 0) {
      if (value == EDITOR_BANK_NAME) mContext.panel->Core().NameAutomationBank(bank, editor.Text());
      if (value == EDITOR_BANK_NOTES) {
        mContext.panel->Core().CommentAutomationBank(bank, editor.Text());
      }
    }
    editor.Close();
  } else if (event == 4) {
    editor.Close();
  }
  return 1;
}

void cSessionLibraryPage::OnTextEntryEvent(u32 id, u32 event, u32, u32) {
  if (event != TEXT_EDITOR_OPENED) return;
  iTextEditor& editor = mContext.panel->TextEditor();
  const s32 bank = mBrowser.Selected();
  // The editor is closed at once unless the browser has the focus with a bank selected and the id
  // is NAME or NOTES, so it never opens without a target bank.
  if (!mBrowserFocused() || bank < 0 || (id != EDITOR_BANK_NAME && id != EDITOR_BANK_NOTES)) {
    editor.Close();
    return;
  }
  editor.ClearAll();
  std::string text;
  cAutomationController& automation = mContext.panel->Automation();
  if (id == EDITOR_BANK_NAME) {
    editor.SetTitle("BANK NAME");
    // The maximum length is one below the field size, leaving room for the terminating zero.
    editor.SetMaxLength(BANK_NAME_MAX);
    automation.SessionBankName(bank, &text);
  } else {
    editor.SetTitle("BANK NOTES");
    editor.SetMaxLength(BANK_NOTES_MAX);
    automation.SessionBankComment(bank, &text);
  }
  editor.SetText(text.c_str(), DRAW);
}

void cSessionLibraryPage::OnSignal(const cAsyncMsg& message) {
  cAutomationController& automation = mContext.panel->Automation();
  switch (message.Type()) {
    case ASYNC_AUTOMATION_RUNNING:
      // A change in running automation redisplays the open session, with the draw flag set only
      // while the page is active.
      mShowCurrentSession(mActive ? DRAW : DRAW_LATER);
      break;
    case ASYNC_AUTOMATION_BANK_CHANGE: {
      // After a bank change the browser rereads every name and forces its rows to redraw. Notes
      // and list then reload for the selected bank, and store mode is switched off.
      const u32 bank = automation.SelectedSessionBank();
      mBrowser.RereadNames();
      mBrowser.DrawRows(true);
      mBrowser.ShowNotes(bank);
      mList.LoadBank(bank);
      automation.SetSessionStoreMode(false);
      break;
    }
    case ASYNC_AUTOMATION_STORE_MODE_CHANGE:
      if (mActive) mHeader.Redraw(DRAW);
      // A value of 0 runs Cancel and redisplays the open session. Any other value moves the focus
      // to the list, running mSyncList when MoveFocus returns nonzero, and PickStoreSlot then
      // marks the slot to store into.
      if (static_cast<const cAsyncValueMsg&>(message).value == 0) {
        Cancel();
        mShowCurrentSession(mActive ? DRAW : DRAW_LATER);
      } else {
        if (MoveFocus(&mList, FOCUS_RIGHT) != 0) mSyncList();
        PickStoreSlot();
      }
      break;
    case ASYNC_AUTOMATION_SESSION_NAME:
      if (mActive) mHeader.Redraw(DRAW);
      break;
    case ASYNC_AUTOMATION_BACKUP:
    case ASYNC_AUTOMATION_RESTORE:
      // Only a value of 0 runs Cancel; other values leave the page as it is.
      if (static_cast<const cAsyncValueMsg&>(message).value == 0) Cancel();
      break;
    default:
      break;
  }
}

void cSessionLibraryPage::mRelabel(u32 draw) {
  iOptionRowSwitcher& rows = mContext.panel->OptionRows();
  // A trailing v marks a closed menu, and the fill functions switch it to ^ while the popup is
  // open.
  rows.SetOptionLabel(draw, 0, "EDIT v");
  rows.SetOptionLabel(draw, 1, "FLOPPY v");
  rows.SetOptionLabel(draw, 2, mBrowserFocused() ? "NAME" : "");
  rows.SetOptionLabel(draw, 3, mBrowserFocused() ? "NOTES" : "");
}

void cSessionLibraryPage::OnOptionsEvent(u32, u32 event, u32 index, u32) {
  iPopupList& popup = mContext.panel->PopupList();
  // Activation and deactivation both close the popup; deactivation also closes the text editor.
  if (event == OPTIONS_ACTIVATED) {
    popup.Close();
    mRelabel(DRAW_LATER);
    SetStatusText("Session Options Enabled");
  } else if (event == OPTIONS_DEACTIVATED) {
    popup.Close();
    mContext.panel->TextEditor().Close();
    SetStatusText("Session Options Disabled");
  } else if (event == OPTIONS_CHOSEN) {
    // Index 0 and 1 open the EDIT and FLOPPY popups at x 4 and 84, and 2 and 3 open the editor for
    // NAME or NOTES only while the browser has the focus.
    if (index == 0) popup.Open(MENU_SESSION_EDIT, this, EDIT_MENU_X);
    if (index == 1) popup.Open(MENU_SESSION_FLOPPY, this, FLOPPY_MENU_X);
    if ((index == 2 || index == 3) && mBrowserFocused()) {
      mContext.panel->TextEditor().Open(index == 2 ? EDITOR_BANK_NAME : EDITOR_BANK_NOTES, this,
                                        this);
    }
  }
}

void cSessionLibraryPage::mFillEditMenu() {
  iPopupList& popup = mContext.panel->PopupList();
  char item[48];
  // The bank is zero-based and shown plus one, so bank 0 reads "Clear Session Bank 1". Session
  // numbers are shown as they are, 0 to 9.
  std::snprintf(item, sizeof item, "%d - Clear Session Bank %u", 1,
                mContext.panel->Automation().SelectedSessionBank() + 1);
  popup.SetItem(DRAW_LATER, 0, item);
  const u32 session = mList.SelectedSession();
  if (session == NO_SESSION) {
    std::snprintf(item, sizeof item, "%d - Delete Session", 2);
  } else {
    std::snprintf(item, sizeof item, "%d - Delete Session %u", 2, session);
  }
  popup.SetItem(DRAW_LATER, 1, item);
  // Each row's value is its row index, the same numbering as EDIT_ITEM.
  for (u32 row = 0; row < 2; ++row) popup.SetValue(row, row);
  popup.SetCount(2);
  mContext.panel->OptionRows().SetOptionLabel(DRAW, 0, "EDIT ^");
}

void cSessionLibraryPage::mFillFloppyMenu() {
  iPopupList& popup = mContext.panel->PopupList();
  const u32 session = mList.SelectedSession();
  const char* const texts[] = {"Format Floppy", "Backup Session", "Restore to Session"};
  for (u32 row = 0; row < 3; ++row) {
    char item[48];
    // Format never names a session; backup and restore name the selected session when there is
    // one.
    if (row == 0 || session == NO_SESSION) {
      std::snprintf(item, sizeof item, "%u - %s", row + 1, texts[row]);
    } else {
      std::snprintf(item, sizeof item, "%u - %s %u", row + 1, texts[row], session);
    }
    popup.SetItem(DRAW_LATER, row, item);
    // Values again follow the rows, in FLOPPY_ITEM order.
    popup.SetValue(row, row);
  }
  popup.SetCount(3);
  mContext.panel->OptionRows().SetOptionLabel(DRAW, 1, "FLOPPY ^");
}

void cSessionLibraryPage::OnMenuEvent(u32 menu, u32 event, u32 index, u32) {
  if (menu != MENU_SESSION_EDIT && menu != MENU_SESSION_FLOPPY) return;
  iPopupList& popup = mContext.panel->PopupList();
  if (event == MENU_OPENED) {
    // The list and notes are synced to the browsed bank first, so the menu text names the bank and
    // session the chosen action will use.
    mSyncList();
    popup.Clear(DRAW_LATER);
    if (menu == MENU_SESSION_EDIT) {
      mFillEditMenu();
    } else {
      mFillFloppyMenu();
    }
    popup.SetCursor(DRAW, 0);
  } else if (event == MENU_CLOSED) {
    if (menu == MENU_SESSION_EDIT) mContext.panel->OptionRows().SetOptionLabel(DRAW, 0, "EDIT v");
    if (menu == MENU_SESSION_FLOPPY) {
      mContext.panel->OptionRows().SetOptionLabel(DRAW, 1, "FLOPPY v");
    }
  } else if (event == MENU_CHOSEN) {
    popup.Close();
    if (menu == MENU_SESSION_EDIT) {
      mEditChosen(index);
    } else {
      mFloppyChosen(index);
    }
  }
}

void cSessionLibraryPage::mAsk(const char* question, std::function<void()> yes) {
  cMessageBox& box = mContext.panel->MessageBox();
  // The yes action is moved into a cYesNoCallback whose ownership passes to the message box.
  box.Ask(question, YES_NO_LABELS, std::make_unique<cYesNoCallback>(box, std::move(yes)), false);
}

void cSessionLibraryPage::mNoSessionNotice() {
  cMessageBox& box = mContext.panel->MessageBox();
  // Only the fourth label position carries text, OK.
  box.Ask("No Session Selected. Use Up/Down Arrow Keys to Select Session...\nPress OK to continue",
          {nullptr, nullptr, nullptr, "OK"}, std::make_unique<cCloseOnOkCallback>(box), false);
}

void cSessionLibraryPage::mEditChosen(u32 item) {
  cDRAVuserInterface& core = mContext.panel->Core();
  cMessageBox& box = mContext.panel->MessageBox();
  // Bank and session are read now and captured by value, so stepping while the question is open
  // does not change what is cleared or deleted. The core and box are captured by reference.
  const u32 bank = mContext.panel->Automation().SelectedSessionBank();
  const u32 session = mList.SelectedSession();
  if (item == EDIT_CLEAR_BANK) {
    mAsk("WARNING: Operation Will Clear the Selected Session Bank!\nWould you like to continue?",
         [&core, &box, bank] {
           core.ClearAutomationBank(bank);
           // The box closes only after the core call has returned.
           box.Close(false);
         });
  } else if (item == EDIT_DELETE_SESSION) {
    if (session == NO_SESSION) {
      mNoSessionNotice();
      return;
    }
    mAsk("WARNING: Operation Will Clear the Selected Session!\nWould you like to continue?",
         [&core, &box, bank, session] {
           core.DeleteSession(bank, session);
           box.Close(false);
         });
  }
}

// A refused estimate leaves the disk count at 0: the session counts as empty. A floppy
// request the core refused is told in place of the box it leaves.
void cSessionLibraryPage::mFloppyChosen(u32 item) {
  cDRAVuserInterface& core = mContext.panel->Core();
  cPanelModel& panel = *mContext.panel;
  cMessageBox& box = panel.MessageBox();
  const u32 bank = panel.Automation().SelectedSessionBank();
  const u32 session = mList.SelectedSession();
  if (item == FLOPPY_FORMAT) {
    mAsk("WARNING: Operation Will Erase all Data on Floppy!\nWould you like to continue?",
         [&core, &panel] { panel.TellFloppyRefusal(core.FormatFloppy()); });
    return;
  }
  if (session == NO_SESSION) {
    mNoSessionNotice();
    return;
  }
  // Backup and restore both need a selected session, checked above.
  if (item == FLOPPY_BACKUP) {
    u32 bytes = 0, disks = 0;
    core.EstimateAutomationBackupSize(bank, session, &bytes, &disks);
    if (disks == 0) {
      box.Ask("Session is Empty\nPress OK to continue", {nullptr, nullptr, nullptr, "OK"},
              std::make_unique<cCloseOnOkCallback>(box), false);
      return;
    }
    char question[128];
    std::snprintf(question, sizeof question,
                  "Backup will require %u formatted flopp%s...\nWould you like to continue with "
                  "backup?",
                  disks, disks < 2 ? "y" : "ies");
    mAsk(question, [&core, &panel, &box, bank, session] {
      // A true result from TellFloppyRefusal leaves the box open for its refusal message; false
      // closes it.
      if (!panel.TellFloppyRefusal(core.BackupSessionToFloppy(bank, session))) box.Close(false);
    });
  } else if (item == FLOPPY_RESTORE) {
    mAsk("WARNING: Restore Will Overwrite Selected Session!\nWould you like to continue?",
         [&core, &panel, &box, bank, session] {
           // Restore follows the same rule as backup for closing the box.
           if (!panel.TellFloppyRefusal(core.RestoreSessionFromFloppy(bank, session))) box.Close(false);
         });
  }
}
