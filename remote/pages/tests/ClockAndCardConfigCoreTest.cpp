// Control mode's WORDCLK and CONFIG tabs end to end: a started core with three simulated
// cards and a bridge linked up with the test peer, whose timers the test fires. Steps on the
// rate element reach the core, and so System.cfg, only when the apply timer expires; a
// configuration number typed on card 1's page partitions the card when its load timer
// expires, and the loaded one is refused.
#include "DRAV/Presets/PresetFiles.h"
#include "DRAV/State/SystemState.h"
#include "DRAV/System/cDRAV.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "remote/link/FixedScreenCommands.h"
#include "remote/pages/tests/RemoteOnCore.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/RemoteObjects.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

namespace {

using Bytes = std::vector<u8>;

constexpr u32 kWaitMs = 20000;
constexpr u16 kRateChoice = 1025;
constexpr u16 kFocus = 1026;
constexpr u16 kMachineLine = 1025;
constexpr u16 kBrowserCursor = 1029, kBrowserAppendRow = 1031, kBrowserClearRows = 1033;
constexpr u32 kBrowserNumberField = 8;
constexpr u8 kConfigTab = 3;

class ClockAndCardConfigCoreTest : public DRAVTest {
 protected:
  void TearDown() override {
    remote.Close();
    DRAVTest::TearDown();
  }

  bool Eventually(const std::function<bool()>& condition) { return peer->WaitUntil(condition, kWaitMs); }

  std::string Status() const { return remote.Text(0, FIXED_SCREEN_STATUS_TEXT, {1, 0}); }
  // Whether the status line has shown the text since the link-up.
  bool StatusShown(const std::string& text) const {
    bool shown = false;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      for (const PEER_OBJECT_COMMAND& command : screen.FixedScreenCommands()) {
        const std::string sent(command.part2.begin(),
                               std::find(command.part2.begin(), command.part2.end(), 0));
        if (command.command == FIXED_SCREEN_STATUS_TEXT && sent == text) shown = true;
      }
    });
    return shown;
  }
  // How often a remote timer has been started.
  u32 TimerStarts(u8 id) const {
    u32 starts = 0;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      const std::optional<PEER_OBJECT> timer = screen.Object(id);
      if (!timer) return;
      for (const PEER_OBJECT_COMMAND& command : timer->commands) {
        const bool period =
            std::any_of(command.part1.begin(), command.part1.end(), [](u8 byte) { return byte != 0; });
        if (command.command == PEER_TIMER_START && period) ++starts;
      }
    });
    return starts;
  }
  // Types a configuration number twice on card 1's page: the second press restarts the load
  // timer, and that start reaching the remote shows the first press has been handled in full.
  bool TypeConfigurationTwice(u8 number) {
    const u32 starts = TimerStarts(TIMER_CARD_1_LOAD);
    const u8 digit = static_cast<u8>(KEY_DIGIT_0 + number);
    return remote.Press(digit) && remote.Press(digit) &&
           Eventually([&] { return TimerStarts(TIMER_CARD_1_LOAD) == starts + 2; });
  }
  // The name of the configuration under card 1's browser cursor: the rows written since the
  // last clear (the window starts at the first configuration here; nothing scrolls it).
  std::string CursorConfiguration() const {
    std::string name;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      const std::optional<PEER_OBJECT> browser = screen.Object(OBJECT_CONFIGURATION_BROWSER_1);
      if (!browser) return;
      std::vector<std::string> rows;
      u32 cursor = 0xFFFF;
      for (const PEER_OBJECT_COMMAND& command : browser->commands) {
        const Bytes& part = command.part2;
        if (command.command == kBrowserClearRows) rows.clear();
        if (command.command == kBrowserAppendRow && part.size() > kBrowserNumberField) {
          rows.emplace_back(part.begin() + kBrowserNumberField,
                            std::find(part.begin() + kBrowserNumberField, part.end(), 0));
        }
        if (command.command == kBrowserCursor && part.size() >= 2) cursor = part[0] | part[1] << 8;
      }
      if (cursor < rows.size()) name = rows[cursor];
    });
    return name;
  }
  u32 MachineCount() const {
    cDRAVinternalSystemDatabase* database = mCore->GetSystemDatabase();
    u32 count = 0;
    for (u32 unit = 0; unit < 3; ++unit) count += database->CurrentPartitionCount(unit);
    return count;
  }

  // Enters Control mode, whose first tab is WORDCLK; the mode switch waits for its timer.
  bool EnterControlMode() {
    return remote.Press(KEY_CONTROL) && Eventually([&] { return remote.TimerRunning(TIMER_MODE_SWITCH); }) &&
           peer->FireTimer(TIMER_MODE_SWITCH);
  }

  // The saved state in System.cfg, or none while the file is missing or not whole.
  std::optional<SYSTEM_STATE> Saved() const {
    std::ifstream in(mRoot + "/F/Orvex/DriveD/UserPresets/System.cfg", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() != SYSTEM_CONFIG_HEADER_BYTES + sizeof(SYSTEM_STATE)) return std::nullopt;
    SYSTEM_STATE state;
    std::memcpy(&state, bytes.data() + SYSTEM_CONFIG_HEADER_BYTES, sizeof state);
    return state;
  }
  // Waits until System.cfg says so; the core writes it on its command thread.
  bool WaitForSaved(const std::function<bool(const SYSTEM_STATE&)>& condition) const {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    for (;;) {
      const std::optional<SYSTEM_STATE> saved = Saved();
      if (saved && condition(*saved)) return true;
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::yield();
    }
  }

  cDRAV* mCore = nullptr;
  REMOTE_ON_CORE remote;
  std::unique_ptr<cRemotePeer>& peer = remote.peer;
};

TEST_F(ClockAndCardConfigCoreTest, ARateStepTo96kHzReachesSystemCfgAtTheApplyTimersExpiry) {
  mCore = MakeCore(3);
  ASSERT_EQ(0, mCore->Startup());
  ASSERT_EQ(0, mCore->RestorePowerupState());
  ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, mCore, kWaitMs, true));
  ASSERT_TRUE(WaitForSaved([](const SYSTEM_STATE& saved) {
    return saved.wordclockSource == WORD_CLOCK_INTERNAL_48K && saved.doubleSpeed == 0;
  }));

  // The rate element shows 48 kHz once the clock has locked.
  ASSERT_TRUE(EnterControlMode());
  ASSERT_TRUE(Eventually([&] { return remote.Last(OBJECT_SAMPLE_RATE, kRateChoice) == Bytes{1, 0}; }));

  // Two steps on the rate element: 88.2 kHz, then 96 kHz; each restarts the apply timer.
  ASSERT_TRUE(remote.Press(KEY_RIGHT));
  ASSERT_TRUE(remote.Press(KEY_NEXT));
  ASSERT_TRUE(remote.Press(KEY_NEXT));
  // The focus goes back to the source: its drawing shows both steps have been handled.
  ASSERT_TRUE(remote.Press(KEY_LEFT));
  ASSERT_TRUE(Eventually([&] { return remote.Last(OBJECT_SAMPLE_RATE, kRateChoice) == Bytes{3, 0}; }));
  ASSERT_TRUE(Eventually([&] { return remote.Last(OBJECT_SAMPLE_RATE, kFocus) == Bytes{0, 0}; }));
  ASSERT_TRUE(remote.TimerRunning(TIMER_WORD_CLOCK_APPLY));
  EXPECT_FALSE(mCore->GetSystemDatabase()->CurrentDoubleSpeed());
  std::optional<SYSTEM_STATE> before = Saved();
  ASSERT_TRUE(before);
  EXPECT_EQ(before->doubleSpeed, 0);

  ASSERT_TRUE(peer->FireTimer(TIMER_WORD_CLOCK_APPLY));
  EXPECT_TRUE(WaitForSaved([](const SYSTEM_STATE& saved) {
    return saved.wordclockSource == WORD_CLOCK_INTERNAL_48K && saved.doubleSpeed == 1;
  }));
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

TEST_F(ClockAndCardConfigCoreTest, TypedConfigurationsPartitionCardOneAtTheLoadTimersExpiry) {
  mCore = MakeCore(3);
  ASSERT_EQ(0, mCore->Startup());
  ASSERT_EQ(0, mCore->RestorePowerupState());
  cDRAVinternalSystemDatabase* database = mCore->GetSystemDatabase();
  ASSERT_EQ(database->CurrentPartitionGroup(0), 1u);  // two machines on card 1
  ASSERT_EQ(MachineCount(), 6u);
  ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, mCore, kWaitMs, true));
  ASSERT_TRUE(Eventually([&] { return remote.Text(OBJECT_MACHINE_LIST, kMachineLine, {5, 1}) == "6"; }));
  ASSERT_EQ(remote.Text(OBJECT_MACHINE_LIST, kMachineLine, {7, 1}), "");

  // Three cards: the tab offers card 1 alone.
  ASSERT_TRUE(EnterControlMode());
  ASSERT_TRUE(Eventually([&] {
    return remote.Text(0, FIXED_SCREEN_SOFT_KEY_LABEL, {kConfigTab, 1}) == "CONFIG";
  })) << remote.Text(0, FIXED_SCREEN_SOFT_KEY_LABEL, {kConfigTab, 1});
  ASSERT_TRUE(remote.SoftKey(kConfigTab, kWaitMs));
  ASSERT_TRUE(Eventually([&] { return Status() == "Configure DSP Card 1 (DSP 1)"; })) << Status();
  ASSERT_TRUE(Eventually([&] { return CursorConfiguration() == "5-in/5-out and 2-in/5-out"; }))
      << CursorConfiguration();

  // Configuration 2 is the one loaded: the core refuses it when the load timer expires.
  ASSERT_TRUE(TypeConfigurationTwice(2));
  EXPECT_FALSE(StatusShown("Configuration Already Loaded"));
  ASSERT_TRUE(peer->FireTimer(TIMER_CARD_1_LOAD));
  EXPECT_TRUE(Eventually([&] { return Status() == "Configuration Already Loaded"; })) << Status();
  EXPECT_EQ(database->CurrentPartitionGroup(0), 1u);

  // Configuration 1, "Four Stereo": the card is partitioned when the timer expires.
  ASSERT_TRUE(TypeConfigurationTwice(1));
  EXPECT_FALSE(StatusShown("Loading Configuration..."));
  ASSERT_TRUE(peer->FireTimer(TIMER_CARD_1_LOAD));
  EXPECT_TRUE(Eventually([&] { return StatusShown("Loading Configuration..."); })) << Status();
  EXPECT_TRUE(WaitForSaved([](const SYSTEM_STATE& saved) { return saved.normalGroup[0] == 0; }));
  EXPECT_TRUE(Eventually([&] { return remote.Text(OBJECT_MACHINE_LIST, kMachineLine, {7, 1}) == "8"; }));
  EXPECT_TRUE(Eventually([&] { return CursorConfiguration() == "Four Stereo"; })) << CursorConfiguration();
  EXPECT_EQ(database->CurrentPartitionGroup(0), 0u);
  EXPECT_EQ(MachineCount(), 8u);
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

}  // namespace
