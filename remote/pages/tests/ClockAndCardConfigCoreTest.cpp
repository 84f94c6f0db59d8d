// Control mode's WORDCLK tab end to end: a started core with three simulated cards and a
// bridge linked up with the test peer, whose timers the test fires. Steps on the rate
// element reach the core, and so System.cfg, only when the apply timer expires.
#include "DRAV/Presets/PresetFiles.h"
#include "DRAV/State/SystemState.h"
#include "DRAV/System/cDRAV.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "remote/pages/tests/RemoteOnCore.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/RemoteObjects.h"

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

class ClockAndCardConfigCoreTest : public DRAVTest {
 protected:
  void TearDown() override {
    remote.Close();
    DRAVTest::TearDown();
  }

  bool Eventually(const std::function<bool()>& condition) { return peer->WaitUntil(condition, kWaitMs); }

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
  ASSERT_TRUE(Eventually([&] { return remote.Last(OBJECT_SAMPLE_RATE, kRateChoice) == Bytes{3, 0}; }));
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

}  // namespace
