#include "boot/cSerialLink.h"

#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/serial/SerialPortMap.h"
#include "remote/link/LinkRecordBuilders.h"
#include "remote/link/SystemMessages.h"
#include "tests/remote_peer/cRemotePeer.h"
#include "tests/serial_device/UnopenableDevice.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

std::mutex gConsoleLock;
std::string gConsole;

void CaptureConsole(const char* text) {
  std::lock_guard<std::mutex> guard(gConsoleLock);
  gConsole += text;
}

std::string Console() {
  std::lock_guard<std::mutex> guard(gConsoleLock);
  return gConsole;
}

void ClearConsole() {
  std::lock_guard<std::mutex> guard(gConsoleLock);
  gConsole.clear();
}

LINK_SEND_RECORD SystemMessage(u16 id) {
  LINK_SEND_RECORD record{};
  BuildSystemMessageRecord(&record, id, 0, nullptr);
  return record;
}

class BootLinkTest : public ::testing::Test {
 protected:
  BootLinkTest() {
    ClearConsole();
    REMOTE_PEER_OPTIONS options;
    // One "application running" when the peer starts, then quiet. Whether the link sees it,
    // and where among the other records, depends on when the peer's clock thread runs: the
    // link flushes its input when it opens the port.
    options.heartbeatMs = 3600000;
    UsePeer(options);
  }
  ~BootLinkTest() override {
    link.reset();
    peer.reset();
    SetSerialPortDevice("COM1:", nullptr);
    OsCloseHandle(recordsArrived);
    OsSetSleepHook(nullptr);
  }

  // Puts a new peer with these options on the link's port (before the link starts).
  void UsePeer(const REMOTE_PEER_OPTIONS& options) {
    peer = std::make_unique<cRemotePeer>(options);
    SetSerialPortDevice("COM1:", peer->DevicePath().c_str());
  }

  // Waits for the next received record of the link; false when none came in time.
  bool NextRecord(LINK_RECEIVED_RECORD* record) {
    while (link->ReceiveQueue().IsEmpty()) {
      if (OsWait(recordsArrived, 5000) != OsWaitResult::Signalled) return false;
    }
    *record = link->ReceiveQueue().Front();
    link->ReceiveQueue().Pop();
    return true;
  }

  // Waits for a system message with this id, dropping other records.
  bool WaitForSystemMessage(u8 id) {
    LINK_RECEIVED_RECORD record;
    while (NextRecord(&record)) {
      if (record.data[0] == 5 && record.data[1] == id) return true;
    }
    return false;
  }

  void* recordsArrived = OsCreateEvent(false, false);
  std::unique_ptr<cRemotePeer> peer;
  std::unique_ptr<boot::cSerialLink> link =
      std::make_unique<boot::cSerialLink>(PELLORAN_COM1, recordsArrived, CaptureConsole);
};

TEST_F(BootLinkTest, ExchangesSystemMessagesWithThePeer) {
  // A remote in its boot firmware sends nothing unasked, so every record the link receives
  // here is an answer, in a known order.
  UsePeer(BootFirmwarePeerOptions(0));
  // Queued before the link starts, as the session does, and sent once the writer runs.
  ASSERT_EQ(link->Send(SystemMessage(CSYS_ARE_YOU_THERE)), 0);
  ASSERT_TRUE(peer->Start());

  // The session's dispatch thread sets the first-message event; here a helper does.
  void* firstMessage = OsCreateEvent(false, false);
  std::thread dispatcher([&] {
    if (OsWait(recordsArrived, 5000) == OsWaitResult::Signalled) OsSetEvent(firstMessage);
  });
  EXPECT_EQ(link->Start(firstMessage), 0);
  dispatcher.join();
  OsCloseHandle(firstMessage);

  ASSERT_TRUE(peer->WaitUntil([&] { return peer->SystemMessageCount(CSYS_ARE_YOU_THERE) == 1; }, 5000));
  EXPECT_EQ(peer->Records().front(), (std::vector<u8>{5, 0, CSYS_ARE_YOU_THERE, 0, 0, 0}));
  EXPECT_EQ(peer->BadFrames(), 0u);

  // The peer answers with a boot-instruction request: one record, kind and id in place.
  LINK_RECEIVED_RECORD record;
  ASSERT_TRUE(NextRecord(&record));
  EXPECT_EQ(record.length, 2u);
  EXPECT_EQ(std::vector<u8>(record.data, record.data + 2), (std::vector<u8>{5, PSYS_REQUEST_BOOT_INSTRUCTION}));
  ASSERT_TRUE(peer->SendSystemMessage(PSYS_FIRMWARE_VERSION, {2, 5, 'A', 7}));
  ASSERT_TRUE(NextRecord(&record));
  EXPECT_EQ(record.length, 6u);
  EXPECT_EQ(std::vector<u8>(record.data, record.data + 6), (std::vector<u8>{5, PSYS_FIRMWARE_VERSION, 2, 5, 'A', 7}));
  EXPECT_TRUE(link->ReceiveQueue().IsEmpty());
}

TEST_F(BootLinkTest, BadChecksumIsReportedOnceWithTheLinkNumber) {
  ASSERT_TRUE(peer->Start());
  ASSERT_EQ(link->Start(nullptr), 0);
  ASSERT_TRUE(peer->SendRawBytes({0xF0, 0x05, 0x01, 0x07, 0x00, 0xF7}));  // sum is 6
  ASSERT_TRUE(peer->SendSystemMessage(PSYS_I_AM_HERE));
  ASSERT_TRUE(WaitForSystemMessage(PSYS_I_AM_HERE));
  EXPECT_EQ(Console(), "1  BAD CHECKSUM!\n");
}

std::atomic<u32> gRetrySleeps{0};
cSerialPort* gHolder = nullptr;
std::string gHeldDevice;

void CountRetrySleeps(u32 ms) {
  if (ms == boot::BOOT_LINK_OPEN_RETRY_MS) ++gRetrySleeps;
}

// The holder lets the device go after the third retry, as a remote update's sender ends.
void HolderLetsGoAfterThreeRetries(u32 ms) {
  if (ms == boot::BOOT_LINK_OPEN_RETRY_MS && ++gRetrySleeps == 3) gHolder->Close();
}

// The holder lets the device go after the first retry, and the device goes away with it (an
// adapter pulled out while another program held it).
void HolderLetsGoAndTheDeviceGoesAfterOneRetry(u32 ms) {
  if (ms == boot::BOOT_LINK_OPEN_RETRY_MS && ++gRetrySleeps == 1) {
    gHolder->Close();
    std::filesystem::remove(gHeldDevice);
  }
}

// COM1 is a device in a temporary folder of the test's: the peer's line, which another
// opener of the test's holds, under a name of its own.
class BootLinkRetryTest : public BootLinkTest {
 protected:
  BootLinkRetryTest() {
    char folder[] = "/tmp/orvex-bootlink-XXXXXX";
    if (mkdtemp(folder) != nullptr) mFolder = folder;
    device = mFolder + "/ttyRemote";
    std::filesystem::create_symlink(peer->DevicePath(), device);
    SetSerialPortDevice("COM1:", device.c_str());
    gHolder = &holder;
    gHeldDevice = device;
    held = "1 cannot open COM1: (" + device + "): in use by " + OwnProcessName() + " (process " +
           std::to_string(getpid()) + ")\n";
  }
  ~BootLinkRetryTest() override {
    if (!mFolder.empty()) std::filesystem::remove_all(mFolder);
  }
  // The link's retries from now on go to this hook.
  void RetryWith(OsSleepHook hook) {
    gRetrySleeps = 0;
    ClearConsole();
    OsSetSleepHook(hook);
  }
  // A path in the test's folder.
  std::string InFolder(const char* name) const { return mFolder + "/" + name; }

  std::string device;
  cSerialPort holder;
  std::string held;  // what the link tells of the held device

 private:
  std::string mFolder;
};

// A device another program holds is tried 301 times, 10 s apart (about 50 minutes): a remote
// update relies on it, since the link's restart waits while the sender holds the line.
TEST_F(BootLinkRetryTest, ADeviceHeldByAnotherIsTried301TimesThenGivesUp) {
  ASSERT_TRUE(peer->Start());
  ASSERT_TRUE(holder.Open(device.c_str()));
  RetryWith(CountRetrySleeps);
  EXPECT_EQ(link->Start(nullptr), -1);
  EXPECT_EQ(gRetrySleeps.load(), boot::BOOT_LINK_OPEN_ATTEMPTS - 1);
  // Why is told once, then a "." for each retry.
  EXPECT_EQ(Console(), held + std::string(boot::BOOT_LINK_OPEN_ATTEMPTS - 1, '.') + "\n");

  // A device that its holder lets go while the link retries is opened.
  RetryWith(HolderLetsGoAfterThreeRetries);
  EXPECT_EQ(link->Start(nullptr), 0);
  EXPECT_EQ(gRetrySleeps.load(), 3u);
  EXPECT_EQ(Console(), held + "...\n");
  ASSERT_TRUE(peer->SendSystemMessage(PSYS_I_AM_HERE));
  EXPECT_TRUE(WaitForSystemMessage(PSYS_I_AM_HERE));
  link->Stop();
}

// A device that is not there (an unplugged or renamed adapter) or is no terminal stays so:
// the link tells why once and gives up at once, without a retry, so the boot goes on.
TEST_F(BootLinkRetryTest, ADeviceThatCannotBeUsedIsGivenUpAtOnce) {
  std::ofstream(InFolder("plain")) << "not a line";
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {InFolder("ttyNOPE"), "No such file or directory"},
      {InFolder("plain"), "not a terminal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    SetSerialPortDevice("COM1:", c.path.c_str());
    RetryWith(CountRetrySleeps);
    EXPECT_EQ(link->Start(nullptr), -1);
    EXPECT_EQ(gRetrySleeps.load(), 0u);
    EXPECT_EQ(Console(), "1 cannot open COM1: (" + c.path + "): " + c.reason + "\n");
    EXPECT_EQ(link->OpenProblem(), "cannot open " + c.path + ": " + c.reason);
  }
}

// A reason that changes while the link retries is told again, on a line of its own; a device
// that is gone ends the retries.
TEST_F(BootLinkRetryTest, DeviceThatCannotOpenForAnotherReasonIsToldAgain) {
  ASSERT_TRUE(holder.Open(device.c_str()));
  RetryWith(HolderLetsGoAndTheDeviceGoesAfterOneRetry);
  EXPECT_EQ(link->Start(nullptr), -1);
  EXPECT_EQ(gRetrySleeps.load(), 1u);
  EXPECT_EQ(Console(), held + ".\n1 cannot open COM1: (" + device + "): No such file or directory\n");
}

TEST_F(BootLinkTest, APortWithoutADeviceFailsAtOnce) {
  gRetrySleeps = 0;
  OsSetSleepHook(CountRetrySleeps);
  SetSerialPortDevice("COM2:", nullptr);
  boot::cSerialLink second(PELLORAN_COM2, recordsArrived, CaptureConsole);
  EXPECT_EQ(second.Start(nullptr), -1);
  boot::cSerialLink third(2, recordsArrived, CaptureConsole);
  EXPECT_EQ(third.Start(nullptr), -1);
  EXPECT_EQ(gRetrySleeps.load(), 0u);
}

TEST_F(BootLinkTest, NoFirstMessageStopsTheLinkAndFreesThePort) {
  peer->SetSilent(true);
  ASSERT_TRUE(peer->Start());
  void* firstMessage = OsCreateEvent(false, false);
  EXPECT_EQ(link->Start(firstMessage), -1);
  OsCloseHandle(firstMessage);
  EXPECT_FALSE(link->IsRunning());
  EXPECT_EQ(link->ThreadsRunning(), 0u);
  cSerialPort other;
  EXPECT_TRUE(other.Open(peer->DevicePath().c_str()));
}

TEST_F(BootLinkTest, StopThenStartRunsOneWriterAndOneReaderAndHoldsThePort) {
  ASSERT_TRUE(peer->Start());
  ASSERT_EQ(link->Start(nullptr), 0);
  EXPECT_EQ(link->Start(nullptr), -1);  // already running
  EXPECT_EQ(link->ThreadsRunning(), 2u);
  cSerialPort other;
  EXPECT_FALSE(other.Open(peer->DevicePath().c_str()));

  link->Stop();
  EXPECT_EQ(link->ThreadsRunning(), 0u);
  EXPECT_FALSE(link->LineLost());  // stopped on purpose
  ASSERT_TRUE(other.Open(peer->DevicePath().c_str()));
  other.Close();

  ASSERT_EQ(link->Start(nullptr), 0);
  EXPECT_EQ(link->ThreadsRunning(), 2u);
  ASSERT_EQ(link->Send(SystemMessage(CSYS_KEEP_ALIVE)), 0);
  ASSERT_TRUE(peer->WaitUntil([&] { return peer->SystemMessageCount(CSYS_KEEP_ALIVE) == 1; }, 5000));
  EXPECT_EQ(peer->RecordCount(), 1u);
}

TEST_F(BootLinkTest, ADeadWriterMakesTheSenderGiveUp) {
  ASSERT_TRUE(peer->Start());
  ASSERT_EQ(link->Start(nullptr), 0);
  peer.reset();  // the line goes dead: every write fails
  int result = 0;
  u32 sends = 0;
  while (result == 0 && sends < 32) {
    result = link->Send(SystemMessage(CSYS_KEEP_ALIVE));
    ++sends;
  }
  EXPECT_EQ(result, -1);
  EXPECT_LE(sends, boot::cSendQueue::kSlots);
}

// A line that hangs up ends the reader for good: the link says so and wakes its owner, as
// for a record. Starting the link again on a line that is there clears it.
TEST_F(BootLinkTest, HungUpAtBootTheLinkTellsItsLineLost) {
  UsePeer(BootFirmwarePeerOptions(0));
  ASSERT_TRUE(peer->Start());
  ASSERT_EQ(link->Start(nullptr), 0);
  ASSERT_TRUE(peer->SendSystemMessage(PSYS_I_AM_HERE));
  ASSERT_TRUE(WaitForSystemMessage(PSYS_I_AM_HERE));
  EXPECT_FALSE(link->LineLost());

  peer.reset();  // the remote closes its line
  while (!link->LineLost()) ASSERT_EQ(OsWait(recordsArrived, 5000), OsWaitResult::Signalled);
  EXPECT_TRUE(link->ReceiveQueue().IsEmpty());
  link->Stop();
  EXPECT_TRUE(link->LineLost());

  UsePeer(BootFirmwarePeerOptions(0));
  ASSERT_TRUE(peer->Start());
  ASSERT_EQ(link->Start(nullptr), 0);
  EXPECT_FALSE(link->LineLost());
}

}  // namespace
