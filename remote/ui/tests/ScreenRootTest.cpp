#include "platform/enums/Errval.h"
#include "remote/link/cLinkMonitor.h"
#include "remote/link/tests/FakeLinkHost.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cScreenRoot.h"
#include "remote/ui/tests/PanelFixture.h"

namespace {

using Bytes = std::vector<u8>;

class cFakeOptionRows : public iOptionRowSwitcher {
 public:
  std::vector<u32> columns;  // soft keys offered, in order
  u32 takes = 0;             // the answer
  u32 OnSoftKey(u32, u32 column) override {
    columns.push_back(column);
    return takes;
  }
};

class cFakeRegisters : public iRegisterStore {
 public:
  u32 prepared = 0, stored = 0;
  void PrepareStore() override { ++prepared; }
  bool StoreSelected() override {
    ++stored;
    return true;
  }
};

class ScreenRoot : public PanelFixture {
 protected:
  ScreenRoot() {
    auto owned = std::make_unique<cFakeOptionRows>();
    rows = owned.get();
    panel.SetOptionRows(std::move(owned));
    ShowProgramMode(root);
  }

  void Key(u8 key, u8 state) { root.DispatchRecord(KeyRecord(key, state)); }
  void Tap(u8 key) {
    Key(key, KEY_PRESSED);
    Key(key, KEY_RELEASED);
  }
  void Timer(u8 id) { root.DispatchRecord(TimerRecord(id)); }
  bool Current(REMOTE_MODE_ID id) { return root.CurrentMode() == &root.Mode(id); }
  // How often a mode LED was switched on.
  size_t LedOnCount(u8 led) const {
    size_t count = 0;
    for (const PEER_OBJECT_COMMAND& c : screen.model.FixedScreenCommands()) {
      if (c.command == 1033 && c.part1 == Bytes{led, 0} && c.part2 == Bytes{1, 0}) ++count;
    }
    return count;
  }

  cFakeLinkHost host;
  cLinkMonitor monitor{PELLORAN_COM1, &screen, &host};
  cFakeRegisters registers;
  cScreenRoot root{&screen, panel, &monitor, registers};
  cFakeOptionRows* rows = nullptr;
};

constexpr u8 LED_EDIT = 7;

TEST_F(ScreenRoot, LinkUpEntersProgramMode) {
  EXPECT_TRUE(Current(MODE_PROGRAM));
  EXPECT_EQ(Led(5), (Bytes{1, 0}));
  EXPECT_TRUE(screen.model.HasObject(OBJECT_JOYSTICK_DISPLAY));
  EXPECT_TRUE(screen.model.LastCommand(0, 1036).has_value());
  EXPECT_EQ(screen.model.Errors(), 0u);
}

TEST_F(ScreenRoot, ModeKeysSwitchAtMostOnceIn500Ms) {
  Tap(KEY_EDIT);
  Tap(KEY_EDIT);
  EXPECT_TRUE(Current(MODE_EDIT));
  EXPECT_EQ(LedOnCount(LED_EDIT), 1u);

  // A mode key while timer 3 runs waits; a key of another kind performs it at once.
  Tap(KEY_CONTROL);
  EXPECT_TRUE(Current(MODE_EDIT));
  Key(KEY_ENTER, KEY_PRESSED);
  EXPECT_TRUE(Current(MODE_CONTROL));

  // Of three mode keys the last wins at the timer.
  Timer(TIMER_MODE_SWITCH);
  Tap(KEY_PROGRAM);
  Tap(KEY_REGISTER);
  Tap(KEY_MACHINE);
  EXPECT_TRUE(Current(MODE_PROGRAM));
  Timer(TIMER_MODE_SWITCH);
  EXPECT_TRUE(Current(MODE_MACHINE));
  EXPECT_EQ(TextOf(0, 1027), "Machine Mode");
  // The last of Program and Register mode is Register.
  Timer(TIMER_MODE_SWITCH);
  Tap(KEY_LAST_MODE);
  EXPECT_TRUE(Current(MODE_REGISTER));
}

TEST_F(ScreenRoot, SoftKeysWithin200MsWaitForTimer4) {
  Key(KEY_SOFT_FIRST + 1, KEY_PRESSED);
  Key(KEY_SOFT_FIRST + 2, KEY_PRESSED);
  EXPECT_EQ(rows->columns, (std::vector<u32>{1}));
  Timer(TIMER_SOFT_KEY);
  EXPECT_EQ(rows->columns, (std::vector<u32>{1, 2}));
  // Timer 4 was stopped at its expiry: the next soft key acts at once.
  EXPECT_FALSE(screen.model.IsTimerRunning(TIMER_SOFT_KEY));
  Key(KEY_SOFT_FIRST + 3, KEY_PRESSED);
  EXPECT_EQ(rows->columns, (std::vector<u32>{1, 2, 3}));
  // Soft key 200 is never delayed nor offered to the option rows.
  Key(KEY_SOFT_CANCEL, KEY_PRESSED);
  EXPECT_EQ(rows->columns.size(), 3u);
  // A saved soft key is delivered before any other key.
  Key(KEY_SOFT_FIRST + 4, KEY_PRESSED);
  Key(KEY_ENTER, KEY_PRESSED);
  EXPECT_EQ(rows->columns, (std::vector<u32>{1, 2, 3, 4}));
}

TEST_F(ScreenRoot, CompareFollowsTheKeyOnceASecond) {
  Key(KEY_COMPARE, KEY_PRESSED);
  auto compares = Commands(CMD_SET_COMPARE_MODE);
  ASSERT_EQ(compares.size(), 1u);
  database.Partition(0, 0)->compareMode = true;
  Key(KEY_COMPARE, KEY_RELEASED);  // the timer runs: only restarted
  EXPECT_EQ(Commands(CMD_SET_COMPARE_MODE).size(), 1u);
  Key(KEY_ENTER, KEY_RELEASED);    // consumed while compare is on
  Timer(TIMER_COMPARE);           // the key is up: compare off
  EXPECT_EQ(Commands(CMD_SET_COMPARE_MODE).size(), 2u);
  database.Partition(0, 0)->compareMode = false;
  Timer(TIMER_COMPARE);
  EXPECT_EQ(Commands(CMD_SET_COMPARE_MODE).size(), 2u);

  // Held through the expiry it stays on.
  Key(KEY_COMPARE, KEY_PRESSED);
  database.Partition(0, 0)->compareMode = true;
  Timer(TIMER_COMPARE);
  EXPECT_EQ(Commands(CMD_SET_COMPARE_MODE).size(), 3u);
}

TEST_F(ScreenRoot, HeldModeAndMuteKeysTurnDigitsIntoMachines) {
  // Program + 3 chooses machine 3 and Program mode follows on release.
  Tap(KEY_EDIT);
  Timer(TIMER_MODE_SWITCH);
  Key(KEY_PROGRAM, KEY_PRESSED);
  Key(KEY_DIGIT_1 + 2, KEY_PRESSED);
  ASSERT_FALSE(poster.machines.empty());
  EXPECT_EQ(poster.machines.back().first, 2u);
  Key(KEY_DIGIT_1 + 2, KEY_RELEASED);
  Key(KEY_PROGRAM, KEY_RELEASED);
  EXPECT_TRUE(Current(MODE_PROGRAM));

  // Machine + digit enters no mode.
  Timer(TIMER_MODE_SWITCH);
  Timer(TIMER_MACHINE_SELECTION);
  Key(KEY_MACHINE, KEY_PRESSED);
  Key(KEY_DIGIT_1 + 1, KEY_PRESSED);
  Key(KEY_DIGIT_1 + 1, KEY_RELEASED);
  Key(KEY_MACHINE, KEY_RELEASED);
  EXPECT_TRUE(Current(MODE_PROGRAM));

  // Mute + 2 toggles machine 2, and the release leaves the current machine alone.
  Key(KEY_MACHINE_MUTE, KEY_PRESSED);
  Key(KEY_DIGIT_1 + 1, KEY_PRESSED);
  Key(KEY_DIGIT_1 + 1, KEY_RELEASED);
  Key(KEY_MACHINE_MUTE, KEY_RELEASED);
  auto mutes = Commands(CMD_SET_PARTITION_MUTE);
  ASSERT_EQ(mutes.size(), 1u);
  EXPECT_EQ(mutes[0].partitionTag, 2u);  // machine 2 is partition 1, tag 2
  EXPECT_EQ(LastStatusText(), "Machine 2 Muted");
  Tap(KEY_MACHINE_MUTE);  // alone: the current machine
  EXPECT_EQ(Commands(CMD_SET_PARTITION_MUTE).size(), 2u);
}

TEST_F(ScreenRoot, StoreTwiceStoresAndLeavingEndsStoreMode) {
  Tap(KEY_STORE);
  EXPECT_TRUE(Current(MODE_REGISTER));
  EXPECT_TRUE(panel.StoreMode());
  EXPECT_EQ(LastStatusText(), "Store (Press Store Again to Save)");
  Tap(KEY_STORE);
  EXPECT_EQ(registers.stored, 1u);
  EXPECT_FALSE(panel.StoreMode());

  // Leaving Register mode ends store mode without storing.
  Tap(KEY_STORE);
  EXPECT_TRUE(panel.StoreMode());
  Timer(TIMER_MODE_SWITCH);
  Tap(KEY_EDIT);
  EXPECT_FALSE(panel.StoreMode());
  EXPECT_EQ(registers.stored, 1u);

  // Without an algorithm Store is ignored.
  database.Partition(0, 0)->algorithmId = -1;
  Timer(TIMER_MODE_SWITCH);
  Tap(KEY_STORE);
  EXPECT_TRUE(Current(MODE_EDIT));
  EXPECT_FALSE(panel.StoreMode());
}

TEST_F(ScreenRoot, DispatchOrder) {
  // Under a message box a fader is consumed.
  panel.MessageBox().ShowMessage("Wait", false);
  Key(KEY_FINE_ADJUST, KEY_PRESSED);
  EXPECT_EQ(panel.HeldKey(), 0);  // the box took it and the held key is cleared
  panel.MessageBox().Close(true);

  // A key that wakes the backlight is dropped.
  monitor.SetBacklight(false);
  Key(KEY_EDIT, KEY_RELEASED);
  EXPECT_TRUE(Current(MODE_PROGRAM));
  EXPECT_TRUE(monitor.IsBacklightOn());

  // A timer record is no user activity: it acts and leaves the backlight off.
  Tap(KEY_EDIT);
  Tap(KEY_CONTROL);
  monitor.SetBacklight(false);
  Timer(TIMER_MODE_SWITCH);
  EXPECT_TRUE(Current(MODE_CONTROL));
  EXPECT_FALSE(monitor.IsBacklightOn());
}

TEST_F(ScreenRoot, LeavingTheScreensExitsTheMode) {
  root.LeaveScreens();
  EXPECT_EQ(root.CurrentMode(), nullptr);
  EXPECT_EQ(Led(5), (Bytes{0, 0}));
}

// The V-Page's one set of fine references serves every V-Page mode: with Control mode
// current the soft-row change's signal does not reach the V-Page, but its tick takes the
// core's new value as the reference, so the next fine move starts from it.
TEST_F(ScreenRoot, AFineMoveInControlModeStartsFromTheCoresNewValue) {
  Tap(KEY_CONTROL);
  ASSERT_TRUE(Current(MODE_CONTROL));
  Fill(0, 0, 100, 50);
  Tap(KEY_FINE_ADJUST);
  Fill(0, 0, 100, 70, 0, true);
  root.DispatchSignal(cAsyncMachineMsg(ASYNC_SOFT_ROW_CHANGE, nullptr, 0, 0, 0));
  root.Tick();
  commands.clear();
  root.DispatchRecord(FaderRecord(0, 127));
  root.DispatchRecord(FaderRecord(0, 255));
  std::vector<s16> sets;
  for (const SEEN_COMMAND& command : Commands(CMD_SET_PARAMETER_VALUE)) sets.push_back(command.value);
  EXPECT_EQ(sets, (std::vector<s16>{86}));
}

}  // namespace
