// The AUTO tab end to end: a started core with one simulated card, a bridge linked up with the
// test peer (its timers fired by the test); the tab shows the session library, its soft key
// opens the session menu, whose New item creates a session in the core; the remote then
// shows the automation transport row.
#include "DRAV/System/cDRAV.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "remote/link/FixedScreenCommands.h"
#include "remote/pages/tests/RemoteOnCore.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/RemoteObjects.h"

namespace {

constexpr u32 kWaitMs = 20000;
constexpr u8 kAutoTab = 4;
constexpr u8 kOptionsColumn = 6;

class AutomationTabCoreTest : public DRAVTest {
 protected:
  void TearDown() override {
    remote.Close();
    DRAVTest::TearDown();
  }

  std::string Text(u8 id, u16 command, std::vector<u8> part1) const {
    std::optional<std::vector<u8>> bytes;
    peer->InspectScreen(
        [&](const cRemoteScreenModel& screen) { bytes = screen.LastCommandFor(id, command, part1); });
    return bytes && !bytes->empty() ? std::string(bytes->begin(), bytes->end() - 1) : "";
  }
  std::string Status() const { return Text(0, FIXED_SCREEN_STATUS_TEXT, {1, 0}); }
  // The item count of the newest filling of the popup menu.
  u32 MenuCount() const {
    std::optional<std::vector<u8>> count;
    peer->InspectScreen(
        [&](const cRemoteScreenModel& screen) { count = screen.LastCommand(OBJECT_POPUP_LIST, 1030); });
    return count && !count->empty() ? (*count)[0] : 0;
  }


  bool TimerRunning(u8 id) const {
    bool running = false;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) { running = screen.IsTimerRunning(id); });
    return running;
  }
  // A soft key press starts the soft-key timer, which ends the press's hold on the keys.
  bool SoftKey(u8 column) {
    return peer->SendKey(KEY_SOFT_FIRST + column, KEY_PRESSED) &&
           Eventually([&] { return TimerRunning(TIMER_SOFT_KEY); }) && peer->FireTimer(TIMER_SOFT_KEY) &&
           peer->SendKey(KEY_SOFT_FIRST + column, KEY_RELEASED);
  }
  bool Press(u8 key) { return peer->SendKey(key, KEY_PRESSED) && peer->SendKey(key, KEY_RELEASED); }
  bool Eventually(const std::function<bool()>& condition) { return peer->WaitUntil(condition, kWaitMs); }
  // Opens the session menu with the AUTO tab's soft key and waits for its items.
  bool OpenMenu(u32 items) {
    return SoftKey(kAutoTab) && Eventually([&] {
             return Text(0, FIXED_SCREEN_SOFT_KEY_LABEL, {kAutoTab, 1}) == "AUTO ^" && MenuCount() == items;
           });
  }

  cDRAV* mCore = nullptr;
  REMOTE_ON_CORE remote;
  std::unique_ptr<cRemotePeer>& peer = remote.peer;
};

TEST_F(AutomationTabCoreTest, TheSessionMenuCreatesASessionInTheCore) {
  mCore = MakeCore(1);
  ASSERT_EQ(0, mCore->Startup());
  ASSERT_EQ(0, mCore->RestorePowerupState());
  ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, mCore, kWaitMs, true));
  ASSERT_FALSE(mCore->IsAutomationActive());

  // Control mode's AUTO tab shows the session library; its soft key again opens the menu.
  ASSERT_TRUE(Press(KEY_CONTROL));
  ASSERT_TRUE(Eventually([&] { return TimerRunning(TIMER_MODE_SWITCH); }));
  ASSERT_TRUE(peer->FireTimer(TIMER_MODE_SWITCH));
  ASSERT_TRUE(Eventually([&] { return Text(0, FIXED_SCREEN_SOFT_KEY_LABEL, {kAutoTab, 1}) != ""; }));
  ASSERT_TRUE(SoftKey(kAutoTab));
  ASSERT_TRUE(Eventually([&] { return Status() == "Automation Session Library"; })) << Status();

  // Without a session the menu offers New and the library; New creates one in the core.
  ASSERT_TRUE(OpenMenu(2)) << MenuCount();
  ASSERT_TRUE(Press(KEY_DIGIT_1));
  ASSERT_TRUE(Eventually([&] {
    return mCore->IsAutomationActive() && mCore->GetSystemDatabase()->TimecodeAutomationEnabled();
  }));

  // A running session shows the automation transport row over the tabs.
  EXPECT_TRUE(Eventually([&] {
    return Text(0, FIXED_SCREEN_SOFT_KEY_LABEL, {kOptionsColumn, 1}) == "<<AUTO";
  }));
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

}  // namespace
