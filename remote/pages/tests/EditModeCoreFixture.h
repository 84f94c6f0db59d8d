#pragma once
// A started core with one simulated card and plug-in modules, and a bridge linked up with
// the test peer on COM1: what the remote's pages show over the line from a real core.
#include <optional>

#include "algorithms/plugins/tests/PluginCoreFixture.h"
#include "remote/link/FixedScreenCommands.h"
#include "remote/pages/tests/RemoteOnCore.h"
#include "remote/widgets/RemoteObjects.h"

class EditModeCoreTest : public PluginCoreTest {
 protected:
  using Bytes = std::vector<u8>;

  static constexpr u32 kWaitMs = 20000;
  static constexpr u8 kEditKey = 168;

  void TearDown() override {
    remote.Close();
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

  void LinkRemote() {
    ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, mDrav, kWaitMs));
    peer = remote.peer.get();
    bridge = remote.bridge.get();
  }

  void Load(u32 algorithm) {
    cLoadRawAlgorithmCommand load(0, mDatabase->CurrentPartitionTag(0, 0), algorithm);
    ASSERT_EQ(Send(load), 0) << ReadLog();
  }

  // The program line names the current machine's algorithm and the remote has handled every
  // notification so far: a load, or the link-up's machine change, has reached the pages.
  bool ShowsTheAlgorithm() const {
    std::optional<Bytes> line;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) { line = screen.LastCommand(0, FIXED_SCREEN_PROGRAM_LINE); });
    return line && std::string(line->begin(), line->end()).rfind("ALG: ", 0) == 0 && remote.Settled();
  }

  void PressEdit() {
    ASSERT_TRUE(peer->SendKey(kEditKey, 0));
    ASSERT_TRUE(peer->SendKey(kEditKey, 1));
  }

  REMOTE_ON_CORE remote;
  cRemotePeer* peer = nullptr;
  cRemoteBridge* bridge = nullptr;
};
