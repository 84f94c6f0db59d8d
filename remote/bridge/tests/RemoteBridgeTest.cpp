// A bridge on a started core with simulated cards, talking to the test peer over a
// pseudo-terminal: link-up with the firmware check, the start-up notices, link down and
// up again, and stopping while a link-up waits.
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "platform/enums/Errval.h"
#include "platform/serial/SerialPortMap.h"
#include "remote/bridge/cRemoteBridge.h"
#include "remote/bridge/tests/FakeScreens.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "remote/link/FixedScreenCommands.h"
#include "remote/link/LinkFrame.h"
#include "remote/link/SystemMessages.h"
#include "tests/remote_peer/cRemotePeer.h"

#include <thread>

namespace {

using Bytes = std::vector<u8>;

constexpr u32 kWaitMs = 20000;
constexpr u8 kNoticeBox = 64;
constexpr u16 kTextBoxText = 1029;

Bytes TextBytes(const std::string& text) {
  Bytes bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

// Waits for a state another thread changes; false after timeoutMs.
bool WaitFor(const std::function<bool()>& condition, u32 timeoutMs = kWaitMs) {
  const u32 begin = OsTickCount();
  while (!condition()) {
    if (OsTickCount() - begin >= timeoutMs) return false;
    std::this_thread::yield();
  }
  return true;
}

class RemoteBridgeTest : public DRAVTest {
 protected:
  void SetUp() override {
    DRAVTest::SetUp();
    WriteFirmwareImage(mRoot, 2, 0, 'A');
  }
  void TearDown() override {
    bridge.reset();
    peer.reset();
    SetSerialPortDevice("COM1:", "");
    DRAVTest::TearDown();
  }


  cDRAV* StartedCore() {
    cDRAV* core = MakeCore(1);
    EXPECT_EQ(0, core->Startup());
    return core;
  }

  void StartPeer(u8 letter = 'A') {
    REMOTE_PEER_OPTIONS options;
    options.heartbeatMs = 50;
    options.firmware[2] = letter;
    peer = std::make_unique<cRemotePeer>(options);
    SetSerialPortDevice("COM1:", peer->DevicePath().c_str());
    ASSERT_TRUE(peer->Start());
  }

  // The bridge with a short watchdog period; with fake screens when asked.
  void StartBridge(iDRAVcommandInterface* core, ERRVAL startupError, int hardwareOk,
                   bool fakeScreens = false) {
    REMOTE_BRIDGE_OPTIONS options;
    options.watchdogPeriodMs = 300;
    if (fakeScreens) {
      options.screens = [this](const REMOTE_SCREENS_CONTEXT&) {
        auto made = std::make_unique<cFakeScreens>();
        made->onCreatePanelObjects = panelHook;
        screens = made.get();
        return made;
      };
    }
    ERRVAL built = -1;
    bridge = std::make_unique<cRemoteBridge>(PELLORAN_COM1, core, nullptr, startupError, &built,
                                             hardwareOk, options);
    ASSERT_EQ(0, built);
    ASSERT_EQ(0, bridge->Start());
  }

  // A bridge on a started core whose remote goes silent once the panel is built, so that
  // it never reports its firmware version.
  void StartBridgeWithSilentRemote() {
    cDRAV* core = StartedCore();
    StartPeer();
    panelHook = [this] { peer->SetSilent(true); };
    StartBridge(core, 0, 1, true);
    ASSERT_TRUE(screens->WaitUntil([&] { return screens->Saw("panel"); }));
  }

  bool HasFixedScreenCommand(u16 command) const {
    bool found = false;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      found = screen.LastCommand(0, command).has_value();
    });
    return found;
  }

  std::optional<Bytes> NoticeText() const {
    std::optional<Bytes> text;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      const auto box = screen.Object(kNoticeBox);
      if (box && box->shown) text = screen.LastCommand(kNoticeBox, kTextBoxText);
    });
    return text;
  }

  std::unique_ptr<cRemotePeer> peer;
  std::unique_ptr<cRemoteBridge> bridge;
  cFakeScreens* screens = nullptr;
  std::function<void()> panelHook;  // given to the fake screens before they run
};

TEST_F(RemoteBridgeTest, AGoodRemoteLinksUpStreamsMetersAndRelinksAfterSilence) {
  cDRAV* core = StartedCore();
  StartPeer();
  StartBridge(core, 0, 1);
  ASSERT_TRUE(peer->WaitUntil([&] { return HasFixedScreenCommand(FIXED_SCREEN_METERS); }, kWaitMs));
  EXPECT_TRUE(bridge->IsPanelReady());
  EXPECT_TRUE(bridge->GetConnectionStatus());
  // The screens enter Program mode; a core that holds no machine yet selects none.
  peer->InspectScreen([](const cRemoteScreenModel& screen) {
    EXPECT_EQ(TextBytes("Program Mode"), screen.LastCommand(0, FIXED_SCREEN_STATUS_TEXT));
    EXPECT_EQ((Bytes{1, 0}), screen.LastCommandFor(0, FIXED_SCREEN_LAMP, {5, 0}));
    EXPECT_FALSE(screen.HasObject(kNoticeBox));
    EXPECT_EQ(0u, screen.Errors());
  });

  // A silent remote is set down: not ready, detached from the core, keep-alive off.
  peer->SetSilent(true);
  ASSERT_TRUE(WaitFor([&] { return !bridge->IsPanelReady(); }));
  EXPECT_TRUE(WaitFor([&] { return !bridge->GetConnectionStatus(); }));
  EXPECT_FALSE(bridge->LinkMonitor().IsKeepAliveSet());

  // Back again, it is restarted, checked and linked up anew.
  peer->SetSilent(false);
  ASSERT_TRUE(peer->WaitUntil(
      [&] { return peer->SystemMessageCount(CSYS_REQUEST_FIRMWARE_VERSION) >= 2; }, kWaitMs));
  EXPECT_TRUE(WaitFor([&] { return bridge->IsPanelReady() && bridge->GetConnectionStatus(); }));
  EXPECT_EQ(0, bridge->Stop());
}

// Mode keys from the remote reach the screens over the line; a relink brings the screens
// back in Program mode on a fresh remote without a refused record.
TEST_F(RemoteBridgeTest, ModeKeysSwitchModesAndARelinkStartsAgainInProgramMode) {
  cDRAV* core = StartedCore();
  StartPeer();
  StartBridge(core, 0, 1);
  ASSERT_TRUE(peer->WaitUntil([&] { return HasFixedScreenCommand(FIXED_SCREEN_METERS); }, kWaitMs));
  const auto lamp = [&](u8 led) {
    std::optional<Bytes> state;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      state = screen.LastCommandFor(0, FIXED_SCREEN_LAMP, {led, 0});
    });
    return state;
  };
  const auto status = [&] {
    std::optional<Bytes> text;
    peer->InspectScreen(
        [&](const cRemoteScreenModel& screen) { text = screen.LastCommand(0, FIXED_SCREEN_STATUS_TEXT); });
    return text;
  };
  constexpr u8 kEditKey = 168, kEditLamp = 7, kProgramLamp = 5;
  ASSERT_TRUE(peer->SendKey(kEditKey, 0));
  ASSERT_TRUE(peer->SendKey(kEditKey, 1));
  ASSERT_TRUE(peer->WaitUntil([&] { return lamp(kEditLamp) == Bytes{1, 0}; }, kWaitMs));
  EXPECT_EQ((Bytes{0, 0}), lamp(kProgramLamp));
  // Edit mode's first tab is the algorithm page.
  EXPECT_TRUE(peer->WaitUntil(
      [&] {
        std::optional<Bytes> tab;
        peer->InspectScreen([&](const cRemoteScreenModel& screen) {
          tab = screen.LastCommandFor(0, FIXED_SCREEN_SOFT_KEY_LABEL, {0, 1});
        });
        return tab == TextBytes("ALGORITHM");
      },
      kWaitMs));

  peer->SetSilent(true);
  ASSERT_TRUE(WaitFor([&] { return !bridge->IsPanelReady(); }));
  peer->SetSilent(false);
  ASSERT_TRUE(WaitFor([&] { return bridge->IsPanelReady() && bridge->GetConnectionStatus(); }));
  ASSERT_TRUE(peer->WaitUntil([&] { return lamp(kProgramLamp) == Bytes{1, 0}; }, kWaitMs));
  ASSERT_TRUE(peer->WaitUntil([&] { return status() == TextBytes("Program Mode"); }, kWaitMs));
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, bridge->Stop());
}

// A remote that holds the line with XOFF until the link's writer gives up is set down;
// once it lets the line go, the bridge has started the link again and it links up anew.
TEST_F(RemoteBridgeTest, ARemoteThatStalledTheLineLinksUpAgainOnceItMoves) {
  cDRAV* core = StartedCore();
  StartPeer();
  StartBridge(core, 0, 1);
  ASSERT_TRUE(peer->WaitUntil([&] { return bridge->IsPanelReady(); }, kWaitMs));
  const u32 checks = peer->SystemMessageCount(CSYS_REQUEST_FIRMWARE_VERSION);

  ASSERT_TRUE(peer->SendRawBytes({LINK_XOFF}));
  const Bytes big(1000, 0x55);
  for (int i = 0; i < 400 && bridge->IsPanelReady(); ++i)
    bridge->LinkSender().SendObjectCommand(200, 1025, 0, nullptr, 1000, big.data(), 1, 0);
  ASSERT_TRUE(WaitFor([&] { return !bridge->IsPanelReady(); }));

  ASSERT_TRUE(peer->SendRawBytes({LINK_XON}));
  ASSERT_TRUE(peer->WaitUntil(
      [&] { return peer->SystemMessageCount(CSYS_REQUEST_FIRMWARE_VERSION) > checks; }, kWaitMs))
      << ReadLog();
  EXPECT_TRUE(WaitFor([&] { return bridge->IsPanelReady() && bridge->GetConnectionStatus(); }));
  EXPECT_EQ(0, bridge->Stop());
}

TEST_F(RemoteBridgeTest, AFailedStartOrFirmwareShowsItsNoticeAndNoScreens) {
  struct Case {
    const char* what;
    bool withCore;
    ERRVAL startupError;
    int hardwareOk;
    u8 letter;
    std::string notice;
    u32 versionRequests;
  };
  const Case cases[] = {
      {"hardware faulty", true, 0, 0, 'A', REMOTE_NOTICE_HARDWARE, 0},
      {"no core", false, 0, 1, 'A', REMOTE_NOTICE_NO_CORE, 0},
      {"start-up error", true, 0x16, 1, 'A', "Orvex SYSTEM ERROR: 16H", 0},
      {"letter mismatch", true, 0, 1, 'B', REMOTE_NOTICE_FIRMWARE, 1},
  };
  cDRAV* core = StartedCore();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartPeer(c.letter);
    StartBridge(c.withCore ? core : nullptr, c.startupError, c.hardwareOk);
    ASSERT_TRUE(peer->WaitUntil([&] { return NoticeText().has_value(); }, kWaitMs));
    EXPECT_EQ(TextBytes(c.notice), NoticeText());
    EXPECT_EQ(c.versionRequests, peer->SystemMessageCount(CSYS_REQUEST_FIRMWARE_VERSION));
    EXPECT_FALSE(bridge->IsPanelReady());
    EXPECT_FALSE(bridge->GetConnectionStatus());
    EXPECT_FALSE(HasFixedScreenCommand(FIXED_SCREEN_METERS));
    bridge.reset();
    peer.reset();
  }
}

// A core without cards ends its start before it can take user interfaces: the bridge cannot
// attach, and the remote still shows the code that the host got from the core's start.
TEST_F(RemoteBridgeTest, ACoreWhoseStartFailedEarlyHasItsCodeShown) {
  cDRAV* core = MakeCore(0);
  const ERRVAL status = core->Startup();
  ASSERT_EQ(ERRVAL_NO_DSP_CARDS, status);
  StartPeer();
  StartBridge(core, status, 1);
  ASSERT_TRUE(peer->WaitUntil([&] { return NoticeText().has_value(); }, kWaitMs));
  EXPECT_EQ(TextBytes("Orvex SYSTEM ERROR: FH"), NoticeText());
  EXPECT_FALSE(bridge->IsPanelReady());
  EXPECT_FALSE(bridge->GetConnectionStatus());
}

TEST_F(RemoteBridgeTest, ARemoteThatNeverReportsItsVersionGetsTheNoticeAfterFiveSeconds) {
  StartBridgeWithSilentRemote();
  const u32 begin = OsTickCount();
  ASSERT_TRUE(screens->WaitUntil(
      [&] { return screens->Saw(std::string("notice:") + REMOTE_NOTICE_FIRMWARE); }));
  EXPECT_GE(OsTickCount() - begin, REMOTE_FIRMWARE_WAIT_MS - 100);
  EXPECT_FALSE(screens->Saw("screens"));
  EXPECT_TRUE(WaitFor([&] { return !bridge->GetConnectionStatus(); }));
}

TEST_F(RemoteBridgeTest, StopDuringAPendingLinkUpReturnsPromptly) {
  StartBridgeWithSilentRemote();
  const u32 begin = OsTickCount();
  EXPECT_EQ(0, bridge->Stop());
  EXPECT_LT(OsTickCount() - begin, 2000u);
  EXPECT_FALSE(screens->Saw("screens"));
  EXPECT_FALSE(screens->Saw(std::string("notice:") + REMOTE_NOTICE_FIRMWARE));
}

}  // namespace
