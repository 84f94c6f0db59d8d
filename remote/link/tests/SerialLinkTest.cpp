#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"
#include "platform/serial/SerialPortMap.h"
#include "remote/link/LinkFrame.h"
#include "remote/link/cLinkMonitor.h"
#include "remote/link/cSerialLink.h"
#include "remote/link/cSystemMessageHandler.h"
#include "remote/link/tests/FakeLinkHost.h"
#include "tests/remote_peer/cRemotePeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

using Bytes = std::vector<u8>;

constexpr u32 kWaitMs = 15000;

// The mainframe side of one remote, as far as the link goes: the serial link, its sender,
// the link monitor with a short period, the system-message handler and a command thread
// that hands system records to the handler and keeps every other record.
class LinkHarness {
public:
  explicit LinkHarness(const std::string& device)
      : mArrived(CreateCorvathEvent()), mChanged(CreateCorvathEvent()), mLock(CreateCorvathMutex()) {
    SetSerialPortDevice("COM1:", device.c_str());
    host.onChange = [this](u32 state) {
      if (state == 0) monitor.SetKeepAliveFlag(false);  // link-down clears the keep-alive
      SetCorvathEvent(mChanged);
    };
  }

  ~LinkHarness() {
    monitor.Stop();
    mRunning = 0;
    SetCorvathEvent(mArrived);
    WaitForCorvathThreadEnd(&mCommandThread, CORVATH_INFINITE);
    link.Stop();
    SetSerialPortDevice("COM1:", "");
    DeleteCorvathMutex(mLock);
    DeleteCorvathEvent(mChanged);
    DeleteCorvathEvent(mArrived);
  }

  bool Start() {
    mRunning = 1;
    if (!mCommandThread.LaunchCorvathThread(CommandThread, this, CORVATH_PRIORITY_NORMAL, nullptr,
                                            "Test Command Thread")) {
      return false;
    }
    return link.Start(&monitor) == 0 && monitor.Start() == 0;
  }

  std::vector<Bytes> Received() const {
    WaitForCorvathMutex(mLock, CORVATH_INFINITE);
    std::vector<Bytes> copy = mReceived;
    ReleaseCorvathMutex(mLock);
    return copy;
  }

  bool WaitUntil(const std::function<bool()>& condition) {
    const u32 begin = OsTickCount();
    while (!condition()) {
      const u32 spent = OsTickCount() - begin;
      if (spent >= kWaitMs) return false;
      WaitForCorvathEvent(mChanged, kWaitMs - spent);
    }
    return true;
  }

  bool LinkIs(u32 state) const {
    const std::vector<u32> states = host.States();
    return !states.empty() && states.back() == state;
  }

private:
  void* mArrived;
  void* mChanged;
  void* mLock;

public:
  cFakeLinkHost host;
  cSerialLink link{PELLORAN_COM1, mArrived};
  cLinkSender sender{&link};
  cLinkMonitor monitor{PELLORAN_COM1, &sender, &host, 60};
  cSystemMessageHandler handler{&monitor, &host};

private:

  static void CommandThread(void* argument) {
    auto* self = static_cast<LinkHarness*>(argument);
    while (WaitForCorvathEvent(self->mArrived, CORVATH_INFINITE) && self->mRunning.load() != 0) {
      cReceiveQueue& queue = self->link.ReceiveQueue();
      while (!queue.IsEmpty()) {
        const LINK_RECEIVED_RECORD& record = queue.Front();
        if (record.length != 0 && record.data[0] == REMOTE_SYSTEM_MESSAGE) {
          self->handler.Handle(record);
        } else {
          WaitForCorvathMutex(self->mLock, CORVATH_INFINITE);
          self->mReceived.emplace_back(record.data, record.data + record.length);
          ReleaseCorvathMutex(self->mLock);
        }
        queue.Pop();
        SetCorvathEvent(self->mChanged);
      }
    }
  }

  std::atomic<u32> mRunning{0};
  cCorvathThreadBlock mCommandThread;
  std::vector<Bytes> mReceived;
};

REMOTE_PEER_OPTIONS FastPeer() {
  REMOTE_PEER_OPTIONS options;
  options.heartbeatMs = 20;
  options.manualTimers = true;
  return options;
}

TEST(SerialLink, StartRefusesUnknownLinksUnmappedPortsAndASecondStart) {
  void* arrived = CreateCorvathEvent();
  {
    cSerialLink badNumber(2, arrived);
    EXPECT_EQ(badNumber.Start(nullptr), -1);
    cSerialLink unmapped(PELLORAN_COM2, arrived);
    SetSerialPortDevice("COM2:", "");
    EXPECT_EQ(unmapped.Start(nullptr), -1);

    cRemotePeer peer;
    SetSerialPortDevice("COM2:", peer.DevicePath().c_str());
    cSerialLink link(PELLORAN_COM2, arrived);
    EXPECT_EQ(link.Start(nullptr), 0);
    EXPECT_EQ(link.Start(nullptr), -1);
    cSerialLink other(PELLORAN_COM2, arrived);
    EXPECT_EQ(other.Start(nullptr), -1);  // the port is held
    EXPECT_EQ(link.Stop(), 0);
    EXPECT_EQ(link.Start(nullptr), 0);  // a stopped link starts again
    SetSerialPortDevice("COM2:", "");
  }  // destroyed while running: the threads end before the queues go
  DeleteCorvathEvent(arrived);
}

// The largest record, made of nothing but special bytes, crosses the line byte-exactly;
// and the largest record the mainframe receives (30 bytes) does too.
TEST(SerialLink, RoundTripOfRecordsFullOfSpecialBytes) {
  cRemotePeer peer(FastPeer());
  LinkHarness harness(peer.DevicePath());
  ASSERT_TRUE(harness.Start());
  ASSERT_TRUE(peer.Start());

  Bytes part2(LINK_RECORD_MAX - LINK_OBJECT_COMMAND_HEADER);
  const u8 specials[] = {0xF0, 0xF7, 0xF9, 0xFB, 0xFF};
  for (size_t i = 0; i < part2.size(); ++i) part2[i] = specials[i % 5];
  ASSERT_EQ(harness.sender.SendObjectCommand(0, 1040, 0, nullptr, static_cast<u16>(part2.size()),
                                             part2.data(), 1, 0),
            0);
  Bytes expected{4, 0, 0x10, 0x04, 0, 0, 0xF8, 0x03};
  std::copy(part2.begin(), part2.end(), std::back_inserter(expected));
  ASSERT_EQ(expected.size(), LINK_RECORD_MAX);
  ASSERT_TRUE(peer.WaitUntil(
      [&] {
        for (const Bytes& r : peer.Records()) {
          if (r == expected) return true;
        }
        return false;
      },
      kWaitMs));
  EXPECT_EQ(peer.BadFrames(), 0u);
  EXPECT_EQ(peer.BareFlowBytes(), 0u);

  Bytes fromRemote{6};
  for (size_t i = 1; i < LINK_RECEIVED_RECORD_SIZE - 2; ++i) fromRemote.push_back(specials[i % 5]);
  ASSERT_TRUE(peer.SendRecord(fromRemote));
  ASSERT_TRUE(harness.WaitUntil([&] { return !harness.Received().empty(); }));
  EXPECT_EQ(harness.Received().front(), fromRemote);
}

// Damaged input from the line produces no record and spoils nothing after it.
TEST(SerialLink, DropsBadShortAndOverlongFramesFromTheLine) {
  cRemotePeer peer(FastPeer());
  LinkHarness harness(peer.DevicePath());
  ASSERT_TRUE(harness.Start());
  ASSERT_TRUE(peer.Start());
  ASSERT_TRUE(peer.SendRawBytes({0xF0, 0x01, 0x05, 0x00, 0x07, 0x00, 0xF7}));  // bad checksum
  ASSERT_TRUE(peer.SendRecord({2, 3}));                                          // too short
  Bytes overLong(40, 0x01);
  overLong[0] = 1;
  ASSERT_TRUE(peer.SendRecord(overLong));
  ASSERT_TRUE(peer.SendRawBytes({0xF0, 0x01, 0xFF}));  // damaged, ends in an escape
  ASSERT_TRUE(peer.SendKey(0x20, 0));
  ASSERT_TRUE(harness.WaitUntil([&] { return !harness.Received().empty(); }));
  EXPECT_EQ(harness.Received(), (std::vector<Bytes>{{1, 0x20, 0}}));
}

// The done-when scenario: handshake, every record kind in both directions, silence and
// return of the remote.
TEST(SerialLink, ExchangesEveryRecordKindAndSurvivesASilentRemote) {
  cRemotePeer peer(FastPeer());
  LinkHarness harness(peer.DevicePath());
  ASSERT_TRUE(harness.Start());
  ASSERT_TRUE(peer.Start());

  // Handshake: running -> restart request -> restarted -> running counts -> link up.
  ASSERT_TRUE(harness.WaitUntil([&] { return harness.LinkIs(1); }));
  EXPECT_GE(peer.SystemMessageCount(2), 1u);

  // Mainframe to remote: every record kind.
  auto& sender = harness.sender;
  const u8 text[] = {'O', 'K', 0};
  const u8 timerStart[] = {0xF4, 0x01, 0, 0};  // 500 ms
  const u8 timerId[] = {3, 0};
  ASSERT_EQ(sender.CreateObject(64, 1, 0, 10, 20, 300, 40), 0);
  ASSERT_EQ(sender.SetObjectState(64, 1), 0);
  ASSERT_EQ(sender.SendObjectCommand(64, 1025, 0, nullptr, sizeof text, text, 1, 0), 0);
  ASSERT_EQ(sender.CreateObject(3, 7, 0, 0, 0, 0, 0), 0);
  ASSERT_EQ(sender.SendObjectCommand(3, 1025, 4, timerStart, 2, timerId, 1, 0), 0);
  ASSERT_EQ(sender.CreateObject(65, 2, 0, 0, 0, 0, 0), 0);
  ASSERT_EQ(sender.DestroyObject(65), 0);
  ASSERT_EQ(sender.SendSystemMessage(3, 0, nullptr), 0);
  ASSERT_TRUE(peer.WaitUntil([&] { return peer.Records().size() >= 8 && peer.IsTimerRunning(3) &&
                                          peer.SystemMessageCount(3) >= 1; },
                             kWaitMs));
  peer.InspectScreen([](const cRemoteScreenModel& screen) {
    const auto box = screen.Object(64);
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(box->shown);
    EXPECT_EQ(box->p4, 300);
    EXPECT_EQ(screen.LastCommand(64, 1025), (Bytes{'O', 'K', 0}));
    EXPECT_FALSE(screen.HasObject(65));
  });
  ASSERT_TRUE(harness.WaitUntil([&] { return harness.host.Firmware() == Bytes{2, 0, 'A'}; }));

  // Remote to mainframe: every record kind (system messages went to the handler above).
  ASSERT_TRUE(peer.SendKey(0x41, 0));
  ASSERT_TRUE(peer.SendFader(7, 0xF9));
  ASSERT_TRUE(peer.SendJoystick(230, 0));
  ASSERT_TRUE(peer.FireTimer(3));
  EXPECT_FALSE(peer.FireTimer(3));  // one-shot
  ASSERT_TRUE(peer.SendKeyboardKey(0xFF, 1));
  const std::vector<Bytes> expected{{1, 0x41, 0}, {2, 7, 0xF9}, {3, 230, 0}, {4, 3}, {6, 0xFF, 1}};
  ASSERT_TRUE(harness.WaitUntil([&] { return harness.Received().size() >= expected.size(); }));
  EXPECT_EQ(harness.Received(), expected);

  // The remote goes silent: the link goes down; it comes back: the handshake runs again.
  const u32 restartsBefore = peer.SystemMessageCount(2);
  peer.SetSilent(true);
  ASSERT_TRUE(harness.WaitUntil([&] { return harness.LinkIs(0); }));
  EXPECT_FALSE(harness.monitor.IsKeepAliveSet());
  peer.SetSilent(false);
  ASSERT_TRUE(harness.WaitUntil([&] { return harness.LinkIs(1); }));
  EXPECT_GT(peer.SystemMessageCount(2), restartsBefore);

  ASSERT_EQ(sender.DestroyObject(64), 0);
  ASSERT_TRUE(peer.WaitUntil([&] { return !peer.HasObject(64); }, kWaitMs));
  ASSERT_TRUE(peer.SendKey(0x42, 1));
  ASSERT_TRUE(harness.WaitUntil([&] { return harness.Received().size() > expected.size(); }));
  EXPECT_EQ(harness.Received().back(), (Bytes{1, 0x42, 1}));
}

// A busy normal queue lets one streaming record through after each normal record, so
// meters never wait behind more than one record; records of each queue keep their order.
TEST(SerialLink, StreamingRecordsPassOneAfterEachNormalRecord) {
  REMOTE_PEER_OPTIONS quiet = FastPeer();
  quiet.heartbeatMs = 60000;
  cRemotePeer peer(quiet);
  SetSerialPortDevice("COM1:", peer.DevicePath().c_str());
  void* arrived = CreateCorvathEvent();
  {
    cSerialLink link(PELLORAN_COM1, arrived);
    cLinkSender sender(&link);
    // Queued before the link runs, so the writer finds both queues full at once.
    for (u8 i = 0; i < 3; ++i) {
      ASSERT_EQ(sender.SendObjectCommand(1, 1025, 0, nullptr, 1, &i, 1, 0), 0);
      const u8 streamed = static_cast<u8>(0x10 + i);
      ASSERT_EQ(sender.SendObjectCommand(0, 1037, 0, nullptr, 1, &streamed, 0, 1), 0);
    }
    ASSERT_EQ(sender.SendObjectCommand(1, 1025, 0, nullptr, 1, "\x03", 1, 0), 0);
    ASSERT_EQ(link.Start(nullptr), 0);
    ASSERT_TRUE(peer.Start());
    const auto objectCommands = [&] {
      std::vector<u8> order;
      for (const Bytes& r : peer.Records()) {
        if (r.size() == 9 && r[0] == LINK_OBJECT_COMMAND) order.push_back(r[8]);
      }
      return order;
    };
    ASSERT_TRUE(peer.WaitUntil([&] { return objectCommands().size() >= 7; }, kWaitMs));
    EXPECT_EQ(objectCommands(), (std::vector<u8>{0, 0x10, 1, 0x11, 2, 0x12, 3}));
  }
  SetSerialPortDevice("COM1:", "");
  DeleteCorvathEvent(arrived);
}

// A line that hangs up (here the device's other side is closed) takes a link that is up down
// at once: the watchdog's period is far longer than the wait, so only the hang-up can do it.
TEST(SerialLink, AHungUpLineTakesTheLinkDownAtOnce) {
  auto far = std::make_unique<cSerialPort>();
  ASSERT_TRUE(far->OpenPseudoTerminal());
  SetSerialPortDevice("COM1:", far->SlavePath().c_str());
  void* arrived = CreateCorvathEvent();
  void* down = CreateCorvathEvent();
  {
    cFakeLinkHost host;
    host.onChange = [down](u32 state) {
      if (state == 0) SetCorvathEvent(down);
    };
    cSerialLink link(PELLORAN_COM1, arrived);
    cLinkSender sender(&link);
    cLinkMonitor monitor(PELLORAN_COM1, &sender, &host, 600000);
    monitor.NoteHeard();
    monitor.WatchdogPeriod();
    ASSERT_TRUE(monitor.IsLinkUp());
    ASSERT_EQ(link.Start(&monitor), 0);
    ASSERT_EQ(monitor.Start(), 0);
    far.reset();
    EXPECT_TRUE(WaitForCorvathEvent(down, kWaitMs));
    monitor.Stop();
    EXPECT_FALSE(monitor.IsLinkUp());
    EXPECT_EQ(host.States(), (std::vector<u32>{1, 0}));
  }
  SetSerialPortDevice("COM1:", "");
  DeleteCorvathEvent(down);
  DeleteCorvathEvent(arrived);
}

// A remote that holds the line with XOFF stalls the writer; once the writer has given up,
// the link stops, and senders waiting for room are released instead of retrying for ever.
TEST(SerialLink, DeadWriterTakesTheLinkDownAndReleasesSenders) {
  cSerialPort far;
  ASSERT_TRUE(far.OpenPseudoTerminal());
  SetSerialPortDevice("COM1:", far.SlavePath().c_str());
  void* arrived = CreateCorvathEvent();
  {
    cSerialLink link(PELLORAN_COM1, arrived);
    cLinkSender sender(&link);
    ASSERT_EQ(link.Start(nullptr), 0);
    const u8 xoff = LINK_XOFF;
    ASSERT_EQ(far.Write(&xoff, 1, 1000), SERIAL_RESULT::OK);
    const Bytes big(1000, 0x55);
    for (int i = 0; i < 400 && !link.HasWriterFailed(); ++i) {
      ASSERT_EQ(sender.SendObjectCommand(1, 1025, 0, nullptr, 1000, big.data(), 1, 0), 0) << i;
    }
    EXPECT_TRUE(link.HasWriterFailed());
    EXPECT_FALSE(link.IsRunning());
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(sender.SendObjectCommand(1, 1025, 0, nullptr, 1000, big.data(), 0, 0), 0);
    }
  }
  SetSerialPortDevice("COM1:", "");
  DeleteCorvathEvent(arrived);
}

}  // namespace
