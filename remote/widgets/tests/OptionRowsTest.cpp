/*
 * Drives cOptionRowSwitcher through a PanelFixture with a fake popup and a recording options
 * listener. It checks which soft-key row is shown and active, what the options label reads, when
 * TIMER_OPTION_ROWS runs and which commands the transport row sends. The fake popup is moved into
 * the panel while the fixture keeps a raw pointer to it, so tests can inspect opened menus and
 * items and play the user's choice. Labels are read back from the last command 1025 the screen
 * model holds for an object and part 1.
 */
#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cAutomationController.h"
#include "remote/ui/tests/PanelFixture.h"
#include "remote/widgets/cCancelLabel.h"
#include "remote/widgets/cOptionRowSwitcher.h"

#include <string>

namespace {

using Bytes = std::vector<u8>;

// A popup that keeps its items and tells its listener as the real one does.
class cFakePopup : public iPopupList {
 public:
  // One Open that showed a menu: its number and its x position.
  struct OPENED {
    u32 menu;
    u16 x;
  };
  std::vector<OPENED> opened;
  std::vector<std::string> items;
  std::vector<u32> values;
  u32 count = 0;
  u32 cursor = 255;

  bool IsShown() const override { return mMenu != NO_MENU; }
  s32 MenuShown() const override { return mMenu; }
  void Open(u32 menu, iSoftKeyMenuListener* listener, u16 x) override {
    // Opening the menu already shown only closes it, as a toggle. Opening any other menu first
    // closes the shown one, whose listener gets MENU_CLOSED before the new listener gets
    // MENU_OPENED.
    const bool same = mMenu == static_cast<s32>(menu);
    Close();
    if (same) return;
    opened.push_back({menu, x});
    mMenu = static_cast<s32>(menu);
    mListener = listener;
    listener->OnMenuEvent(menu, MENU_OPENED, 0, 0);
  }
  void Close() override {
    if (mMenu == NO_MENU) return;
    const u32 menu = static_cast<u32>(mMenu);
    // The state is cleared before the listener is told, so a listener that reopens or closes from
    // inside its call sees a closed popup.
    mMenu = NO_MENU;
    iSoftKeyMenuListener* listener = mListener;
    mListener = nullptr;
    listener->OnMenuEvent(menu, MENU_CLOSED, 0, 0);
  }
  void Clear(u32) override {
    items.clear();
    values.clear();
    count = 0;
  }
  void SetItem(u32, u32 row, const char* text) override {
    if (items.size() <= row) items.resize(row + 1);
    items[row] = text;
  }
  void SetValue(u32 row, u32 value) override {
    if (values.size() <= row) values.resize(row + 1);
    values[row] = value;
  }
  void SetCount(u32 n) override { count = n; }
  void SetCursor(u32, u32 row) override { cursor = row; }
  // The user chooses an item of the shown menu.
  void Choose(u32 row) {
    // The value is the one SetValue gave the row, or 0 if none was set.
    mListener->OnMenuEvent(static_cast<u32>(mMenu), MENU_CHOSEN, row,
                           row < values.size() ? values[row] : 0);
  }

 private:
  s32 mMenu = NO_MENU;
  iSoftKeyMenuListener* mListener = nullptr;
};

class cRecordingOptions : public iOptionsListener {
 public:
  std::vector<std::pair<u32, u32>> events;  // (event, index)
  void OnOptionsEvent(u32, u32 event, u32 index, u32) override { events.emplace_back(event, index); }
};

class OptionRows : public PanelFixture {
 protected:
  OptionRows() {
    auto owned = std::make_unique<cFakePopup>();
    popup = owned.get();
    // The panel takes ownership, and popup keeps a raw pointer for the tests.
    panel.SetPopupList(std::move(owned));
    switcher.Create();
    MakeCurrent(0);
  }
  std::string OptionsLabel() const { return Label(0, {6, 1}); }
  std::string Label(u8 id, const Bytes& part1) const {
    auto text = screen.model.LastCommandFor(id, 1025, part1);
    return text && !text->empty() ? std::string(text->begin(), text->end() - 1) : "<none>";
  }
  u32 OptionsKey() { return switcher.OnSoftKey(KEY_PRESSED, OPTIONS_COLUMN); }

  cFakePopup* popup = nullptr;
  // Built after the base fixture's screen and panel, which it uses.
  cOptionRowSwitcher switcher{&screen, panel};
  cRecordingOptions page;
};

TEST_F(OptionRows, OneRowToggles) {
  EXPECT_EQ(OptionsKey(), 1u);  // no row available: nothing to toggle
  switcher.SetOptionsListener(&page);
  EXPECT_EQ(OptionsLabel(), ">>OPTIONS");
  OptionsKey();
  EXPECT_TRUE(switcher.ScreenOptionsRow().IsActive());
  EXPECT_EQ(OptionsLabel(), "<<OPTIONS");
  EXPECT_FALSE(screen.model.IsTimerRunning(TIMER_OPTION_ROWS));
  // With the row active the switcher takes column 2 and passes it to the page.
  EXPECT_EQ(switcher.OnSoftKey(KEY_PRESSED, 2), 1u);
  OptionsKey();
  EXPECT_FALSE(switcher.ScreenOptionsRow().IsActive());
  // One event for each step: the activation, the key in column 2 with index 2, and the
  // deactivation.
  EXPECT_EQ(page.events, (std::vector<std::pair<u32, u32>>{{0, 0}, {2, 2}, {1, 0}}));
  EXPECT_EQ(switcher.OnSoftKey(KEY_PRESSED, 2), 0u);  // inactive: the page gets it
  switcher.SetOptionsListener(nullptr);
  // Without a listener the label is sent empty rather than left as it was.
  EXPECT_EQ(OptionsLabel(), "");
}

TEST_F(OptionRows, TwoRowsOpenTheRowMenuOnASecondPress) {
  // Automation makes a second row available, so the options key starts TIMER_OPTION_ROWS, and a
  // press while it runs opens the row menu.
  database.timecodeAutomation = true;
  switcher.SetOptionsListener(&page);
  OptionsKey();
  EXPECT_TRUE(screen.model.IsTimerRunning(TIMER_OPTION_ROWS));
  EXPECT_EQ(OptionsLabel(), "<OPTIONSv");
  OptionsKey();
  ASSERT_EQ(popup->opened.size(), 1u);
  EXPECT_EQ(popup->opened[0].menu, MENU_ROWS);
  // x 386 is the same list position that the golden list commands send as 0x82, 0x01.
  EXPECT_EQ(popup->opened[0].x, 386);
  EXPECT_EQ(popup->items, (std::vector<std::string>{"1 - Screen Options",
                                                    "2 - Automation Transport",
                                                    "3 - Hide Current"}));
  EXPECT_EQ(OptionsLabel(), "<OPTIONS^");
  popup->Choose(1);  // the transport row
  EXPECT_EQ(&switcher.ShownRow(), &switcher.TransportRow());
  EXPECT_TRUE(switcher.TransportRow().IsActive());
  EXPECT_FALSE(switcher.ScreenOptionsRow().IsActive());
  EXPECT_FALSE(popup->IsShown());

  // The expiry of timer 78 only redraws the label.
  OptionsKey();  // toggles the transport row off and starts timer 78
  EXPECT_FALSE(switcher.TransportRow().IsActive());
  // The switcher takes the expiry, and the label changes to the shown row's name without reopening
  // the menu.
  EXPECT_EQ(switcher.OnTimer(TimerRecord(TIMER_OPTION_ROWS)), 1u);
  EXPECT_EQ(OptionsLabel(), ">>AUTO");
  EXPECT_EQ(popup->opened.size(), 1u);

  // "Hide Current" deactivates the shown row.
  OptionsKey();
  // Two presses bring the row menu back, as at the start of this test.
  OptionsKey();
  EXPECT_EQ(popup->items.back(), "3 - Hide Current");
  popup->Choose(2);
  EXPECT_FALSE(switcher.TransportRow().IsActive());
  EXPECT_EQ(&switcher.ShownRow(), &switcher.TransportRow());
}

TEST_F(OptionRows, AutomationRunningShowsAndHidesTheTransportRow) {
  database.timecodeAutomation = true;
  switcher.SetOptionsListener(&page);
  // A value of 1 switches to the transport row and activates it; 0 returns to the screen options
  // row.
  switcher.OnSignal(cAsyncValueFlagMsg(ASYNC_AUTOMATION_RUNNING, nullptr, 1, false));
  EXPECT_EQ(&switcher.ShownRow(), &switcher.TransportRow());
  EXPECT_TRUE(switcher.TransportRow().IsActive());
  switcher.OnSignal(cAsyncValueFlagMsg(ASYNC_AUTOMATION_RUNNING, nullptr, 0, false));
  EXPECT_EQ(&switcher.ShownRow(), &switcher.ScreenOptionsRow());
  EXPECT_FALSE(switcher.TransportRow().IsActive());
  // Unless the screen options row is active.
  OptionsKey();
  switcher.OnSignal(cAsyncValueFlagMsg(ASYNC_AUTOMATION_RUNNING, nullptr, 1, false));
  EXPECT_EQ(&switcher.ShownRow(), &switcher.ScreenOptionsRow());
}

TEST_F(OptionRows, TransportRowDrivesTheAutomation) {
  database.timecodeAutomation = true;
  switcher.OnSignal(cAsyncValueFlagMsg(ASYNC_AUTOMATION_RUNNING, nullptr, 1, false));
  EXPECT_EQ(Label(OBJECT_TRANSPORT_ROW, {0, 0}), "STOP");
  // Columns 0 to 2 each send one master state command.
  for (u32 column : {0u, 1u, 2u}) switcher.OnSoftKey(KEY_PRESSED, column);
  EXPECT_EQ(Commands(CMD_SET_AUTOMATION_MASTER_STATE).size(), 3u);
  EXPECT_EQ(switcher.OnSoftKey(KEY_PRESSED, 7), 1u);  // taken, ignored
  switcher.OnSoftKey(KEY_PRESSED, 3);  // snapshots disabled: nothing
  EXPECT_TRUE(popup->opened.empty());

  const struct {
    u32 status;
    const char* label;
  } undo[] = {{0, ""}, {1, "UNDO"}, {2, "REDO"}, {3, ""}};
  // Status 1 and 2 label column 4 UNDO and REDO, while 0 and 3 clear it.
  for (const auto& row : undo) {
    switcher.OnSignal(cAsyncMachineMsg(ASYNC_AUTOMATION_UNDO_STATUS, nullptr, 0, 0, row.status));
    EXPECT_EQ(Label(OBJECT_TRANSPORT_ROW, {4, 1}), row.label);
  }
  switcher.OnSignal(cAsyncMachineMsg(ASYNC_AUTOMATION_UNDO_STATUS, nullptr, 0, 1, 1));
  EXPECT_EQ(Label(OBJECT_TRANSPORT_ROW, {4, 1}), "");  // another machine

  // The machine menu: rows 4 to 7 set every partition and stop at the first refusal.
  switcher.OnSoftKey(KEY_PRESSED, 5);
  ASSERT_EQ(popup->opened.size(), 1u);
  EXPECT_EQ(popup->opened[0].x, 404);
  EXPECT_EQ(popup->items[0], "1 - Set Machine 1 to OFF");
  EXPECT_EQ(popup->items[7], "8 - Set All to UPDATE");
  EXPECT_EQ(Label(OBJECT_TRANSPORT_ROW, {5, 1}), "MACHINE^");
  // The first partition command succeeds and the second is refused, so item 6 stops after two
  // commands.
  scriptedAnswers = {{CMD_SET_AUTOMATION_PARTITION_STATE, 0},
                     {CMD_SET_AUTOMATION_PARTITION_STATE, ERRVAL_AUTOMATION_ACTIVE}};
  popup->Choose(5);
  EXPECT_EQ(Commands(CMD_SET_AUTOMATION_PARTITION_STATE).size(), 2u);
  EXPECT_FALSE(popup->IsShown());
  // The label's last character shows the menu open (^) or closed (v), as the options label does.
  EXPECT_EQ(Label(OBJECT_TRANSPORT_ROW, {5, 1}), "MACHINEv");

  // Snapshots enabled: the snap menu at x 244.
  database.Partition(0, 0)->snapEnable = true;
  switcher.OnSoftKey(KEY_PRESSED, 3);
  ASSERT_EQ(popup->opened.size(), 2u);
  EXPECT_EQ(popup->opened[1].x, 244);
  popup->Choose(1);
  EXPECT_EQ(Commands(CMD_AUTOMATION_SNAPSHOT).size(), 1u);
}

TEST_F(OptionRows, TemporaryRowsGiveBackTheRememberedRow) {
  switcher.SetOptionsListener(&page);
  OptionsKey();  // the screen options row is active
  // The editor row takes over while open, and on closing gives back the remembered row together
  // with its active state.
  switcher.EditorOpened(true);
  EXPECT_EQ(&switcher.ShownRow(), &switcher.EditorRow());
  EXPECT_TRUE(switcher.EditorRow().IsActive());
  switcher.EditorOpened(false);
  EXPECT_EQ(&switcher.ShownRow(), &switcher.ScreenOptionsRow());
  EXPECT_TRUE(switcher.ScreenOptionsRow().IsActive());

  OptionsKey();  // inactive now
  switcher.EditorOpened(true);
  switcher.EditorOpened(false);
  EXPECT_EQ(&switcher.ShownRow(), &switcher.ScreenOptionsRow());
  EXPECT_FALSE(switcher.ScreenOptionsRow().IsActive());

  // Text entry activates the screen options row only while it lasts.
  switcher.TextEntryOpened(true);
  EXPECT_TRUE(switcher.ScreenOptionsRow().IsActive());
  switcher.TextEntryOpened(false);
  EXPECT_FALSE(switcher.ScreenOptionsRow().IsActive());
}

TEST_F(OptionRows, CancelLabel) {
  // Its label goes to object 0, column 7, draw 1, and stays empty until SetAvailable(true, true).
  cCancelLabel cancel(&screen);
  cancel.Reset();
  cancel.Show(true);
  EXPECT_EQ(Label(0, {7, 1}), "");
  cancel.SetAvailable(true, true);
  EXPECT_EQ(Label(0, {7, 1}), "CANCEL");
  cancel.Show(false);
  EXPECT_EQ(Label(0, {7, 1}), "");
}

}  // namespace
