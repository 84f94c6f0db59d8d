#pragma once
// A started core with one simulated card and plug-in modules, and a bridge linked up with
// the test peer on COM1: what the remote's pages show over the line from a real core.
#include <optional>

#include "algorithms/plugins/tests/PluginCoreFixture.h"
#include "platform/serial/SerialPortMap.h"
#include "remote/bridge/cRemoteBridge.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "remote/link/FixedScreenCommands.h"
#include "remote/widgets/RemoteObjects.h"
#include "tests/remote_peer/cRemotePeer.h"

class EditModeCoreTest : public PluginCoreTest {
 protected:
  using Bytes = std::vector<u8>;

  static constexpr u32 kWaitMs = 20000;
  static constexpr u8 kEditKey = 168;

  void TearDown() override {
    bridge.reset();
    peer.reset();
    SetSerialPortDevice("COM1:", "");
    PluginCoreTest::TearDown();
  }

  // The peer's copy of the last command to the object with the first part given.
  std::optional<Bytes> Last(u8 id, u16 command, std::vector<u8> part1) const {
    std::optional<Bytes> bytes;
    peer->InspectScreen(
        [&](const cRemoteScreenModel& screen) { bytes = screen.LastCommandFor(id, command, part1); });
    return bytes;
  }

  // The same as text, without its closing NUL; empty when never sent.
  std::string Text(u8 id, u16 command, std::vector<u8> part1) const {
    const std::optional<Bytes> bytes = Last(id, command, std::move(part1));
    return bytes && !bytes->empty() ? std::string(bytes->begin(), bytes->end() - 1) : "";
  }

  // The peer on COM1 and the bridge started, waiting until the panel is up.
  void LinkRemote() {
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
  }

  void Load(u32 algorithm) {
    cLoadRawAlgorithmCommand load(0, mDatabase->CurrentPartitionTag(0, 0), algorithm);
    ASSERT_EQ(Send(load), 0) << ReadLog();
  }

  void PressEdit() {
    ASSERT_TRUE(peer->SendKey(kEditKey, 0));
    ASSERT_TRUE(peer->SendKey(kEditKey, 1));
  }

  std::unique_ptr<cRemotePeer> peer;
  std::unique_ptr<cRemoteBridge> bridge;
};
