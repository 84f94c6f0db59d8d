// The bridge's notification queue and threads, with a screens double and no core.
#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "platform/enums/Errval.h"
#include "platform/serial/SerialPortMap.h"
#include "remote/bridge/cRemoteBridge.h"
#include "remote/bridge/tests/FakeScreens.h"
#include "tests/remote_peer/cRemotePeer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

namespace {

class BridgeQueueTest : public testing::Test {
 protected:
  void SetUp() override { SetSerialPortDevice("COM1:", peer.DevicePath().c_str()); }
  void TearDown() override {
    bridge.reset();
    SetSerialPortDevice("COM1:", "");
    DeleteCorvathEvent(gate);
  }

  void MakeBridge() {
    REMOTE_BRIDGE_OPTIONS options;
    options.screens = [this](const REMOTE_SCREENS_CONTEXT&) {
      auto made = std::make_unique<cFakeScreens>();
      screens = made.get();
      return made;
    };
    ERRVAL built = -1;
    bridge = std::make_unique<cRemoteBridge>(PELLORAN_COM1, nullptr, nullptr, 0, &built, 1, options);
    ASSERT_EQ(0, built);
  }

  // The display thread stops in the bank change `bank` until the test opens the gate.
  void BlockDisplayAt(u32 bank) {
    screens->onSignal = [this, bank](const cAsyncMsg& message) {
      if (message.Type() == ASYNC_BANK_CHANGE &&
          static_cast<const cAsyncValueMsg&>(message).value == bank) {
        WaitForCorvathEvent(gate, CORVATH_INFINITE);
      }
    };
  }

  // Positions of the notifications of one type, and the refresh ticks between them.
  std::vector<size_t> Positions(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<size_t> at;
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].rfind(prefix, 0) == 0) at.push_back(i);
    return at;
  }
  static size_t TicksBetween(const std::vector<std::string>& log, size_t from, size_t to) {
    size_t ticks = 0;
    for (size_t i = from; i < to; ++i) ticks += log[i] == "T" ? 1 : 0;
    return ticks;
  }

  cRemotePeer peer;
  void* gate = CreateCorvathEvent();
  cFakeScreens* screens = nullptr;
  std::unique_ptr<cRemoteBridge> bridge;
};

TEST_F(BridgeQueueTest, HandlesOneNotificationPerTickInOrder) {
  MakeBridge();
  screens->recordTicks = true;
  for (u32 bank = 0; bank < 6; ++bank) bridge->SignalBankChange(bank);
  EXPECT_TRUE(screens->Log().empty());  // nothing is handled before Start
  ASSERT_EQ(0, bridge->Start());
  ASSERT_TRUE(screens->WaitUntil([&] { return screens->Saw("S5:5"); }));

  const std::vector<std::string> log = screens->Log();
  const std::vector<size_t> banks = Positions(log, "S5:");
  ASSERT_EQ(6u, banks.size());
  for (size_t i = 0; i < banks.size(); ++i) {
    EXPECT_EQ("S5:" + std::to_string(i), log[banks[i]]);
    if (i > 0) {
      EXPECT_GE(TicksBetween(log, banks[i - 1], banks[i]), 1u) << "two in one tick";
    }
  }
}

TEST_F(BridgeQueueTest, AWaitingPostReturnsOnceHandledAndNeverWaitsOnTheDisplayThread) {
  MakeBridge();
  // Not running: a waiting post is queued without waiting.
  EXPECT_EQ(0, bridge->mSignalMachineChange(1, 1));
  EXPECT_FALSE(screens->Saw("S4:1"));

  ASSERT_EQ(0, bridge->Start());
  EXPECT_EQ(0, bridge->mSignalMachineChange(3, 1));
  EXPECT_TRUE(screens->Saw("S4:1"));
  EXPECT_TRUE(screens->Saw("S4:3"));

  // On the display thread itself the same post is queued behind and handled later.
  screens->onSignal = [this](const cAsyncMsg& message) {
    if (message.Type() == ASYNC_BANK_CHANGE) bridge->mSignalMachineChange(9, 1);
  };
  bridge->SignalBankChange(7);
  EXPECT_TRUE(screens->WaitUntil([&] { return screens->Saw("S4:9"); }));
}

TEST_F(BridgeQueueTest, StopReleasesAPosterWaitingBehindABusyDisplayThread) {
  MakeBridge();
  BlockDisplayAt(1);
  ASSERT_EQ(0, bridge->Start());
  bridge->SignalBankChange(1);
  ASSERT_TRUE(screens->WaitUntil([&] { return screens->Saw("S5:1"); }));

  ERRVAL posted = -1;
  std::thread poster([&] { posted = bridge->mSignalMachineChange(4, 1); });
  while (bridge->QueuedNotifications() < 2) std::this_thread::yield();  // it waits now
  std::thread stopper([&] { bridge->Stop(); });
  while (bridge->IsRunning()) std::this_thread::yield();
  SetCorvathEvent(gate);
  stopper.join();
  poster.join();
  // Released unhandled; the message left in the queue is freed with the bridge.
  EXPECT_EQ(0, posted);
  EXPECT_FALSE(screens->Saw("S4:4"));
}

TEST_F(BridgeQueueTest, AFullQueueRefusesAWaitingPostInsteadOfLosingIt) {
  MakeBridge();
  BlockDisplayAt(0);
  ASSERT_EQ(0, bridge->Start());
  bridge->SignalBankChange(0);
  ASSERT_TRUE(screens->WaitUntil([&] { return screens->Saw("S5:0"); }));
  for (u32 bank = 1; bank <= 2100; ++bank) bridge->SignalBankChange(bank);

  EXPECT_EQ(ERRVAL_LIST_FULL, bridge->mSignalMachineChange(2, 1));
  SetCorvathEvent(gate);
  EXPECT_EQ(0, bridge->Stop());
  EXPECT_FALSE(screens->Saw("S4:2"));
}

TEST_F(BridgeQueueTest, TimecodeLockSlowsTheRefreshUntilAutomationStops) {
  MakeBridge();
  bridge->SignalTimecodeLock(1);
  EXPECT_TRUE(bridge->IsTimecodeLocked());  // at once, before the message is handled
  bridge->SignalAutomationRunning(0, false);
  EXPECT_FALSE(bridge->IsTimecodeLocked());
  bridge->SignalTimecodeLock(1);
  for (u32 bank = 0; bank < 10; ++bank) bridge->SignalBankChange(bank);
  screens->recordTicks = true;
  ASSERT_EQ(0, bridge->Start());
  ASSERT_TRUE(screens->WaitUntil([&] { return screens->Saw("S5:9"); }));
  std::vector<std::string> log = screens->Log();
  std::vector<size_t> banks = Positions(log, "S5:");
  EXPECT_LE(TicksBetween(log, banks.front(), banks.back()), 2u);  // every 5th tick

  bridge->SignalAutomationRunning(0, false);
  for (u32 bank = 10; bank < 20; ++bank) bridge->SignalBankChange(bank);
  ASSERT_TRUE(screens->WaitUntil([&] { return screens->Saw("S5:19"); }));
  log = screens->Log();
  banks = Positions(log, "S5:");
  EXPECT_GE(TicksBetween(log, banks[10], banks[19]), 9u);  // every tick again
}

// With nothing to show the display thread stops ticking (the keep-alive wakes it without
// a refresh); a notification, a record from the remote and an attachment write by the core
// each bring a refresh at once.
TEST_F(BridgeQueueTest, AQuietScreenSleepsUntilANotificationARecordOrAnAttachmentWrite) {
  MakeBridge();
  screens->recordTicks = true;
  ASSERT_EQ(0, bridge->Start());
  const auto ticks = [&] {
    const std::vector<std::string> log = screens->Log();
    return TicksBetween(log, 0, log.size());
  };
  struct WAKE {
    const char* what;
    std::function<void()> act;
  };
  const WAKE wakes[] = {
      {"notification", [&] { bridge->SignalBankChange(1); }},
      {"record", [&] { EXPECT_TRUE(peer.SendKey(1, 1)); }},
      {"attachment write", [] { cAttachmentWriteLock writing; }},
  };
  for (const WAKE& wake : wakes) {
    const u32 begin = OsTickCount();
    while (!bridge->IsDisplayIdle() && OsTickCount() - begin < 15000) std::this_thread::yield();
    ASSERT_TRUE(bridge->IsDisplayIdle()) << "before the " << wake.what;
    const size_t before = ticks();
    wake.act();
    EXPECT_TRUE(screens->WaitUntil([&] { return ticks() > before; })) << wake.what;
  }
}

TEST_F(BridgeQueueTest, ALongTextIsQueuedAsItsFirst256Characters) {
  MakeBridge();
  const std::string text(300, 'x');
  bridge->SignalTextMessage(text.c_str());
  bridge->SignalTextMessage(nullptr);
  ASSERT_EQ(0, bridge->Start());
  ASSERT_TRUE(screens->WaitUntil([&] { return screens->Log().size() >= 2; }));
  EXPECT_TRUE(screens->lastText.empty());
  bridge->SignalTextMessage(text.c_str());
  ASSERT_TRUE(screens->WaitUntil([&] { return screens->Log().size() >= 3; }));
  EXPECT_EQ(std::string(256, 'x'), screens->lastText);
}

}  // namespace
