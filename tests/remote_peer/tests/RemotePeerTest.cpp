/*
 * Tests the remote test peer from its frame codec up: byte-exact encodings and decoder error
 * counts, the screen model's handling of create, show, command, destroy and timer records, then
 * whole peers on a serial line. The PeerOnLine fixture builds a peer, opens a bare port on its
 * device and plays the mainframe's side with hand-built frames, reading the peer's answers through
 * NextRecord, which skips heartbeats. Open has to run before Send or NextRecord in each test.
 */
#include "platform/os/Clock.h"
#include "tests/remote_peer/PeerFrameCodec.h"
#include "tests/remote_peer/cRemotePeer.h"
#include "tests/remote_peer/cRemoteScreenModel.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<u8>;

// Used both as the per-byte read timeout and as the limit of every WaitUntil.
constexpr u32 kWaitMs = 10000;

TEST(PeerFrameCodec, EncodesAndDecodesLikeTheRemote) {
  // Byte-exact expectations, so any change in the encoder's output fails here.
  EXPECT_EQ(EncodePeerFrame({}), (Bytes{0xF0, 0x00, 0x00, 0xF7}));
  EXPECT_EQ(EncodePeerFrame({0x78, 0x78}), (Bytes{0xF0, 0x78, 0x78, 0xFF, 0x70, 0x00, 0xF7}));
  EXPECT_EQ(EncodePeerFrame({0xF9, 0x02}), (Bytes{0xF0, 0xFF, 0x79, 0x02, 0xFF, 0x7B, 0x00, 0xF7}));

  cPeerFrameDecoder decoder;
  Bytes delivered;
  // A bare XON/XOFF inside a frame is dropped, a bad frame counted, a good one delivered.
  const Bytes line{0xF0, 0x05, 0xF9, 0x00, 0x0D, 0xFB, 0x00, 0x00, 0x00, 0x12, 0x00, 0xF7,
                   0xF0, 0x02, 0x01, 0x00, 0x00, 0xF7};
  // good counts the bytes on which Feed reported a finished good frame.
  int good = 0;
  for (u8 byte : line) {
    if (decoder.Feed(byte)) {
      ++good;
      delivered = decoder.Payload();
    }
  }
  EXPECT_EQ(good, 1);
  EXPECT_EQ(delivered, (Bytes{0x05, 0x00, 0x0D, 0x00, 0x00, 0x00}));
  EXPECT_EQ(decoder.BareFlowBytes(), 2u);
  EXPECT_EQ(decoder.BadFrames(), 1u);

  // Every byte cycles through 0xF0 to 0xFF, the range of the frame's start and end bytes, and 1024
  // of them must come back unchanged; the same decoder is reused, so it also has to recover after
  // the bad frame above.
  Bytes big(1024);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<u8>(0xF0 + i % 16);
  good = 0;
  for (u8 byte : EncodePeerFrame(big)) good += decoder.Feed(byte) ? 1 : 0;
  EXPECT_EQ(good, 1);
  EXPECT_EQ(decoder.Payload(), big);
}

TEST(RemoteScreenModel, FollowsCreateStateCommandAndDestroy) {
  cRemoteScreenModel screen;
  // Object 64 of type 1 with p1 2 and p2 to p5 as the little-endian pairs 10, 20, 30, 40.
  EXPECT_TRUE(screen.Apply({1, 64, 1, 2, 10, 0, 20, 0, 30, 0, 40, 0}, 0));
  EXPECT_TRUE(screen.Apply({3, 64, 1}, 0));
  // Command 0x0401 (1025) to object 64 with an empty part 1 and part 2 'A', 0.
  EXPECT_TRUE(screen.Apply({4, 64, 0x01, 0x04, 0, 0, 2, 0, 'A', 0}, 0));
  // Command 0x0402 to the fixed screen with part 1 {3, 0} and an empty part 2.
  EXPECT_TRUE(screen.Apply({4, 0, 0x02, 0x04, 2, 0, 0, 0, 3, 0}, 0));
  const auto box = screen.Object(64);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->type, 1);
  EXPECT_EQ(box->p5, 40);
  EXPECT_TRUE(box->shown);
  EXPECT_EQ(screen.LastCommand(64, 1025), (Bytes{'A', 0}));
  ASSERT_EQ(screen.FixedScreenCommands().size(), 1u);
  EXPECT_EQ(screen.FixedScreenCommands()[0].part1, (Bytes{3, 0}));

  // Malformed records and records for missing objects are refused.
  const Bytes refused[] = {{}, {1, 64, 1}, {2, 99}, {3, 99, 1}, {4, 64, 0x01, 0x04, 5, 0, 0, 0}, {9}};
  for (const Bytes& r : refused) EXPECT_FALSE(screen.Apply(r, 0)) << ::testing::PrintToString(r);
  EXPECT_EQ(screen.Errors(), 6u);
  // An id is unique while its object lives: a second create is an error.
  EXPECT_FALSE(screen.Apply({1, 64, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0));
  // The refused create still replaced object 64, so the destroy below finds it.
  EXPECT_EQ(screen.Errors(), 7u);

  EXPECT_TRUE(screen.Apply({2, 64}, 0));
  EXPECT_FALSE(screen.HasObject(64));
}

TEST(RemoteScreenModel, KeepsTheLastCommandPerRow) {
  cRemoteScreenModel screen;
  ASSERT_TRUE(screen.Apply({1, 65, 13, 0, 4, 0, 0, 0, 0, 0, 0, 0}, 0));
  // Same command 1025 twice, told apart only by the two-byte part 1 rows {0, 1} and {1, 1}.
  ASSERT_TRUE(screen.Apply({4, 65, 0x01, 0x04, 2, 0, 2, 0, 0x00, 0x01, 'A', 0}, 0));
  ASSERT_TRUE(screen.Apply({4, 65, 0x01, 0x04, 2, 0, 2, 0, 0x01, 0x01, 'B', 0}, 0));
  EXPECT_EQ(screen.LastCommandFor(65, 1025, {0x00, 0x01}), (Bytes{'A', 0}));
  EXPECT_EQ(screen.LastCommandFor(65, 1025, {0x01, 0x01}), (Bytes{'B', 0}));
  // A row that was never sent has no value even though the command was.
  EXPECT_FALSE(screen.LastCommandFor(65, 1025, {0x02, 0x01}).has_value());
  // Without the part 1 filter the newest command, row {1, 1}, wins.
  EXPECT_EQ(screen.LastCommand(65, 1025), (Bytes{'B', 0}));
}

TEST(RemoteScreenModel, TimersStartStopAndExpireOnce) {
  cRemoteScreenModel screen;
  ASSERT_TRUE(screen.Apply({1, 3, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0));
  // Period F4 01 00 00 (500) started at tick 1000, so it is due at 1500.
  ASSERT_TRUE(screen.Apply({4, 3, 0x01, 0x04, 4, 0, 2, 0, 0xF4, 0x01, 0, 0, 3, 0}, 1000));
  EXPECT_TRUE(screen.IsTimerRunning(3));
  // 1499 is one tick short; 1500 is exactly due.
  EXPECT_TRUE(screen.DueTimers(1499).empty());
  EXPECT_EQ(screen.DueTimers(1500), (Bytes{3}));
  // DueTimers leaves the timer running; ExpireTimer ends it, and only once.
  EXPECT_TRUE(screen.ExpireTimer(3));
  EXPECT_FALSE(screen.ExpireTimer(3));

  // Period 0x32 (50) starts the expired timer again, so the stop below has something to stop.
  ASSERT_TRUE(screen.Apply({4, 3, 0x01, 0x04, 4, 0, 2, 0, 0x32, 0, 0, 0, 3, 0}, 0));
  ASSERT_TRUE(screen.Apply({4, 3, 0x01, 0x04, 4, 0, 2, 0, 0, 0, 0, 0, 3, 0}, 0));  // period 0 stops
  EXPECT_FALSE(screen.IsTimerRunning(3));
}

// The mainframe's side here is a bare port speaking hand-made frames.
class PeerOnLine : public ::testing::Test {
protected:
  // A failed ASSERT in this void helper only returns from the helper, so the test goes on with
  // what was set up.
  void Open(const REMOTE_PEER_OPTIONS& options) {
    peer = std::make_unique<cRemotePeer>(options);
    // The peer is built first because the port attaches to the device the peer reports.
    ASSERT_TRUE(line.Open(peer->DevicePath().c_str()));
    ASSERT_TRUE(peer->Start());
  }

  void Send(const Bytes& frame) {
    // One-second write timeout; a short or failed write ends the helper.
    ASSERT_EQ(line.Write(frame.data(), static_cast<u32>(frame.size()), 1000), SERIAL_RESULT::OK);
  }

  // The next good frame from the peer that is not its heartbeat.
  Bytes NextRecord() {
    cPeerFrameDecoder decoder;
    u8 byte;
    // Gives up when no byte comes within kWaitMs, returning an empty record that no expectation
    // matches; a fresh decoder per call loses nothing since reading stops at the last byte of the
    // returned frame.
    while (line.ReadByte(&byte, kWaitMs) == SERIAL_RESULT::OK) {
      if (decoder.Feed(byte) && decoder.Payload() != Bytes{5, 7}) return decoder.Payload();
    }
    return {};
  }

  std::unique_ptr<cRemotePeer> peer;
  cSerialPort line;
};

TEST_F(PeerOnLine, PlaysTheRemotesSideOfTheHandshake) {
  REMOTE_PEER_OPTIONS options;
  // A short heartbeat period, so heartbeats do come between the answers and NextRecord has to skip
  // them.
  options.heartbeatMs = 50;
  // This byte comes back in the firmware version answer below.
  options.firmware[0] = 3;
  Open(options);
  Send(EncodePeerFrame({1, 64, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(peer->WaitUntil([&] { return peer->HasObject(64); }, kWaitMs));
  Send({0xF0, 5, 0, 2, 0, 0, 0, 7, 0, 0xF7});  // restart request
  EXPECT_EQ(NextRecord(), (Bytes{5, 10}));
  // The restarted application has forgotten its screen.
  EXPECT_FALSE(peer->HasObject(64));
  Send({0xF0, 5, 0, 3, 0, 0, 0, 8, 0, 0xF7});  // firmware version request
  EXPECT_EQ(NextRecord(), (Bytes{5, 2, 3, 0, 'A', 1}));
  Send({0xF0, 5, 0, 9, 0, 0, 0, 14, 0, 0xF7});  // are you there
  EXPECT_EQ(NextRecord(), (Bytes{5, 8}));
  // The answer can be read before the peer has counted the request, so that count is awaited; the
  // restart request (2) must have been counted once.
  EXPECT_TRUE(peer->WaitUntil([&] { return peer->SystemMessageCount(9) == 1; }, kWaitMs));
  EXPECT_EQ(peer->SystemMessageCount(2), 1u);
}

TEST_F(PeerOnLine, RunsRemoteTimersOrLetsTheTestFireThem) {
  REMOTE_PEER_OPTIONS manual;
  // A one-minute heartbeat keeps heartbeats out of these reads.
  manual.heartbeatMs = 60000;
  manual.manualTimers = true;
  Open(manual);
  // No timer exists yet, so firing one fails.
  EXPECT_FALSE(peer->FireTimer(3));
  Send(EncodePeerFrame({1, 3, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  Send(EncodePeerFrame({4, 3, 0x01, 0x04, 4, 0, 2, 0, 0x01, 0, 0, 0, 3, 0}));  // 1 ms
  ASSERT_TRUE(peer->WaitUntil([&] { return peer->IsTimerRunning(3); }, kWaitMs));
  // In manual mode the 1 ms timer waits for the test; firing it sends the timer-expired record {4,
  // id}.
  EXPECT_TRUE(peer->FireTimer(3));
  EXPECT_EQ(NextRecord(), (Bytes{4, 3}));

  // The peer goes before its line is closed; the second peer is opened with its own options.
  peer.reset();
  line.Close();
  REMOTE_PEER_OPTIONS automatic;
  automatic.heartbeatMs = 60000;
  Open(automatic);
  Send(EncodePeerFrame({1, 78, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  Send(EncodePeerFrame({4, 78, 0x01, 0x04, 4, 0, 2, 0, 0x05, 0, 0, 0, 78, 0}));  // 5 ms
  // In automatic mode the 5 ms timer expires by itself and, being one-shot, is not running
  // afterwards.
  EXPECT_EQ(NextRecord(), (Bytes{4, 78}));
  EXPECT_FALSE(peer->IsTimerRunning(78));
}

TEST_F(PeerOnLine, SilentRemoteSendsNothingUntilItSpeaksAgain) {
  REMOTE_PEER_OPTIONS options;
  options.heartbeatMs = 20;
  Open(options);
  cPeerFrameDecoder decoder;
  u8 byte;
  bool heartbeat = false;
  while (!heartbeat && line.ReadByte(&byte, kWaitMs) == SERIAL_RESULT::OK) heartbeat = decoder.Feed(byte);
  ASSERT_TRUE(heartbeat);
  EXPECT_EQ(decoder.Payload(), (Bytes{5, 7}));

  peer->SetSilent(true);
  Send(EncodePeerFrame({5, 0, 2, 0, 0, 0}));  // ignored while silent
  // Drain what was on its way, then nothing comes for many heartbeat periods.
  while (line.ReadByte(&byte, 200) == SERIAL_RESULT::OK) {
  }
  EXPECT_EQ(line.ReadByte(&byte, 200), SERIAL_RESULT::TIMEOUT);
  // The restart request sent while silent was never counted.
  EXPECT_EQ(peer->SystemMessageCount(2), 0u);

  peer->SetSilent(false);
  // Any byte at all after unsilencing shows that the peer speaks again.
  ASSERT_EQ(line.ReadByte(&byte, kWaitMs), SERIAL_RESULT::OK);
}

// Attached to a device the mainframe side made (as a host prints it), the peer speaks the
// same handshake and notices when that side closes the line.
TEST_F(PeerOnLine, AttachesToAnExistingDeviceAndSeesItClose) {
  // A path that does not exist leaves the peer with an empty device path.
  const cRemotePeer missing("/dev/orvex-no-such-device", REMOTE_PEER_OPTIONS{});
  EXPECT_EQ(missing.DevicePath(), "");

  // The fixture's port here owns a pseudo-terminal, and the peer attaches to its slave path.
  ASSERT_TRUE(line.OpenPseudoTerminal());
  REMOTE_PEER_OPTIONS options;
  options.heartbeatMs = 60000;
  peer = std::make_unique<cRemotePeer>(line.SlavePath(), options);
  EXPECT_EQ(peer->DevicePath(), line.SlavePath());
  ASSERT_TRUE(peer->Start());
  Send(EncodePeerFrame({5, 0, 2, 0, 0, 0}));  // restart request
  EXPECT_EQ(NextRecord(), (Bytes{5, 10}));
  EXPECT_FALSE(peer->LineClosed());

  // Closing the owning side is what the peer must notice.
  line.Close();
  EXPECT_TRUE(peer->WaitUntil([&] { return peer->LineClosed(); }, kWaitMs));
  EXPECT_EQ(peer->SystemMessageCount(2), 1u);
}

TEST_F(PeerOnLine, SendsEveryRemoteRecordKind) {
  REMOTE_PEER_OPTIONS options;
  options.heartbeatMs = 60000;
  Open(options);
  // Each call must give one record: its kind byte, then its arguments in order, e.g. SendKey(0xF0,
  // 1) gives {1, 0xF0, 1}.
  ASSERT_TRUE(peer->SendKey(0xF0, 1));
  EXPECT_EQ(NextRecord(), (Bytes{1, 0xF0, 1}));
  ASSERT_TRUE(peer->SendFader(2, 128));
  EXPECT_EQ(NextRecord(), (Bytes{2, 2, 128}));
  ASSERT_TRUE(peer->SendJoystick(115, 230));
  EXPECT_EQ(NextRecord(), (Bytes{3, 115, 230}));
  ASSERT_TRUE(peer->SendKeyboardKey(0x0D, 0));
  EXPECT_EQ(NextRecord(), (Bytes{6, 0x0D, 0}));
  // A system message carries kind 5, its number, then its data bytes.
  ASSERT_TRUE(peer->SendSystemMessage(5, {8, 0x1C}));
  EXPECT_EQ(NextRecord(), (Bytes{5, 5, 8, 0x1C}));
}

}  // namespace
