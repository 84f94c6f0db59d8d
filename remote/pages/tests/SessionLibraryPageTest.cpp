/*
 * Ten banks of three sessions each are scripted into the fixture, and the tests then drive a
 * created and activated session library page. They send it key presses, timer expiries, menu,
 * options and element events and async signals. Each test checks what the page left behind: the
 * screen model's recorded commands, the status text, message box text and the automation commands
 * it queued. The covered behaviour includes the bank browser's window and digit entry, list rows
 * and the current-session cursor, the question before opening over a dirty session, the choice of
 * store slot, cancel and the bank timer, the backup floppy count, the bank name and notes editor,
 * and the header.
 */
#include "remote/bridge/cAsyncMsg.h"
#include "remote/pages/cSessionLibraryPage.h"
#include "remote/pages/tests/AutomationFixture.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cAutomationController.h"

#include <cstdio>

namespace {

// Ten session banks "Session Bank n"; every bank holds sessions 1 to 3 ("S<bank>-<n>"),
// session 2 of each bank cannot be loaded.
class SessionLibraryPage : public AutomationFixture {
 protected:
  // Slot 0 of every bank stays zeroed, so it lists as an empty session; only slots 1 to 3 are
  // filled.
  SessionLibraryPage() {
    for (u32 bank = 0; bank < 10; ++bank) {
      SessionBankDataStructure data{};
      std::snprintf(data.name, sizeof data.name, "Session Bank %u", bank + 1);
      std::snprintf(data.comment, sizeof data.comment, "Notes %u", bank + 1);
      for (u32 session = 1; session <= 3; ++session) {
        data.sessions[session].valid = 1;
        data.sessions[session].loadable = session == 2 ? 0 : 1;
        // The name uses the zero-based bank index, so the fourth bank (index 3) holds "S3-1",
        // "S3-2" and "S3-3".
        std::snprintf(data.sessions[session].summary.name, SESSION_NAME_SIZE, "S%u-%u", bank, session);
      }
      sessionBanks[bank] = data;
    }
    page.Create();
    page.Activate();
  }
  // A press and its release are both sent, so the page sees a complete keystroke.
  void Press(u8 key) {
    page.OnKey(KeyRecord(key, KEY_PRESSED), 0, 0);
    page.OnKey(KeyRecord(key, KEY_RELEASED), 0, 0);
  }
  // Soft keys go to the panel's message box rather than the page, and only as a press, to answer
  // an open question.
  void Soft(u32 column) { panel.MessageBox().OnKey(KeyRecord(KEY_SOFT_FIRST + column, KEY_PRESSED)); }
  // The newest row command of the session list for a row: (attribute, text).
  std::pair<u8, std::string> ListRow(u32 row) const {
    // Records are scanned oldest first and each match overwrites the last, so the newest row
    // command wins; with no match the result is attribute 0 and empty text.
    std::pair<u8, std::string> found{0, ""};
    for (const std::vector<u8>& record : screen.Records()) {
      if (record[0] != 4 || record[1] != OBJECT_SESSION_LIST || record[2] != (1028 & 0xFF) ||
          record[3] != (1028 >> 8) || record[8] != row) {
        continue;
      }
      // The attribute's low bit is masked off, and the text runs from byte 10 up to, but not
      // including, the final terminating byte.
      found = {static_cast<u8>(record[9] & 0xFE), std::string(record.begin() + 10, record.end() - 1)};
    }
    return found;
  }

  cSessionLibraryPage page{Context(), 4};
};

TEST_F(SessionLibraryPage, BrowserWindowAndDigits) {
  cSessionBankBrowser& browser = page.Browser();
  struct CASE {
    u32 bank;
    u16 cursor;
  };
  // The cases run in this order on the same browser, and the expected cursor is not the bank
  // modulo five: index 5 expects 2 and index 6 expects 1.
  for (const CASE& item : {CASE{0, 0}, CASE{4, 4}, CASE{5, 2}, CASE{6, 1}, CASE{9, 4}}) {
    browser.ShowBank(item.bank);
    EXPECT_EQ(browser.Selected(), static_cast<s32>(item.bank));
    EXPECT_EQ(screen.model.LastCommand(OBJECT_SESSION_BANK_BROWSER, 1029),
              (std::vector<u8>{static_cast<u8>(item.cursor), 0}))
        << item.bank;
  }
  Press(KEY_LEFT);  // focus to the browser
  // Digits 1 then 0 form bank 10, which is index 9.
  Press(KEY_DIGIT_1);
  Press(KEY_DIGIT_0);
  EXPECT_EQ(browser.Selected(), 9);
  // Digit entry is cleared so the next digit starts a new bank number rather than extending the
  // last one.
  browser.ClearDigit();
  Press(KEY_DIGIT_1);
  Press(KEY_DIGIT_1 + 1);  // 1, 2: refused, bank 1 stays and its status is shown again
  EXPECT_EQ(browser.Selected(), 0);
  EXPECT_EQ(LastStatusText(), "01 - Session Bank 1");
  browser.ClearDigit();
  // Stepping back from the first bank wraps to the tenth, with the cursor on the window's last
  // row.
  Press(KEY_PREVIOUS);  // from bank 1 to bank 10, cursor last
  EXPECT_EQ(browser.Selected(), 9);
  EXPECT_EQ(screen.model.LastCommand(OBJECT_SESSION_BANK_BROWSER, 1029), (std::vector<u8>{4, 0}));
}

TEST_F(SessionLibraryPage, ListRowsAndTheCurrentSession) {
  database.currentSessionBank = 3;
  database.currentSession = 2;
  // Session n of a bank sits on row n-1 and session 0 on row 9, so current session 2 puts the
  // cursor on row 1.
  page.List().LoadBank(3);
  EXPECT_EQ(ListRow(9), std::make_pair(u8{0x80}, std::string("Empty")));  // session 0
  EXPECT_EQ(ListRow(0), std::make_pair(u8{0}, std::string("S3-1")));
  EXPECT_EQ(ListRow(1), std::make_pair(u8{0x80}, std::string("S3-2")));  // not loadable
  EXPECT_EQ(page.List().CursorRow(), 1u);

  database.currentSessionBank = -1;
  database.currentSession = -1;
  automation.clear();
  // With no scripted data for index 4, the bank read fails and the list fills with "Empty" rows.
  sessionBanks.erase(4);  // unreadable: ten "Empty" rows
  page.List().LoadBank(4);
  EXPECT_EQ(ListRow(0).second, "Empty");
  EXPECT_EQ(page.List().CursorRow(), BANK_LIST_NO_ROW);
  // Every bank read sent must be for bank 4; none may use the -1 of the missing current session.
  for (const AUTOMATION_COMMAND& read : Sent(CMD_GET_AUTOMATION_BANK_DATA)) {
    EXPECT_EQ(read.first, 4u);  // no read of bank -1 for a missing current session
  }
}

TEST_F(SessionLibraryPage, OpeningAsksFirstWhenTheOpenSessionIsDirty) {
  database.timecodeAutomation = true;
  database.sessionDirty = true;
  // A dirty session under timecode automation makes the digit raise a question first, while the
  // marker already moves to row 0.
  Press(KEY_DIGIT_1);
  EXPECT_TRUE(BoxShown());
  EXPECT_EQ(page.List().MarkerRow(), 0u);
  Soft(4);  // NO
  EXPECT_TRUE(Sent(CMD_OPEN_SESSION).empty());
  // Digit 3 marks row 2, and YES sends the open for session 3.
  Press(KEY_DIGIT_1 + 2);
  Soft(3);  // YES
  ASSERT_EQ(Sent(CMD_OPEN_SESSION).size(), 1u);
  EXPECT_EQ(Sent(CMD_OPEN_SESSION)[0].second, 3u);

  database.sessionDirty = false;
  // The scripted refusal of the open becomes the status "Session Not Loadable", and the marker is
  // not moved back.
  answers[CMD_OPEN_SESSION] = ERRVAL_NOT_FOUND;
  Press(KEY_DIGIT_1);
  EXPECT_EQ(LastStatusText(), "Session Not Loadable");
  EXPECT_EQ(page.List().MarkerRow(), 2u);  // left where it was
}

TEST_F(SessionLibraryPage, StoreSlotTable) {
  // No open session: the first free slot from the last bank saved into, 1 to 9 then 0.
  panel.Automation().SetLastBankSaved(8);
  // Bank index 8 has sessions 1 to 3 in use, so its first free slot is session 4 on row 3.
  page.PickStoreSlot();
  EXPECT_EQ(panel.Automation().SelectedSessionBank(), 8u);
  EXPECT_EQ(page.List().MarkerRow(), 3u);  // session 4
  EXPECT_TRUE(page.CancelAvailable());

  // Every slot used: bank 1, row 0.
  for (auto& [bank, data] : sessionBanks) {
    // Slot 0 is included, so no bank has any free slot left.
    for (auto& slot : data.sessions) slot.valid = 1;
  }
  page.PickStoreSlot();
  EXPECT_EQ(panel.Automation().SelectedSessionBank(), 0u);
  EXPECT_EQ(page.List().MarkerRow(), 0u);

  // An open session: its own bank and slot.
  database.currentSessionBank = 6;
  database.currentSession = 0;
  // An open session overrides the search: bank index 6, session 0, which is row 9.
  page.PickStoreSlot();
  EXPECT_EQ(panel.Automation().SelectedSessionBank(), 6u);
  EXPECT_EQ(page.List().MarkerRow(), 9u);

  panel.Automation().SetSessionStoreMode(true);
  // Enter in store mode saves to the marked bank and session, and that bank becomes the last one
  // saved.
  Press(KEY_ENTER);
  ASSERT_EQ(Sent(CMD_SAVE_SESSION).size(), 1u);
  EXPECT_EQ(Sent(CMD_SAVE_SESSION)[0].first, 6u);
  EXPECT_EQ(Sent(CMD_SAVE_SESSION)[0].second, 0u);
  EXPECT_EQ(LastStatusText(), "Session Stored");
  EXPECT_EQ(panel.Automation().LastBankSaved(), 6u);
}

TEST_F(SessionLibraryPage, CancelAndTheBankTimer) {
  // The status is set to a sentinel so that an unchanged "-" proves the first CANCEL wrote
  // nothing.
  panel.SetStatusText("-");
  Press(KEY_SOFT_CANCEL);  // nothing to cancel
  EXPECT_EQ(LastStatusText(), "-");

  database.currentSessionBank = 2;
  database.currentSession = 1;
  Press(KEY_LEFT);
  Press(KEY_DIGIT_1 + 5);  // bank 6 in the browser
  EXPECT_EQ(page.List().ShownBank(), 0u);  // the list follows only at timer 79
  // Only the bank timer's expiry makes the list follow the browser to bank index 5.
  page.OnTimer(TimerRecord(TIMER_SESSION_BANK));
  EXPECT_EQ(page.List().ShownBank(), 5u);
  // CANCEL returns the list to the current session's bank, index 2.
  Press(KEY_SOFT_CANCEL);
  EXPECT_EQ(LastStatusText(), "Canceled");
  EXPECT_EQ(page.List().ShownBank(), 2u);
}

TEST_F(SessionLibraryPage, BackupQuestionsCountTheFloppies) {
  page.List().PutMarker(0);  // session 1
  struct CASE {
    u32 disks;
    ERRVAL estimate;
    const char* box;
  };
  const CASE cases[] = {
      {1, 0, "Backup will require 1 formatted floppy...\nWould you like to continue with backup?"},
      {2, 0, "Backup will require 2 formatted floppies...\nWould you like to continue with backup?"},
      {0, 0, "Session is Empty\nPress OK to continue"},
      {3, ERRVAL_NOT_FOUND, "Session is Empty\nPress OK to continue"},
  };
  for (const CASE& item : cases) {
    backupDisks = item.disks;
    // The disk count and the estimate's answer are set before the menu choice, because the box
    // text is built from them.
    answers[CMD_ESTIMATE_AUTOMATION_BACKUP] = item.estimate;
    page.OnMenuEvent(MENU_SESSION_FLOPPY, MENU_CHOSEN, 1, 1);
    EXPECT_EQ(BoxText(), item.box) << item.disks;
    // The box is closed after each case so the next choice opens a new one.
    panel.MessageBox().Close(true);
  }
}

TEST_F(SessionLibraryPage, BankNameAndNotesOnlyFromTheBrowser) {
  // Options item 2 does nothing while the list has the focus; LEFT moves the focus to the browser
  // and sets LED 6.
  page.OnOptionsEvent(0, OPTIONS_CHOSEN, 2, 0);  // the list has the focus: nothing
  EXPECT_FALSE(panel.TextEditor().IsOpen());
  Press(KEY_LEFT);
  EXPECT_EQ(Led(6), (std::vector<u8>{1, 0}));
  page.OnOptionsEvent(0, OPTIONS_CHOSEN, 2, 0);
  ASSERT_TRUE(panel.TextEditor().IsOpen());
  EXPECT_EQ(TextOf(OBJECT_TEXT_EDITOR, 1026), "BANK NAME");
  EXPECT_EQ(std::string(panel.TextEditor().Text()), "Session Bank 1");
  // This element event sends one bank naming command and closes the editor.
  page.OnElementEvent(OBJECT_TEXT_EDITOR, 2, 2, 0);
  EXPECT_EQ(Commands(CMD_NAME_AUTOMATION_BANK).size(), 1u);
  EXPECT_FALSE(panel.TextEditor().IsOpen());
  page.OnOptionsEvent(0, OPTIONS_CHOSEN, 3, 0);
  EXPECT_EQ(TextOf(OBJECT_TEXT_EDITOR, 1026), "BANK NOTES");
  const std::string many(150, 'n');
  // A 150-character notes text is cut to 100 characters.
  panel.TextEditor().SetText(many.c_str(), 1);
  EXPECT_EQ(std::string(panel.TextEditor().Text()).size(), 100u);
  // Deactivating closes an open editor and turns LED 6 off again.
  page.Deactivate();
  EXPECT_FALSE(panel.TextEditor().IsOpen());
  EXPECT_EQ(Led(6), (std::vector<u8>{0, 0}));
}

TEST_F(SessionLibraryPage, HeaderTexts) {
  const std::string base = "  Automation Session Library\t\t\tCurrent Session:";
  auto header = [&] { return TextOf(OBJECT_SESSION_LIBRARY_TITLE, 1029); };
  EXPECT_EQ(header(), base);
  database.timecodeAutomation = true;
  page.OnSignal(cAsyncValueMsg(ASYNC_AUTOMATION_SESSION_NAME, nullptr, 0));
  EXPECT_EQ(header().substr(0, base.size()), base);
  database.currentSessionBank = 2;
  database.currentSession = 3;
  // Bank index 2 is shown one-based as B03, while session 3 is shown as S3 unchanged.
  page.OnSignal(cAsyncValueMsg(ASYNC_AUTOMATION_SESSION_NAME, nullptr, 0));
  EXPECT_EQ(header().substr(base.size(), 8), " B03 S3:");

  panel.Automation().SetSessionStoreMode(true);
  // Store mode replaces the header with the save prompt and sets the title's property 1031 and LED
  // 12.
  page.OnSignal(cAsyncValueMsg(ASYNC_AUTOMATION_STORE_MODE_CHANGE, nullptr, 1));
  EXPECT_EQ(header().substr(0, 31), "  Press Enter to Save Session\t\t");
  EXPECT_EQ(screen.model.LastCommand(OBJECT_SESSION_LIBRARY_TITLE, 1031),
            (std::vector<u8>{0xF4, 0x01, 0, 0}));
  EXPECT_EQ(Led(12), (std::vector<u8>{3, 0}));
}

}  // namespace
