// The remote as a console, against the remote test peer on a pseudo-terminal: the boot
// walk and its one announcement, buttons and the PC keyboard typing into the command line,
// text out in pieces, what is not answered, a far side that never reads, and moving ports.
#include "diagnostics/remote/cRemoteLink.h"
#include "diagnostics/tests/DiagFixture.h"
#include "platform/serial/SerialPortMap.h"
#include "tests/remote_peer/cRemotePeer.h"

#include <chrono>
#include <mutex>

namespace {
constexpr u32 kGuardMs = 20000;  // only a link that never answers runs into it

// Counts the announcements that reach the main frame.
class cFrameDouble : public iUiTarget {
 public:
  void OnUiMessage(const UI_MESSAGE& message) override {
    if (message.id == DIAG_REMOTE_DETECTED) ++announced;
  }
  void OnUiTimer(u32) override {}
  u32 announced = 0;
};

// The system messages a peer received, as ids with their data lengths.
std::vector<std::pair<u16, u16>> SystemMessages(const cRemotePeer& peer) {
  std::vector<std::pair<u16, u16>> messages;
  for (const std::vector<u8>& record : peer.Records()) {
    if (record.size() >= 6 && record[0] == 5) messages.push_back({ReadLinkU16(&record[2]), ReadLinkU16(&record[4])});
  }
  return messages;
}

class RemoteLinkTest : public DiagFixture {
 protected:
  RemoteLinkTest() {
    driver.AnswerWaitsWith(0);
    loop.AddTarget("MainFrame", &frame);
  }
  ~RemoteLinkTest() override {
    link.reset();
    loop.RemoveTarget("MainFrame");
    SetSerialPortDevice("COM1:", nullptr);
    SetSerialPortDevice("COM2:", nullptr);
  }
  void MakeLink(s32 port) {
    link = std::make_unique<cRemoteLink>(
        *console, port,
        cRemoteLink::HOOKS{[this](char c) { typed += c; }, [this](const char* text) { reports.push_back(text); },
                           [this](const std::string& text) {
                             std::lock_guard<std::mutex> guard(statusLock);
                             status = text;
                           },
                           "MainFrame"});
  }
  // Runs the loop until typed holds count characters (or the guard ran out).
  void PumpUntilTyped(size_t count) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs);
    while (typed.size() < count && std::chrono::steady_clock::now() < guard) loop.WaitMessage(50);
  }

  cFrameDouble frame;
  std::unique_ptr<cRemoteLink> link;
  std::string typed;
  std::mutex statusLock;  // the status text comes from the dispatch thread
  std::string status;
  std::vector<std::string> reports;
};

TEST_F(RemoteLinkTest, ABootingRemoteIsWalkedToTextDisplayAndAnnouncedOnce) {
  cRemotePeer peer(BootFirmwarePeerOptions(4));
  SetSerialPortDevice("COM1:", peer.DevicePath().c_str());
  MakeLink(0);
  ASSERT_EQ(link->Start(), 0);
  ASSERT_TRUE(peer.Start());
  for (u32 boot = 1; boot <= 2; ++boot) {
    SCOPED_TRACE(boot);
    ASSERT_TRUE(peer.SendSystemMessage(6));  // rebooted
    ASSERT_TRUE(peer.WaitUntil([&] { return peer.SystemMessageCount(6) >= boot; }, kGuardMs));
    loop.PumpMessages();
    EXPECT_EQ(frame.announced, 1u) << "announced the first time only";
  }
  // are-you-there, firmware version, boot preference and begin-text, without data.
  const std::vector<std::pair<u16, u16>> expected = {{9, 0}, {3, 0}, {4, 0}, {6, 0}};
  std::vector<std::pair<u16, u16>> twice = expected;
  twice.insert(twice.end(), expected.begin(), expected.end());
  EXPECT_EQ(SystemMessages(peer), twice);
}

TEST_F(RemoteLinkTest, ButtonsAndTheKeyboardTypeIntoTheCommandLine) {
  cRemotePeer peer(BootFirmwarePeerOptions(0));
  SetSerialPortDevice("COM1:", peer.DevicePath().c_str());
  MakeLink(0);
  ASSERT_EQ(link->Start(), 0);
  ASSERT_TRUE(peer.Start());
  // Buttons 33 and 36: "0" and Enter.
  peer.SendSystemMessage(5, {33, 0});
  peer.SendSystemMessage(5, {36, 0});
  PumpUntilTyped(2);
  EXPECT_EQ(typed, "0\r");
  // Keyboard (button 80): Shift, a, Shift released, a, a lone Shift break, a, F3, keypad 1,
  // F1, Esc.
  typed.clear();
  for (u8 code : {0x12, 0x1C, 0xF0, 0x12, 0x1C, 0xF0, 0x12, 0x1C, 0x04, 0x69, 0x05, 0x76})
    peer.SendSystemMessage(5, {80, code});
  peer.SendSystemMessage(8);  // boot instruction, answered 3
  PumpUntilTyped(5);
  EXPECT_EQ(typed, std::string("Aaa\x01") + "1");
  // Esc, the last key, typed nothing. The answer to the message after it shows that the
  // key was handled.
  ASSERT_TRUE(peer.WaitUntil([&] { return peer.SystemMessageCount(3) >= 1; }, kGuardMs));
  std::lock_guard<std::mutex> guard(statusLock);
  EXPECT_EQ(status, "data: FFFFFFFF, Data[0]: 50, Data[1]: 76");
}

TEST_F(RemoteLinkTest, TextGoesOutInPiecesOfAtMost1016Bytes) {
  cRemotePeer peer(BootFirmwarePeerOptions(0));
  SetSerialPortDevice("COM1:", peer.DevicePath().c_str());
  MakeLink(0);
  ASSERT_EQ(link->Start(), 0);
  ASSERT_TRUE(peer.Start());
  link->Write(std::string(2000, 'x'));
  link->Write("");
  link->Write(">");
  ASSERT_TRUE(peer.WaitUntil([&] { return peer.SystemMessageCount(5) >= 3; }, kGuardMs));
  EXPECT_EQ(SystemMessages(peer), (std::vector<std::pair<u16, u16>>{{5, 1016}, {5, 984}, {5, 1}}));
}

TEST_F(RemoteLinkTest, OnlyWholeSystemRecordsAreAnsweredAndBadFramesAreCounted) {
  cRemotePeer peer(BootFirmwarePeerOptions(0));
  SetSerialPortDevice("COM1:", peer.DevicePath().c_str());
  MakeLink(0);
  ASSERT_EQ(link->Start(), 0);
  ASSERT_TRUE(peer.Start());
  peer.SendRecord({1, 6, 0});           // a key record whose byte 1 reads like "rebooted"
  peer.SendSystemMessage(8);            // a good one
  peer.SendRecord({5});                 // a system record without its message
  peer.SendRawBytes({0xF0, 5, 6, 0x00, 0x00, 0xF7});  // "rebooted" with a wrong checksum
  peer.SendSystemMessage(8);
  // Each boot instruction is answered 3; the peer's version then brings a 4. Records are
  // handled in order, so the two 4s come after everything sent before them.
  ASSERT_TRUE(peer.WaitUntil([&] { return peer.SystemMessageCount(4) >= 2; }, kGuardMs));
  EXPECT_EQ(peer.SystemMessageCount(3), 2u);
  EXPECT_EQ(SystemMessages(peer).size(), 4u) << "nothing answered the key record, the short record or the bad frame";
  EXPECT_EQ(link->BadChecksums(), 1u);
}

TEST_F(RemoteLinkTest, AFarSideThatNeverReadsEndsTheOutputOnceAndKeysStillType) {
  cSerialPort far;  // a line held open that nobody reads
  ASSERT_TRUE(far.OpenPseudoTerminal());
  SetSerialPortDevice("COM1:", far.SlavePath().c_str());
  MakeLink(0);
  ASSERT_EQ(link->Start(), 0);
  const std::string text(1000, 'y');
  while (link->SenderEnabled()) link->Write(text);
  link->Write(text);
  EXPECT_EQ(reports, (std::vector<std::string>{"Timed out sending system message to VexilII"}));
  // The reader still runs: a button typed at the far end reaches the command line.
  const u8 button[] = {0xF0, 5, 5, 33, 0, 5 + 5 + 33, 0, 0xF7};
  ASSERT_EQ(far.Write(button, sizeof button, 1000), SERIAL_RESULT::OK);
  PumpUntilTyped(1);
  EXPECT_EQ(typed, "0");
}

TEST_F(RemoteLinkTest, MovingAndStartingPorts) {
  MakeLink(0);
  EXPECT_EQ(link->Start(), -1) << "COM1 has no device";
  EXPECT_FALSE(link->IsStarted());
  cRemotePeer first(BootFirmwarePeerOptions(0)), second(BootFirmwarePeerOptions(0));
  SetSerialPortDevice("COM1:", first.DevicePath().c_str());
  SetSerialPortDevice("COM2:", second.DevicePath().c_str());
  link->SetPort(1);  // stopped: only stored
  EXPECT_FALSE(link->IsStarted());
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(second.Start());
  link->SetPort(0);
  ASSERT_EQ(link->Start(), 0);
  link->Write("one");
  ASSERT_TRUE(first.WaitUntil([&] { return first.SystemMessageCount(5) >= 1; }, kGuardMs));
  link->SetPort(1);  // started: moves
  EXPECT_TRUE(link->IsStarted());
  link->Write("two");
  ASSERT_TRUE(second.WaitUntil([&] { return second.SystemMessageCount(5) >= 1; }, kGuardMs));
  second.SendSystemMessage(8);
  // Answered 3; the peer's version then brings the last answer, 4.
  ASSERT_TRUE(second.WaitUntil([&] { return second.SystemMessageCount(4) >= 1; }, kGuardMs));
  EXPECT_EQ(SystemMessages(first), (std::vector<std::pair<u16, u16>>{{5, 3}})) << "nothing more on the old port";
  EXPECT_EQ(SystemMessages(second), (std::vector<std::pair<u16, u16>>{{5, 3}, {3, 0}, {4, 0}}));
}
}  // namespace
