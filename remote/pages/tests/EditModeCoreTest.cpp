// Edit mode end to end: PentaSheet runs on a machine of a started core with one simulated
// card, a bridge links up with the test peer, the Edit key shows the algorithm page with the
// algorithm's parameters, and a fader from the remote changes the parameter in the core.
#include "algorithms/plugins/tests/PluginCoreFixture.h"
#include "platform/serial/SerialPortMap.h"
#include "remote/bridge/cRemoteBridge.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "remote/link/FixedScreenCommands.h"
#include "remote/widgets/RemoteObjects.h"
#include "tests/remote_peer/cRemotePeer.h"

namespace {

using Bytes = std::vector<u8>;

constexpr u32 kWaitMs = 20000;
constexpr u32 kPentaSheet = 0x104;
constexpr u8 kEditKey = 168;

class EditModeCoreTest : public PluginCoreTest {
 protected:
  void TearDown() override {
    bridge.reset();
    peer.reset();
    SetSerialPortDevice("COM1:", "");
    PluginCoreTest::TearDown();
  }

  std::string Text(u8 id, u16 command, std::vector<u8> part1) const {
    std::optional<Bytes> bytes;
    peer->InspectScreen(
        [&](const cRemoteScreenModel& screen) { bytes = screen.LastCommandFor(id, command, part1); });
    return bytes && !bytes->empty() ? std::string(bytes->begin(), bytes->end() - 1) : "";
  }

  std::unique_ptr<cRemotePeer> peer;
  std::unique_ptr<cRemoteBridge> bridge;
};

TEST_F(EditModeCoreTest, TheAlgorithmPageShowsPentaSheetAndAFaderMovesItsParameter) {
  ASSERT_NO_FATAL_FAILURE(StartWith({"PentaSheet"}));
  ASSERT_NO_FATAL_FAILURE(Partition(1));
  cLoadRawAlgorithmCommand load(0, mDatabase->CurrentPartitionTag(0, 0), kPentaSheet);
  ASSERT_EQ(Send(load), 0) << ReadLog();

  WriteFirmwareImage(mRoot, 2, 0, 'A');
  REMOTE_PEER_OPTIONS peerOptions;
  peerOptions.heartbeatMs = 50;
  peer = std::make_unique<cRemotePeer>(peerOptions);
  SetSerialPortDevice("COM1:", peer->DevicePath().c_str());
  ASSERT_TRUE(peer->Start());
  REMOTE_BRIDGE_OPTIONS options;
  options.watchdogPeriodMs = 300;
  ERRVAL built = -1;
  bridge = std::make_unique<cRemoteBridge>(PELLORAN_COM1, mDrav, nullptr, 0, &built, 1, options);
  ASSERT_EQ(0, built);
  ASSERT_EQ(0, bridge->Start());
  ASSERT_TRUE(peer->WaitUntil([&] { return bridge->IsPanelReady(); }, kWaitMs));

  ASSERT_TRUE(peer->SendKey(kEditKey, 0));
  ASSERT_TRUE(peer->SendKey(kEditKey, 1));
  // Six rows of eight, "ErlLvl" first.
  ASSERT_TRUE(peer->WaitUntil([&] { return Text(OBJECT_PARAMETER_LIST, 1034, {1, 0}) == "6"; },
                              kWaitMs))
      << Text(OBJECT_PARAMETER_LIST, 1034, {1, 0});
  EXPECT_EQ(Text(OBJECT_PARAMETER_LIST, 1032, {1, 0}), "PentaSheet");
  EXPECT_EQ(Text(OBJECT_PARAMETER_LIST, 1026, {0, 0}), "ErlLvl");
  ASSERT_TRUE(peer->WaitUntil([&] { return Text(0, FIXED_SCREEN_FADER_UPPER_LABEL, {0, 1}) == "ErlLvl"; },
                              kWaitMs));

  // Fader 1 moved from the bottom up sets the parameter in the core; the value cell and the
  // strip's value text follow what the core writes back.
  const std::string before = Text(OBJECT_PARAMETER_LIST, 1026, {8, 0});
  ASSERT_TRUE(peer->SendFader(0, 0));
  ASSERT_TRUE(peer->SendFader(0, 200));
  ASSERT_TRUE(peer->WaitUntil(
      [&] {
        const std::string now = Text(OBJECT_PARAMETER_LIST, 1026, {8, 1});
        return !now.empty() && now != before;
      },
      kWaitMs))
      << before;
  // The strip's value text comes in the same tick, right after the cell.
  EXPECT_TRUE(peer->WaitUntil(
      [&] {
        return Text(0, FIXED_SCREEN_FADER_LOWER_LABEL, {0, 1}) ==
               Text(OBJECT_PARAMETER_LIST, 1026, {8, 1});
      },
      kWaitMs));
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, bridge->Stop());
}

}  // namespace
