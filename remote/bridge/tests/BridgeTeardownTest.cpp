// A bridge destroyed while its remote is linked up gives every attachment record back to the
// core before it leaves the core: a core keeps a detached user interface's records and would
// write into freed memory.
#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "DRAV/interface/cParameterCommand.h"
#include "platform/os/DriveMap.h"
#include "platform/serial/SerialPortMap.h"
#include "remote/bridge/cRemoteBridge.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "tests/core_fake/FakeCore.h"
#include "tests/core_fake/cScriptedSystemDatabase.h"
#include "tests/remote_peer/cRemotePeer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

namespace {

constexpr u32 kWaitMs = 20000;

class BridgeTeardownTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvex-teardown-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mRoot = pattern;
    OsSetPlatformRoot(mRoot);
    WriteFirmwareImage(mRoot, 2, 0, 'A');
    database.AddUnit(2);
    database.groups.push_back({0, 2, "Two Stereo", {"Machine A", "Machine B"}, 0xC0, 0});
    SCRIPTED_PARTITION& partition = *database.Partition(0, 0);
    partition.algorithmId = 4;
    partition.standardParameters = {"Size", "Decay"};
    for (u32 slot = 0; slot < SOFT_ROW_SLOT_COUNT; ++slot) {
      partition.softRows[slot] = {TARGET_ALGORITHM, 0, slot % 2};
    }
    core.database = &database;
    // Attach and detach commands fill the record's mark as the core does.
    core.onQueue = [this](cCommand* command) {
      if (command->code != CMD_ATTACH_PARAMETER && command->code != CMD_DETACH_PARAMETER) return;
      auto* parameter = static_cast<cParameterCommand*>(command);
      cAttachmentWriteLock writing;
      const bool attach = command->code == CMD_ATTACH_PARAMETER;
      if ((parameter->attachment->attached != 0) == attach) return;
      parameter->attachment->attached = attach ? 1 : 0;
      held += attach ? 1 : -1;
    };
    core.onDetachUI = [this] { heldAtDetach = held.load(); };
  }
  void TearDown() override {
    SetSerialPortDevice("COM1:", "");
    std::filesystem::remove_all(mRoot);
  }

  std::string mRoot;
  cScriptedSystemDatabase database;
  FakeCore core;
  std::atomic<int> held{0};
  std::atomic<int> heldAtDetach{-1};
};

TEST_F(BridgeTeardownTest, EveryRecordIsDetachedBeforeTheCoreIsLeft) {
  REMOTE_PEER_OPTIONS peerOptions;
  peerOptions.heartbeatMs = 50;
  cRemotePeer peer(peerOptions);
  SetSerialPortDevice("COM1:", peer.DevicePath().c_str());
  ASSERT_TRUE(peer.Start());
  REMOTE_BRIDGE_OPTIONS options;
  options.watchdogPeriodMs = 300;
  ERRVAL built = -1;
  auto bridge =
      std::make_unique<cRemoteBridge>(PELLORAN_COM1, &core, nullptr, 0, &built, 1, options);
  ASSERT_EQ(0, built);
  ASSERT_EQ(0, bridge->Start());
  // Program mode's V-Page holds the machine's ten soft-row slots.
  ASSERT_TRUE(peer.WaitUntil([&] { return held.load() == 10; }, kWaitMs)) << held.load();
  ASSERT_TRUE(bridge->IsPanelReady());

  bridge.reset();
  EXPECT_EQ(0, heldAtDetach.load());
  EXPECT_EQ(0, held.load());
  EXPECT_EQ(0u, core.AttachedCount());
}

}  // namespace
