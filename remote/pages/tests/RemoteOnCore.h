#pragma once
// The test peer on COM1 and a bridge on a started core, linked up: how the end-to-end page
// checks bring the remote up, and take it down again before the core goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial/SerialPortMap.h"
#include "remote/bridge/cRemoteBridge.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "remote/link/FixedScreenCommands.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/RemoteObjects.h"
#include "tests/remote_peer/cRemotePeer.h"

struct REMOTE_ON_CORE {
  // Starts the peer and the bridge and waits until the panel is up; with manualTimers the
  // test fires each remote timer's expiry itself.
  // The second remote of a test links on COM2.
  void Link(const std::string& root, iDRAVcommandInterface* core, u32 waitMs, bool manualTimers = false,
            PELLORANID link = PELLORAN_COM1) {
    WriteFirmwareImage(root, 2, 0, 'A');
    REMOTE_PEER_OPTIONS peerOptions;
    peerOptions.heartbeatMs = 50;
    peerOptions.manualTimers = manualTimers;
    peer = std::make_unique<cRemotePeer>(peerOptions);
    port = PelloranPortName(link);
    SetSerialPortDevice(port.c_str(), peer->DevicePath().c_str());
    ASSERT_TRUE(peer->Start());
    // The link watchdog keeps the product's period: a shorter one takes the link down
    // whenever a loaded machine holds the remote's records back that long, and a link that
    // comes up again builds the screens anew under the test's keys.
    REMOTE_BRIDGE_OPTIONS options;
    ERRVAL built = -1;
    bridge = std::make_unique<cRemoteBridge>(link, core, nullptr, 0, &built, 1, options);
    ASSERT_EQ(0, built);
    ASSERT_EQ(0, bridge->Start());
    ASSERT_TRUE(peer->WaitUntil([&] { return bridge->IsPanelReady(); }, waitMs));
  }

  // Every notification the core has queued for the bridge so far has been handled (the one
  // being handled counts as queued). A test that drove the core from another user interface
  // or directly waits for this, once the core has sent the change's last notification,
  // before its next key: a notification handled later may still change the screen under the
  // key (the automation's busy notice takes every key while it shows).
  bool Settled() const { return bridge->QueuedNotifications() == 0; }

  // The status line's newest text ("" before the first).
  std::string Status() const {
    std::optional<std::vector<u8>> bytes;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      bytes = screen.LastCommandFor(0, FIXED_SCREEN_STATUS_TEXT, {1, 0});
    });
    return bytes && !bytes->empty() ? std::string(bytes->begin(), bytes->end() - 1) : "";
  }
  // Every text the status line showed, oldest first: a text that the next one replaced at
  // once is still seen here.
  std::vector<std::string> StatusTexts() const {
    std::vector<std::string> texts;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      for (const PEER_OBJECT_COMMAND& command : screen.FixedScreenCommands()) {
        if (command.command != FIXED_SCREEN_STATUS_TEXT || command.part1 != std::vector<u8>{1, 0}) continue;
        texts.emplace_back(command.part2.begin(), std::find(command.part2.begin(), command.part2.end(), 0));
      }
    });
    return texts;
  }
  // A key of the remote pressed and released.
  bool Press(u8 key) { return peer->SendKey(key, KEY_PRESSED) && peer->SendKey(key, KEY_RELEASED); }
  bool TimerRunning(u8 id) const {
    bool running = false;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) { running = screen.IsTimerRunning(id); });
    return running;
  }
  // With manual timers: a soft key press starts the soft-key timer, whose expiry ends the
  // press's hold on the keys.
  bool SoftKey(u8 column, u32 waitMs) {
    const u8 key = static_cast<u8>(KEY_SOFT_FIRST + column);
    return peer->SendKey(key, KEY_PRESSED) &&
           peer->WaitUntil([&] { return TimerRunning(TIMER_SOFT_KEY); }, waitMs) &&
           peer->FireTimer(TIMER_SOFT_KEY) && peer->SendKey(key, KEY_RELEASED);
  }
  // Part 2 of the newest such command sent to an object (object 0: the fixed screen).
  std::optional<std::vector<u8>> Last(u8 id, u16 command) const {
    std::optional<std::vector<u8>> bytes;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) { bytes = screen.LastCommand(id, command); });
    return bytes;
  }
  // The same for the command whose part 1 is given, up to its first NUL: a text, or the first
  // field of a record; empty when never sent.
  std::string Text(u8 id, u16 command, const std::vector<u8>& part1) const {
    std::optional<std::vector<u8>> bytes;
    peer->InspectScreen(
        [&](const cRemoteScreenModel& screen) { bytes = screen.LastCommandFor(id, command, part1); });
    return bytes ? std::string(bytes->begin(), std::find(bytes->begin(), bytes->end(), 0)) : "";
  }

  void Close() {
    bridge.reset();
    peer.reset();
    SetSerialPortDevice(port.c_str(), "");
  }

  std::string port = "COM1:";
  std::unique_ptr<cRemotePeer> peer;
  std::unique_ptr<cRemoteBridge> bridge;
};
