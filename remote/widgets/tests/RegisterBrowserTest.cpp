/*
 * Checks the register bank browser's row-to-bank mapping and its digit entry. It also checks the
 * register list's store, marker and cursor rules. The PanelFixture database holds one named bank
 * per row, each with a valid preset 1 named "One".
 */
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/tests/PanelFixture.h"
#include "remote/widgets/cRegisterBankBrowser.h"
#include "remote/widgets/cRegisterList.h"

#include <cstdio>

namespace {

class RegisterBrowser : public PanelFixture {
 protected:
  RegisterBrowser() {
    for (u32 row = 0; row < REGISTER_BANK_ROWS; ++row) {
      BankDataStructure data{};
      std::snprintf(data.name, sizeof data.name, "Reg %u", row);
      data.presets[1].valid = 1;
      std::snprintf(data.presets[1].info.name, PRESET_NAME_SIZE, "One");
      database.banks[RegisterBankOfRow(row)] = data;
    }
    MakeCurrent(0);
    browser.Create();
    list.Create();
  }
  void Press(cRemoteElement& element, u8 key) {
    element.OnKey(KeyRecord(key, KEY_PRESSED), 0, 0, 0);
  }

  cRegisterBankBrowser browser{&screen, panel, nullptr, 0};
  cRegisterList list{&screen, panel, nullptr, 1};
};

TEST_F(RegisterBrowser, FloppyRowsAndTheKeptDigitFlag) {
  // Rows from 100 map to banks from 8192 up, so row 109 is bank 8201, while bank 22 maps to no
  // row.
  EXPECT_EQ(RegisterBankOfRow(99), 2147u);
  EXPECT_EQ(RegisterBankOfRow(100), 8192u);
  EXPECT_EQ(RegisterRowOfBank(8201), 109);
  EXPECT_EQ(RegisterRowOfBank(22), -1);
  Press(browser, KEY_DIGIT_1);
  // Digits 1 then 2 enter number 12, which selects row 11.
  Press(browser, KEY_DIGIT_1 + 1);
  EXPECT_EQ(browser.Selected(), 11);
  Press(browser, KEY_DIGIT_1 + 2);  // 10 x 12 + 2: past row 109, ignored
  EXPECT_EQ(browser.Selected(), 11);
  browser.ClearDigit();
  Press(browser, KEY_DIGIT_0 + 9);
  // After ClearDigit, a lone 9 selects row 8.
  EXPECT_EQ(browser.Selected(), 8);
  panel.SetStatusText("-");
  browser.Select(100);
  EXPECT_EQ(LastStatusText(), "-");  // a selection by the page is not reported
  browser.Next();
  // Next from row 100 reports row 101 by its 1-based number and its bank name.
  EXPECT_EQ(LastStatusText(), "102 - F: Reg 101");
}

TEST_F(RegisterBrowser, StoreNeedsAMarkerAndMovesTheCursorThere) {
  list.ShowRow(4);
  EXPECT_EQ(list.Row(), 4);
  EXPECT_EQ(list.Store(), ERRVAL_UNDEFINED);
  EXPECT_TRUE(Commands(CMD_SAVE_PROGRAM).empty());
  // Store writes to the marker's slot, then moves the cursor there and clears the marker.
  list.PutMarker(BankListRowOfSlot(7));
  EXPECT_EQ(list.Store(), 0);
  ASSERT_EQ(Commands(CMD_SAVE_PROGRAM).size(), 1u);
  EXPECT_EQ(Commands(CMD_SAVE_PROGRAM)[0].bank, 2052u);
  EXPECT_EQ(Commands(CMD_SAVE_PROGRAM)[0].program, 7u);
  EXPECT_EQ(list.CursorRow(), BankListRowOfSlot(7));
  EXPECT_EQ(list.MarkerRow(), BANK_LIST_NO_ROW);
  EXPECT_EQ(LastStatusText(), "Register Stored");
  EXPECT_EQ(panel.LastStoredBank(), 2052u);

  answers[CMD_SAVE_PROGRAM] = ERRVAL_OUT_OF_RANGE;  // a refused store keeps the marker
  list.PutMarker(BankListRowOfSlot(3));
  EXPECT_EQ(list.Store(), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(list.MarkerRow(), BankListRowOfSlot(3));
}

TEST_F(RegisterBrowser, MarkerStepsFromTheCursor) {
  list.ShowRow(0);
  list.PutCursor(BankListRowOfSlot(3), 1, true);
  list.Next();
  EXPECT_EQ(list.MarkerRow(), BankListRowOfSlot(4));
  list.ClearMarker();
  list.Previous();  // from none to row 9
  EXPECT_EQ(list.MarkerRow(), 9u);
  // The marker wraps from row 9 to row 0, whose slot 1 holds the preset named "One".
  list.Next();
  EXPECT_EQ(list.MarkerRow(), 0u);
  EXPECT_EQ(list.SelectedSlot(), 1u);
  EXPECT_EQ(LastStatusText(), "1 - One");
}

}  // namespace
