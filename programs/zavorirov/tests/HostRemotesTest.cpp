// The host's remotes on a started core: a configured port is used as it is, an unconfigured
// one gets a pseudo-terminal cable whose printed far end a remote can open; a remote that
// leaves that end and comes back at once links up again as at first contact.
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "programs/zavorirov/HostRemotes.h"
#include "platform/serial/SerialPortMap.h"
#include "platform/serial/cSerialPort.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "remote/link/FixedScreenCommands.h"
#include "remote/link/LinkRecords.h"
#include "remote/link/SystemMessages.h"
#include "tests/remote_peer/PeerFrameCodec.h"
#include "tests/remote_peer/cRemotePeer.h"

#include <memory>
#include <regex>

namespace {

class HostRemotesTest : public DRAVTest {};

bool HasMeters(const cRemotePeer& peer) {
  bool meters = false;
  peer.InspectScreen([&](const cRemoteScreenModel& screen) {
    meters = screen.LastCommand(0, FIXED_SCREEN_METERS).has_value();
  });
  return meters;
}

// The remote holds objects the host created on it.
bool HasScreens(const cRemotePeer& peer) {
  bool created = false;
  peer.InspectScreen([&](const cRemoteScreenModel& screen) { created = !screen.Objects().empty(); });
  return created;
}

// The system messages a remote received, in order.
std::vector<u16> SystemMessagesOf(const cRemotePeer& peer) {
  std::vector<u16> ids;
  for (const std::vector<u8>& record : peer.Records())
    if (record.size() >= 6 && record[0] == LINK_SYSTEM_MESSAGE) ids.push_back(static_cast<u16>(record[2] | record[3] << 8));
  return ids;
}

TEST_F(HostRemotesTest, ConfiguredAndPseudoTerminalRemotesBothReachTheirBridges) {
  cDRAV* core = MakeCore(1);
  ASSERT_EQ(0, core->Startup());
  WriteFirmwareImage(mRoot, 2, 0, 'A');

  REMOTE_PEER_OPTIONS options;
  options.heartbeatMs = 500;
  cRemotePeer peer(options);
  ASSERT_TRUE(peer.Start());
  SetSerialPortDevice("COM1:", peer.DevicePath().c_str());
  SetSerialPortDevice("COM2:", "");

  testing::internal::CaptureStdout();
  StartHostRemotes(core, mCard.get(), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("Remote 1 (COM1:): attach the remote at " + peer.DevicePath()),
            std::string::npos) << printed;
  std::smatch found;
  ASSERT_TRUE(std::regex_search(printed, found, std::regex("Remote 2 \\(COM2:\\): attach the remote at (\\S+)")))
      << printed;

  // A remote on the printed device is answered through the cable: its first report of a
  // running application is met with the restart request.
  cSerialPort remote;
  ASSERT_TRUE(remote.Open(found[1].str().c_str()));
  const std::vector<u8> running = EncodePeerFrame({u8{REMOTE_SYSTEM_MESSAGE}, u8{PSYS_APP_RUNNING}});
  ASSERT_EQ(SERIAL_RESULT::OK, remote.Write(running.data(), static_cast<u32>(running.size()), 2000));
  cPeerFrameDecoder decoder;
  bool restarted = false;
  const u32 begin = OsTickCount();
  while (!restarted && OsTickCount() - begin < 10000) {
    u8 byte = 0;
    if (remote.ReadByte(&byte, 250) == SERIAL_RESULT::OK && decoder.Feed(byte))
      restarted = decoder.Payload() == std::vector<u8>{LINK_SYSTEM_MESSAGE, 0, u8{CSYS_VREBOOT}, 0, 0, 0};
  }
  EXPECT_TRUE(restarted);

  // The configured remote links up (the watchdog's real 3 s period) and gets meters.
  EXPECT_TRUE(peer.WaitUntil([&] { return HasMeters(peer); }, 20000));

  StopHostRemotes();
  remote.Close();
  SetSerialPortDevice("COM1:", "");
  EXPECT_EQ("", FindSerialPortDevice("COM2:"));
}

// A remote leaves the printed device and a remote comes back on it at once, well within the
// watchdog's period. The host sees the far end of the remote's pseudo-terminal closed and
// takes the old link down then, so the remote that comes back is asked to restart, restarts
// and links up anew with its screens, as at first contact. The remote does only what the
// protocol gives a remote. Twice: the second departure is seen as the first was.
TEST_F(HostRemotesTest, ARemoteThatLeavesAndComesBackAtOnceLinksUpAsAtFirstContact) {
  cDRAV* core = MakeCore(1);
  ASSERT_EQ(0, core->Startup());
  WriteFirmwareImage(mRoot, 2, 0, 'A');
  SetSerialPortDevice("COM1:", "");
  SetSerialPortDevice("COM2:", "");
  testing::internal::CaptureStdout();
  StartHostRemotes(core, mCard.get(), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  std::smatch found;
  ASSERT_TRUE(std::regex_search(printed, found, std::regex("Remote 1 \\(COM1:\\): attach the remote at (\\S+)")))
      << printed;
  const std::string device = found[1].str();

  REMOTE_PEER_OPTIONS options;
  options.heartbeatMs = 250;
  auto remote = std::make_unique<cRemotePeer>(device, options);
  ASSERT_TRUE(remote->Start());
  ASSERT_TRUE(remote->WaitUntil([&] { return HasMeters(*remote); }, 20000));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    remote.reset();  // the remote leaves: its end of the line is closed
    remote = std::make_unique<cRemotePeer>(device, options);
    ASSERT_EQ(remote->DevicePath(), device);
    ASSERT_TRUE(remote->Start());
    // Linked as at first contact: the version asked once, the screens built, meters sent.
    const auto linked = [&] {
      return remote->SystemMessageCount(CSYS_REQUEST_FIRMWARE_VERSION) == 1 && HasScreens(*remote) &&
             HasMeters(*remote);
    };
    ASSERT_TRUE(remote->WaitUntil(linked, 30000)) << ::testing::PrintToString(SystemMessagesOf(*remote));
    EXPECT_GE(remote->SystemMessageCount(CSYS_VREBOOT), 1u) << "asked to restart";
  }
  StopHostRemotes();
}

}  // namespace
