/*
 * Tests the remote's Programs page against a fixture that fills a fake bank database and records
 * every draw command the page sends to the screen. The fixture's constructor sets bank 3, program
 * 4 as current and creates and activates the page. It then signals a machine change, so each test
 * starts with that bank browsed. Tests drive the page by key presses, timers and signals, then
 * check page accessors or decode the recorded commands: list rows by command 1028, the cursor by
 * 1029, and the browser by its command sequence. Together they cover window arithmetic, digit
 * entry and wrapping, row attributes, loads, the deferred list refresh, cancel, the options menu
 * and the reload after a re-partition.
 */
#include "DRAV/interface/SystemCommands.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/pages/cProgramsPage.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/tests/PanelFixture.h"
#include "remote/widgets/BrowserWindow.h"
#include "remote/widgets/cPopupList.h"

#include <cstring>

namespace {

// Stereo machines have 20 preset banks. Bank b is named "Bank b" with programs "P<b>-<slot>";
// slot 5 is empty and a name starting with 'X' does not run on the machine.
class ProgramsPage : public PanelFixture {
 protected:
  ProgramsPage() {
    for (u32 bank = 0; bank < 20; ++bank) database.banks[bank] = MakeBank(bank);
    // Every queued command is answered by mAnswer first; only the run-status check is then
    // overwritten, so any program whose name starts with 'X' reports that it will not run.
    core.onQueue = [this](cCommand* command) {
      mAnswer(command);
      if (command->code == CMD_CHECK_PRESET_RUN_STATUS) {
        auto* check = static_cast<cCheckPresetRunStatusCommand*>(command);
        check->willRun = check->preset.info.name[0] != 'X';
      }
    };
    Current(3, 4);
    MakeCurrent(0);
    page.Create();
    page.Activate();
    page.OnSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 0));
  }

  // Slot 5 is skipped, so it keeps the zeroed preset with valid 0 and an empty name, which the
  // list draws as "Empty".
  static BankDataStructure MakeBank(u32 bank) {
    BankDataStructure data{};
    std::snprintf(data.name, sizeof data.name, "Bank %u", bank);
    std::snprintf(data.comment, sizeof data.comment, "Comment %u", bank);
    for (u32 slot = 0; slot < PROGRAMS_PER_BANK; ++slot) {
      if (slot == 5) continue;
      data.presets[slot].valid = 1;
      std::snprintf(data.presets[slot].info.name, sizeof data.presets[slot].info.name, "P%u-%u",
                    bank, slot);
    }
    return data;
  }
  void Current(s32 bank, s32 preset) {
    database.units[0].partitions[0].bank = bank;
    database.units[0].partitions[0].preset = preset;
  }
  void Press(u8 key) {
    page.OnKey(KeyRecord(key, KEY_PRESSED), 0, 0);
    page.OnKey(KeyRecord(key, KEY_RELEASED), 0, 0);
  }
  // The newest row command of the program list for a row: (attribute, text).
  std::pair<u8, std::string> ListRow(u32 row) const {
    // Stays {0, ""} when no matching record exists, so a row that was never drawn reads as empty
    // text with attribute 0.
    std::pair<u8, std::string> found{0, ""};
    for (const std::vector<u8>& record : screen.Records()) {
      // The command code sits little-endian in bytes 2–3 and the row in byte 8; the loop keeps the
      // last match, so a redraw wins over earlier draws.
      if (record[0] != 4 || record[1] != OBJECT_PROGRAM_LIST || record[2] != (1028 & 0xFF) ||
          record[3] != (1028 >> 8) || record[8] != row) {
        continue;
      }
      // The low bit of the attribute is masked off, and the last byte is dropped from the text,
      // leaving only the name.
      found = {static_cast<u8>(record[9] & 0xFE), std::string(record.begin() + 10, record.end() - 1)};
    }
    return found;
  }
  // The object argument is ignored; only the program list is searched.
  std::string Row(u8, u32 row) const { return ListRow(row).second; }
  u8 Attribute(u32 row) const { return ListRow(row).first; }
  u16 ListCursor() const { return (*screen.model.LastCommand(OBJECT_PROGRAM_LIST, 1029))[0]; }
  void FireBrowseTimer() { page.OnTimer(TimerRecord(TIMER_PROGRAM_BROWSE)); }

  // Members are built before the constructor body runs, so page already exists when the body calls
  // Create and Activate.
  cProgramsPage page{REMOTE_UI_CONTEXT{&screen, &panel, nullptr, &panel, nullptr}, 0};
};

TEST(BrowserWindow, WindowAndArrowsTable) {
  struct CASE {
    u32 index, count, top;
    u16 cursor, arrows;
  };
  // In every row cursor equals index minus top, e.g. {5, 10}: top 3, cursor 2. Arrows is 1 when
  // index > 0 plus 2 when index < count - 1: index 0 of 10 gives 2, index 9 gives 1, and index 0
  // of 1 gives 0.
  const CASE cases[] = {
      {0, 1, 0, 0, 0},     {3, 7, 0, 3, 3},     {6, 7, 2, 4, 1},    {4, 7, 0, 4, 3},
      {0, 10, 0, 0, 2},    {5, 10, 3, 2, 3},    {9, 10, 5, 4, 1},   {12, 23, 10, 2, 3},
      {22, 23, 18, 4, 1},  {18, 23, 16, 2, 3},  {109, 110, 105, 4, 1}, {50, 110, 48, 2, 3},
  };
  for (const CASE& item : cases) {
    const BROWSER_WINDOW window = BrowserWindowOf(item.index, item.count);
    EXPECT_EQ(window.top, item.top) << item.index << " of " << item.count;
    EXPECT_EQ(window.cursor, item.cursor) << item.index << " of " << item.count;
    EXPECT_EQ(BrowserArrowsOf(item.index, item.count), item.arrows) << item.index;
  }
}

TEST_F(ProgramsPage, BrowserDigitsAndStepping) {
  Press(KEY_LAST_MODE);  // focus to the browser
  cProgramBankBrowser& browser = page.Browser();
  // Digits form a 1-based bank number: 1 then 2 types 12, which selects bank index 11.
  Press(KEY_DIGIT_1);
  Press(KEY_DIGIT_1 + 1);
  EXPECT_EQ(browser.Selected(), 11);
  EXPECT_EQ(LastStatusText(), "12 - Bank 11");
  Press(KEY_DIGIT_1 + 2);  // a third digit starts again
  EXPECT_EQ(browser.Selected(), 2);

  browser.Select(19);
  screen.ClearRecords();
  Press(KEY_NEXT);  // wraps with a full refill
  EXPECT_EQ(browser.Selected(), 0);
  std::vector<u16> commands;
  for (const auto& record : screen.Records()) {
    if (record[0] == 4 && record[1] == OBJECT_PROGRAM_BANK_BROWSER) commands.push_back(record[2] | record[3] << 8);
  }
  // One header command, five row draws (1031) for the whole window, then the commands after them,
  // are expected in this order.
  EXPECT_EQ(commands, (std::vector<u16>{1033, 1031, 1031, 1031, 1031, 1031, 1034, 1029, 1028, 1027}));

  browser.Select(4);  // cursor on row 4: next scrolls by one row
  screen.ClearRecords();
  Press(KEY_NEXT);
  ASSERT_FALSE(screen.Records().empty());
  EXPECT_EQ(screen.Records()[0][2] | screen.Records()[0][3] << 8, 1031);
  EXPECT_EQ(screen.Records()[0][8], 1);  // draw 1
  Press(KEY_PREVIOUS);
  Press(KEY_PREVIOUS);  // cursor row 3 now: moves without scrolling
  EXPECT_EQ(browser.Selected(), 3);

  browser.Select(0);
  Press(KEY_PREVIOUS);  // wraps to the last
  EXPECT_EQ(browser.Selected(), 19);
}

TEST_F(ProgramsPage, SteppingFromNoSelectionAndWithoutBanks) {
  cProgramBankBrowser& browser = page.Browser();
  browser.Create();
  browser.LoadNames();
  // Right after LoadNames nothing is selected: Next starts at the first bank and Previous at the
  // last.
  browser.Next();
  EXPECT_EQ(browser.Selected(), 0);
  browser.Create();
  browser.LoadNames();
  browser.Previous();
  EXPECT_EQ(browser.Selected(), 19);

  // With no current machine no bank names load, so stepping keeps BROWSER_NONE and sends no draw
  // at all.
  MakeCurrent(-1);
  browser.Create();
  browser.LoadNames();
  screen.ClearRecords();
  browser.Next();
  browser.Previous();
  EXPECT_EQ(browser.Selected(), BROWSER_NONE);
  EXPECT_TRUE(screen.Records().empty());
}

TEST_F(ProgramsPage, ProgramListRows) {
  cProgramList& list = page.List();
  list.ShowBank(3);
  // Row r shows slot (r + 1) mod 10: row 0 is slot 1, row 9 is slot 0 and row 4 is the empty slot
  // 5.
  EXPECT_EQ(Row(OBJECT_PROGRAM_LIST, 0), "P3-1");
  EXPECT_EQ(Row(OBJECT_PROGRAM_LIST, 9), "P3-0");
  EXPECT_EQ(Row(OBJECT_PROGRAM_LIST, 4), "Empty");
  EXPECT_EQ(Attribute(4), BANK_LIST_UNUSABLE);
  EXPECT_EQ(ListCursor(), 3u);  // current bank 3, program 4

  // Slot 2 of bank 7 is drawn in row 1; the 'X' name makes the run check fail, so that row gets
  // BANK_LIST_UNUSABLE.
  std::snprintf(database.banks[7].presets[2].info.name, PRESET_NAME_SIZE, "Xtra");
  list.ShowBank(7);
  EXPECT_EQ(Attribute(1), BANK_LIST_UNUSABLE);
  EXPECT_EQ(Attribute(0), 0);
  // The current program is in bank 3, not 7, so the list sets no cursor row.
  EXPECT_EQ(ListCursor(), BANK_LIST_NO_ROW);

  database.banks.erase(8);  // a failed read after a good one: empty names
  list.ShowBank(8);
  EXPECT_EQ(Row(OBJECT_PROGRAM_LIST, 0), "Empty");
  EXPECT_EQ(Row(OBJECT_PROGRAM_LIST, 9), "Empty");
}

TEST_F(ProgramsPage, EnterLoadsTheSelectedProgram) {
  page.List().ShowBank(7);
  Press(KEY_ENTER);  // neither marker nor cursor
  EXPECT_TRUE(Commands(CMD_LOAD_PROGRAM).empty());
  Press(KEY_NEXT);  // marker on row 0: program 1
  Press(KEY_ENTER);
  ASSERT_EQ(Commands(CMD_LOAD_PROGRAM).size(), 1u);
  EXPECT_EQ(Commands(CMD_LOAD_PROGRAM)[0].bank, 7u);
  EXPECT_EQ(Commands(CMD_LOAD_PROGRAM)[0].program, 1u);

  panel.OnTimer(TimerRecord(TIMER_PROGRAM_LOAD));
  page.List().ShowBank(3);  // cursor on program 4, no marker
  Press(KEY_ENTER);
  ASSERT_EQ(Commands(CMD_LOAD_PROGRAM).size(), 2u);
  EXPECT_EQ(Commands(CMD_LOAD_PROGRAM)[1].program, 4u);
}

TEST_F(ProgramsPage, TheListFollowsTheBrowserOnlyAfterTheTimerAndCancelReturns) {
  MakeCurrent(0);
  page.OnSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 0));
  // The list stays on the current bank 3 until the browse timer fires, even though the browser
  // moved on.
  EXPECT_EQ(page.List().Bank(), 3u);
  Press(KEY_LAST_MODE);
  Press(KEY_NEXT);
  EXPECT_EQ(page.BrowsedBank(), 4u);
  EXPECT_EQ(page.List().Bank(), 3u);
  FireBrowseTimer();
  EXPECT_EQ(page.List().Bank(), 4u);

  Press(KEY_NEXT);
  // Cancel brings both the browser and the list back to the bank shown before browsing; with
  // nothing left to cancel the status text is left alone.
  Press(KEY_SOFT_CANCEL);
  EXPECT_EQ(LastStatusText(), "Canceled");
  EXPECT_EQ(page.BrowsedBank(), 3u);
  EXPECT_EQ(page.List().Bank(), 3u);
  panel.SetStatusText("-");
  Press(KEY_SOFT_CANCEL);  // nothing to cancel
  EXPECT_EQ(LastStatusText(), "-");
}

TEST_F(ProgramsPage, CopyProgramBankMenu) {
  cPanelModel& p = panel;
  auto open = [&] { page.OnOptionsEvent(0, OPTIONS_CHOSEN, 0, 0); };
  page.Create();
  screen.ClearRecords();
  // Before any machine change the page has browsed no bank, so the options popup opens with no
  // items.
  open();  // nothing browsed: an empty popup
  EXPECT_EQ(p.PopupList().MenuShown(), static_cast<s32>(MENU_PROGRAM_OPTIONS));
  EXPECT_EQ(static_cast<cPopupList&>(p.PopupList()).Count(), 0u);
  p.PopupList().Close();

  page.OnSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 0));  // browses bank 3
  open();
  // The item names the bank 1-based (index 3 shows as 4); choosing digit 1 closes the popup and
  // stores index 3 as the copied bank.
  EXPECT_EQ(TextOf(OBJECT_POPUP_LIST, 1025), "1 - Copy Program Bank 4");
  p.PrepareKey(KeyRecord(KEY_DIGIT_1, KEY_PRESSED));
  EXPECT_FALSE(p.PopupList().IsShown());
  EXPECT_EQ(p.CurrentMachineRecord()->copiedBank, 3u);
}

TEST_F(ProgramsPage, ACoreProgramChangeWithCancelAvailableOnlyMovesTheSelection) {
  page.OnSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 0));
  Press(KEY_LAST_MODE);
  Press(KEY_NEXT);  // browsed 4, cancel available
  FireBrowseTimer();
  Current(4, 7);
  // Because a cancel is still pending, the core's change to bank 4, program 7 only moves the list
  // cursor (row 6) and leaves the browsed bank as it is.
  page.OnSignal(cAsyncProgramChangeMsg(nullptr, 0, 0, PROGRAM_CHANGE_MODE{}, false, true, false));
  EXPECT_EQ(page.BrowsedBank(), 4u);
  EXPECT_EQ(ListCursor(), 6u);  // program 7
}

// Bank names read while no machine was current are empty; after a re-partition the machine
// made current again reloads them, even when it has the same index and type as before.
TEST_F(ProgramsPage, ARepartitionReloadsTheNamesReadWithoutACurrentMachine) {
  cProgramBankBrowser& browser = page.Browser();
  ASSERT_EQ(browser.Count(), 20u);
  MakeCurrent(-1);
  page.OnSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, static_cast<u32>(-1)));
  ASSERT_EQ(browser.Count(), 0u);

  // A second partition turns the configuration change into a re-partition; the panel and the page
  // both receive it before the machine becomes current again.
  database.units[0].partitions.resize(2);
  const cAsyncMachineMsg repartitioned(ASYNC_CONFIGURATION_CHANGE, nullptr, 0, 0, 0);
  panel.OnSignal(repartitioned);
  page.OnSignal(repartitioned);
  screen.ClearRecords();
  MakeCurrent(0);
  page.OnSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 0));
  EXPECT_EQ(browser.Count(), 20u);
  bool drawn = false;
  for (const std::vector<u8>& record : screen.Records()) {
    // The text is taken from byte 8 onward, so a bank name drawn in any browser command counts.
    const std::string text(record.begin() + 8, record.end());
    if (record[0] == 4 && record[1] == OBJECT_PROGRAM_BANK_BROWSER && text.find("Bank 0") != std::string::npos) {
      drawn = true;
    }
  }
  EXPECT_TRUE(drawn);
}

}  // namespace
