#include "DRAV/interface/SystemCommands.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/link/cLinkMonitor.h"
#include "remote/link/tests/FakeLinkHost.h"
#include "remote/pages/cRegistersPage.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cScreenRoot.h"
#include "remote/ui/tests/PanelFixture.h"

#include <cstdio>
#include <functional>

namespace {

// Register banks 2048 to 2147 and floppy banks 8192 to 8201; every slot of every bank is
// used unless a test frees one.
class RegistersPage : public PanelFixture {
 protected:
  RegistersPage() {
    for (u32 row = 0; row < REGISTER_BANK_ROWS; ++row) {
      BankDataStructure data{};
      std::snprintf(data.name, sizeof data.name, "Reg %u", row);
      for (PresetInfoStructure& program : data.presets) {
        program.valid = 1;
        std::snprintf(program.info.name, PRESET_NAME_SIZE, "R%u", row);
      }
      database.banks[RegisterBankOfRow(row)] = data;
    }
    Current(3, 4);  // a preset bank
    MakeCurrent(0);
    page.Create();
    page.Activate();
  }
  void Current(s32 bank, s32 preset) {
    database.units[0].partitions[0].bank = bank;
    database.units[0].partitions[0].preset = preset;
  }
  void Free(u32 row, u32 slot) { database.banks[RegisterBankOfRow(row)].presets[slot].valid = 0; }
  void Press(u8 key) {
    page.OnKey(KeyRecord(key, KEY_PRESSED), 0, 0);
    page.OnKey(KeyRecord(key, KEY_RELEASED), 0, 0);
  }

  cRegistersPage page{REMOTE_UI_CONTEXT{&screen, &panel, nullptr, &panel, nullptr}, 0};
};

TEST_F(RegistersPage, PrepareStoreFindsTheFirstFreeSlotAfterTheLastBankStored) {
  struct CASE {
    u32 lastStored;
    std::vector<std::pair<u32, u32>> free;  // (row, slot)
    std::vector<u32> unreadable;            // rows whose bank the core does not give out
    u32 row;
    u32 markerRow;
  };
  const CASE cases[] = {
      {2048 + 5, {{7, 0}, {7, 3}}, {}, 7, 2},      // slot 3 comes before slot 0
      {2048 + 5, {{2, 1}, {9, 0}}, {}, 9, 9},      // from the last bank on
      {2048 + 98, {{1, 5}}, {}, 1, 4},             // wrapping within the register banks
      {8192 + 2, {{104, 2}, {3, 1}}, {}, 104, 1},  // floppy banks after a floppy store
      {2048, {}, {}, 0, 0},                        // every register full: bank 1, slot 1
      {2048 + 5, {{6, 2}}, {5}, 6, 1},             // a bank that cannot be read is not empty
      {2048, {}, {0, 1}, 0, 0},                    // nothing readable is free either
  };
  const std::map<u32, BankDataStructure> full = database.banks;
  for (const CASE& item : cases) {
    database.banks = full;
    for (const auto& [row, slot] : item.free) Free(row, slot);
    for (const u32 row : item.unreadable) database.banks.erase(RegisterBankOfRow(row));
    panel.SetLastStoredBank(item.lastStored);
    page.PrepareStore();
    EXPECT_EQ(panel.BrowsedRegisterRow(), item.row) << item.lastStored;
    EXPECT_EQ(page.List().MarkerRow(), item.markerRow) << item.lastStored;
  }

  // A program from a register bank: its own register.
  Current(2048 + 12, 6);
  page.PrepareStore();
  EXPECT_EQ(panel.BrowsedRegisterRow(), 12u);
  EXPECT_EQ(page.List().MarkerRow(), BankListRowOfSlot(6));
  EXPECT_TRUE(page.StoreSelected());
  ASSERT_EQ(Commands(CMD_SAVE_PROGRAM).size(), 1u);
  EXPECT_EQ(Commands(CMD_SAVE_PROGRAM)[0].bank, 2060u);
  EXPECT_EQ(Commands(CMD_SAVE_PROGRAM)[0].program, 6u);
}

// With every register full the store marks bank 1's first register; CANCEL, or store mode
// ending elsewhere, still leaves the store and drops the marker.
TEST_F(RegistersPage, StoreWithEveryRegisterFullCanBeCancelled) {
  const struct {
    const char* how;
    std::function<void()> end;
  } cases[] = {
      {"CANCEL", [&] { Press(KEY_SOFT_CANCEL); }},
      {"store mode off",
       [&] {
         panel.SetStoreMode(false);
         page.OnSignal(cAsyncValueMsg(ASYNC_STORE_MODE_CHANGE, nullptr, 0));
       }},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.how);
    panel.SetStoreMode(true);
    page.PrepareStore();
    ASSERT_EQ(page.List().MarkerRow(), 0u);
    EXPECT_TRUE(page.CancelAvailable());
    item.end();
    EXPECT_FALSE(panel.StoreMode());
    EXPECT_EQ(page.List().MarkerRow(), BANK_LIST_NO_ROW);
  }
}

TEST_F(RegistersPage, BrowsingReloadsTheListLateAndCancelReturns) {
  Current(2048 + 2, 1);
  page.OnSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 0));
  EXPECT_EQ(page.List().Row(), 2);
  panel.SetStatusText("-");
  Press(KEY_SOFT_CANCEL);  // nothing to cancel
  EXPECT_EQ(LastStatusText(), "-");

  Press(KEY_LAST_MODE);  // the browser
  EXPECT_TRUE(panel.RegisterBrowserFocused());
  Press(KEY_NEXT);
  Press(KEY_NEXT);
  EXPECT_EQ(panel.BrowsedRegisterRow(), 4u);
  EXPECT_EQ(page.List().Row(), 2);  // not yet
  page.OnTimer(TimerRecord(TIMER_REGISTER_BROWSE));
  EXPECT_EQ(page.List().Row(), 4);
  Press(KEY_NEXT);
  Press(KEY_RIGHT);  // leaving the browser commits at once
  EXPECT_EQ(page.List().Row(), 5);
  EXPECT_FALSE(panel.RegisterBrowserFocused());
  Press(KEY_SOFT_CANCEL);
  EXPECT_EQ(LastStatusText(), "Canceled");
  EXPECT_EQ(page.List().Row(), 2);
}

TEST_F(RegistersPage, EditMenuItems) {
  page.List().ShowRow(0);
  page.Browser().Select(0);
  page.OnOptionsEvent(0, OPTIONS_CHOSEN, 0, 0);
  EXPECT_EQ(TextOf(OBJECT_POPUP_LIST, 1025), "3 - Delete Register");
  EXPECT_EQ(screen.model.LastCommand(OBJECT_POPUP_LIST, 1030), (std::vector<u8>{3, 0}));
  panel.PopupList().Close();

  panel.CurrentMachineRecord()->copiedBank = 3;
  page.List().PutMarker(BankListRowOfSlot(7));
  page.OnOptionsEvent(0, OPTIONS_CHOSEN, 0, 0);
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_POPUP_LIST, 1025, {2, 0}),
            std::vector<u8>({'3', ' ', '-', ' ', 'D', 'e', 'l', 'e', 't', 'e', ' ', 'R', 'e', 'g',
                             'i', 's', 't', 'e', 'r', ' ', '7', 0}));
  EXPECT_EQ(TextOf(OBJECT_POPUP_LIST, 1025), "4 - Paste Preset Bank 4");

  // Delete: YES, and the session question for a register used by the open session.
  answers[CMD_DELETE_PROGRAM] = ERRVAL_AUTOMATION_REFERENCED;
  panel.PrepareKey(KeyRecord(KEY_DIGIT_1 + 2, KEY_PRESSED));
  panel.MessageBox().OnKey(KeyRecord(KEY_SOFT_FIRST + 3, KEY_PRESSED));
  EXPECT_EQ(BoxText(),
            "Register is Being Used in Session. Do you wish to delete the register?\nPress YES "
            "to delete register, press NO to cancel");
  answers[CMD_DELETE_PROGRAM] = ERRVAL_OK;
  panel.MessageBox().OnKey(KeyRecord(KEY_SOFT_FIRST + 3, KEY_PRESSED));
  EXPECT_EQ(Commands(CMD_DELETE_PROGRAM).size(), 2u);
  EXPECT_FALSE(BoxShown());
}

// After YES, Clear Register Bank and Paste show the core's refusals ERRVAL_AUTOMATION_WRITING
// and ERRVAL_AUTOMATION_REFERENCED (registers used by the open session) as their own
// messages, and close the box on anything else; Load, Store and Format send their floppy
// command and keep the question up until the core's floppy notices replace it.
TEST_F(RegistersPage, EditAndFloppyActionsShowTheCoresAnswers) {
  struct CASE {
    u32 menu;  // screen options column: 0 EDIT, 1 FLOPPY
    u8 item;
    COMMAND command;
    ERRVAL answer;
    const char* box;  // the box's text afterwards; null: closed
  };
  constexpr const char* kQuestionKept = "";
  const CASE cases[] = {
      {0, 2, CMD_CLEAR_BANK, ERRVAL_AUTOMATION_WRITING, "Clear Bank Disabled When in WRITE\nPress OK to continue"},
      {0, 2, CMD_CLEAR_BANK, ERRVAL_AUTOMATION_REFERENCED,
       "Clear Bank Currently Disabled. Some Registers are Used in Session.\nPress OK to continue"},
      {0, 2, CMD_CLEAR_BANK, ERRVAL_OK, nullptr},
      {0, 2, CMD_CLEAR_BANK, ERRVAL_NOT_FOUND, nullptr},
      {0, 4, CMD_COPY_BANK, ERRVAL_AUTOMATION_WRITING, "Paste Bank Disabled When in WRITE\nPress OK to continue"},
      {0, 4, CMD_COPY_BANK, ERRVAL_AUTOMATION_REFERENCED,
       "Paste Bank Currently Disabled. Some Registers are Used in Session.\nPress OK to continue"},
      {0, 4, CMD_COPY_BANK, ERRVAL_OK, nullptr},
      {1, 1, CMD_LOAD_FLOPPY, ERRVAL_OK, kQuestionKept},
      {1, 2, CMD_FLUSH_FLOPPY, ERRVAL_OK, kQuestionKept},
      {1, 3, CMD_FORMAT_FLOPPY, ERRVAL_OK, kQuestionKept},
  };
  page.Browser().Select(1);
  page.List().ShowRow(1);
  panel.CurrentMachineRecord()->copiedBank = 2048 + 5;
  for (const CASE& item : cases) {
    SCOPED_TRACE(testing::Message() << item.command << " answered " << item.answer);
    commands.clear();
    answers[item.command] = item.answer;
    page.OnOptionsEvent(0, OPTIONS_CHOSEN, item.menu, 0);
    const u8 digit = static_cast<u8>(KEY_DIGIT_0 + item.item);
    panel.PrepareKey(KeyRecord(digit, KEY_PRESSED));
    panel.PrepareKey(KeyRecord(digit, KEY_RELEASED));
    const std::string question = BoxText();
    panel.MessageBox().OnKey(KeyRecord(KEY_SOFT_FIRST + 3, KEY_PRESSED));
    const std::vector<SEEN_COMMAND> sent = Commands(item.command);
    ASSERT_EQ(sent.size(), 1u);
    if (item.command == CMD_CLEAR_BANK) {
      EXPECT_EQ(sent[0].bank, 2049u);
    }
    if (item.box == nullptr) {
      EXPECT_FALSE(BoxShown());
      continue;
    }
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(BoxText(), *item.box != 0 ? std::string(item.box) : question);
    panel.MessageBox().Close(false);
  }
}

// Clear Floppy Banks clears the floppy banks in order after YES; the first refusal ends it
// with the bank clear's message, and only a clear of all ten closes the box silently.
TEST_F(RegistersPage, ClearFloppyBanksStopsAtTheFirstRefusal) {
  struct CASE {
    ERRVAL refusal;
    const char* message;
  };
  const CASE cases[] = {
      {ERRVAL_AUTOMATION_WRITING, "Clear Bank Disabled When in WRITE\nPress OK to continue"},
      {ERRVAL_AUTOMATION_REFERENCED,
       "Clear Bank Currently Disabled. Some Registers are Used in Session.\nPress OK to continue"},
      {0, nullptr},
  };
  for (const CASE& item : cases) {
    commands.clear();
    scriptedAnswers = {{CMD_CLEAR_BANK, 0}, {CMD_CLEAR_BANK, 0}, {CMD_CLEAR_BANK, 0},
                       {CMD_CLEAR_BANK, item.refusal}};
    page.OnOptionsEvent(0, OPTIONS_CHOSEN, 1, 0);
    panel.PrepareKey(KeyRecord(KEY_DIGIT_1 + 3, KEY_PRESSED));
    panel.MessageBox().OnKey(KeyRecord(KEY_SOFT_FIRST + 3, KEY_PRESSED));
    const std::vector<SEEN_COMMAND> clears = Commands(CMD_CLEAR_BANK);
    ASSERT_EQ(clears.size(), item.message != nullptr ? 4u : 10u) << item.refusal;
    for (u32 i = 0; i < clears.size(); ++i) EXPECT_EQ(clears[i].bank, 8192 + i);
    if (item.message == nullptr) {
      EXPECT_FALSE(BoxShown());
      continue;
    }
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(BoxText(), item.message);
    panel.MessageBox().OnKey(KeyRecord(KEY_SOFT_FIRST + 3, KEY_PRESSED));
    EXPECT_FALSE(BoxShown());
  }
}

}  // namespace

// Register mode's Store key, pressed twice on the screen root, marks a free register and then
// stores into it through the Registers page.
class RegisterModeStore : public PanelFixture {
 protected:
  RegisterModeStore() {
    BankDataStructure full{};
    for (PresetInfoStructure& program : full.presets) program.valid = 1;
    for (u32 row = 0; row < REGISTER_BANK_ROWS; ++row) database.banks[RegisterBankOfRow(row)] = full;
    database.banks[2048 + 1].presets[4].valid = 0;
    ShowProgramMode(root);
  }
  void Tap(u8 key) {
    root.DispatchRecord(KeyRecord(key, KEY_PRESSED));
    root.DispatchRecord(KeyRecord(key, KEY_RELEASED));
  }

  cFakeLinkHost host;
  cLinkMonitor monitor{PELLORAN_COM1, &screen, &host};
  cNoRegisterStore noStore;
  cScreenRoot root{&screen, panel, &monitor, noStore};
};

TEST_F(RegisterModeStore, TheSecondStorePressStoresIntoTheMarkedRegister) {
  Tap(KEY_STORE);
  EXPECT_TRUE(panel.StoreMode());
  EXPECT_EQ(panel.BrowsedRegisterRow(), 1u);
  Tap(KEY_STORE);
  ASSERT_EQ(Commands(CMD_SAVE_PROGRAM).size(), 1u);
  EXPECT_EQ(Commands(CMD_SAVE_PROGRAM)[0].bank, 2049u);
  EXPECT_EQ(Commands(CMD_SAVE_PROGRAM)[0].program, 4u);
  EXPECT_FALSE(panel.StoreMode());
  EXPECT_EQ(LastStatusText(), "Register Stored");
}
