#include "platform/os/Handles.h"
#include "platform/serial/SerialPortMap.h"
#include "platform/serial/cSerialPort.h"
#include "tests/serial_device/UnopenableDevice.h"
#include "tests/unprivileged/Unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class SerialPortPair : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(master.OpenPseudoTerminal());
    ASSERT_TRUE(line.Open(master.SlavePath().c_str()));
  }

  static std::vector<u8> ReadAll(cSerialPort& port, size_t count) {
    std::vector<u8> got;
    u8 byte;
    while (got.size() < count && port.ReadByte(&byte, 2000) == SERIAL_RESULT::OK) got.push_back(byte);
    return got;
  }

  cSerialPort master;
  cSerialPort line;
};

// Every byte but the two flow-control characters crosses the line unchanged in both
// directions: no CR/NL mapping, no eighth-bit stripping, no parity marks, no echo.
TEST_F(SerialPortPair, CarriesEveryDataByteUnchangedBothWays) {
  std::vector<u8> bytes;
  for (int b = 0; b < 256; ++b) {
    if (b != cSerialPort::kXon && b != cSerialPort::kXoff) bytes.push_back(static_cast<u8>(b));
  }
  ASSERT_EQ(line.Write(bytes.data(), static_cast<u32>(bytes.size()), 1000), SERIAL_RESULT::OK);
  EXPECT_EQ(ReadAll(master, bytes.size()), bytes);
  ASSERT_EQ(master.Write(bytes.data(), static_cast<u32>(bytes.size()), 1000), SERIAL_RESULT::OK);
  EXPECT_EQ(ReadAll(line, bytes.size()), bytes);

  u8 byte;
  EXPECT_EQ(line.ReadByte(&byte, 20), SERIAL_RESULT::TIMEOUT);  // nothing echoed back
}

// A plain line has no flow control: XON and XOFF are data both ways.
TEST_F(SerialPortPair, APlainLinePassesTheFlowControlCharacters) {
  line.Close();
  ASSERT_TRUE(line.Open(master.SlavePath().c_str(), SERIAL_LINE::PLAIN));
  const std::vector<u8> bytes = {cSerialPort::kXoff, 0x41, cSerialPort::kXon, 0x42};
  ASSERT_EQ(line.Write(bytes.data(), 4, 1000), SERIAL_RESULT::OK);
  EXPECT_EQ(ReadAll(master, 4), bytes);
  ASSERT_EQ(master.Write(bytes.data(), 4, 1000), SERIAL_RESULT::OK);
  EXPECT_EQ(ReadAll(line, 4), bytes);
}

TEST_F(SerialPortPair, SecondOpenOfAHeldDeviceIsRefused) {
  cSerialPort second;
  EXPECT_FALSE(second.Open(master.SlavePath().c_str()));
  line.Close();
  EXPECT_TRUE(second.Open(master.SlavePath().c_str()));
}

// A line handed from one user to the next (the boot link giving it to the ZModem sender
// and taking it back) keeps what the first user wrote: the next opener drops only stale
// input, never output that the far end has not read yet.
TEST_F(SerialPortPair, TheNextOpenerKeepsTheOutputOfTheLinesLastUser) {
  const std::vector<u8> last = {'O', 'O'};
  for (int round = 0; round < 20; ++round) {
    ASSERT_EQ(line.Write(last.data(), 2, 1000), SERIAL_RESULT::OK);
    line.Close();
    ASSERT_TRUE(line.Open(master.SlavePath().c_str()));
    ASSERT_EQ(ReadAll(master, 2), last) << "round " << round;
  }
}

// The far end of a pseudo-terminal stays open while a remote comes and goes, so a closed
// port must leave the device out of exclusive mode: an unprivileged opener (a remote
// attaching again, a restarted link) would otherwise be refused for good.
TEST_F(SerialPortPair, ClosedDeviceIsLeftOpenToTheNextOpener) {
  const auto exclusive = [&] {
    const int fd = open(master.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno == EBUSY ? 1 : -1;  // an unprivileged probe is refused
    int mode = -1;
    ioctl(fd, TIOCGEXCL, &mode);
    close(fd);
    return mode;
  };
  EXPECT_EQ(exclusive(), 1);  // held: a second opener is refused
  line.Close();
  EXPECT_EQ(exclusive(), 0);
  ASSERT_TRUE(line.Open(master.SlavePath().c_str()));
  EXPECT_EQ(exclusive(), 1);
}

// Whether a remote without privileges can attach to the device: a child process without any
// capability (one would let it past the exclusive mode), as the device's owner.
bool UnprivilegedOpenerAttaches(const std::string& device) {
  const pid_t child = fork();
  if (child == 0) {
    if (!DropEveryCapability()) _exit(2);
    cSerialPort line;
    const bool attached = line.Open(device.c_str());
    line.Close();
    _exit(attached ? 0 : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// A remote in a process of its own with two descriptors of the device, one of them in
// exclusive mode, as a remote killed in the middle of its work leaves it; it writes one byte
// once both are open. Its process id.
pid_t StartRemoteWithTwoDescriptors(const std::string& device) {
  const pid_t remote = fork();
  if (remote == 0) {
    const int first = open(device.c_str(), O_RDWR | O_NOCTTY);
    const int second = open(device.c_str(), O_RDWR | O_NOCTTY);
    const char attached = 'k';
    if (first < 0 || second < 0 || ioctl(first, TIOCEXCL) != 0 || write(second, &attached, 1) != 1) _exit(1);
    for (;;) pause();
  }
  return remote;
}

enum class LEAVING { ONE_AFTER_THE_OTHER, AT_ONCE, KILLED };

// Every departure of a remote that holds two descriptors of the far end is told once, when
// the last of them has gone, however they go: closed one after the other (nothing while one
// stays), closed at once, or with the remote killed. Exclusive mode that a killed remote left
// on is switched off, so that an unprivileged remote attaches next; that visit is a departure
// of its own. Five rounds of each on one pair.
TEST(SerialPortPseudoTerminal, EveryDepartureOfARemoteWithTwoDescriptorsIsToldOnce) {
  cSerialPort master;
  ASSERT_TRUE(master.OpenPseudoTerminal());
  const std::string device = master.SlavePath();
  u8 byte = 0;
  for (int round = 0; round < 5; ++round) {
    for (LEAVING leaving : {LEAVING::ONE_AFTER_THE_OTHER, LEAVING::AT_ONCE, LEAVING::KILLED}) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", leaving " << static_cast<int>(leaving));
      if (leaving == LEAVING::KILLED) {
        const pid_t remote = StartRemoteWithTwoDescriptors(device);
        ASSERT_GT(remote, 0);
        ASSERT_EQ(master.ReadByte(&byte, 2000), SERIAL_RESULT::OK);
        EXPECT_EQ(byte, 'k');
        kill(remote, SIGKILL);
        ASSERT_EQ(waitpid(remote, nullptr, 0), remote);
      } else {
        const int second = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(second, 0);
        cSerialPort first;
        ASSERT_TRUE(first.Open(device.c_str()));
        const u8 sent = 'r';
        ASSERT_EQ(first.Write(&sent, 1, 1000), SERIAL_RESULT::OK);
        ASSERT_EQ(master.ReadByte(&byte, 2000), SERIAL_RESULT::OK);
        if (leaving == LEAVING::ONE_AFTER_THE_OTHER) {
          close(second);
          EXPECT_EQ(master.ReadByte(&byte, 20), SERIAL_RESULT::TIMEOUT) << "one descriptor stays";
          first.Close();
        } else {
          first.Close();
          close(second);
        }
      }
      EXPECT_EQ(master.ReadByte(&byte, 2000), SERIAL_RESULT::HANGUP);
      EXPECT_EQ(master.ReadByte(&byte, 20), SERIAL_RESULT::TIMEOUT) << "told once";
      EXPECT_TRUE(UnprivilegedOpenerAttaches(device));
      EXPECT_EQ(master.ReadByte(&byte, 2000), SERIAL_RESULT::HANGUP);
      EXPECT_EQ(master.ReadByte(&byte, 20), SERIAL_RESULT::TIMEOUT);
    }
  }
}

// What was written to a remote that left without reading it is dropped at its departure: the
// next remote, even one that does not drop stale input itself, reads only what is sent to it.
TEST(SerialPortPseudoTerminal, WhatADepartedFarEndLeftUnreadIsDropped) {
  cSerialPort master;
  ASSERT_TRUE(master.OpenPseudoTerminal());
  u8 byte = 0;
  {
    cSerialPort first;
    ASSERT_TRUE(first.Open(master.SlavePath().c_str()));
    const std::vector<u8> old(90, 0x55);
    ASSERT_EQ(master.Write(old.data(), static_cast<u32>(old.size()), 1000), SERIAL_RESULT::OK);
  }
  ASSERT_EQ(master.ReadByte(&byte, 2000), SERIAL_RESULT::HANGUP);
  const int next = open(master.SlavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(next, 0);
  const u8 sent = 'n';
  ASSERT_EQ(master.Write(&sent, 1, 1000), SERIAL_RESULT::OK);
  ASSERT_EQ(read(next, &byte, 1), 1);
  EXPECT_EQ(byte, sent);
  close(next);
}

// A pseudo-terminal made here tells its reader each time the far end's last opener leaves,
// once, after what that opener wrote; the next read then waits for the next opener. Before
// anyone opened it, and while nobody holds it, reads only wait.
TEST(SerialPortPseudoTerminal, TellsEachDepartureOfTheFarEndOnceAfterItsBytes) {
  cSerialPort master;
  ASSERT_TRUE(master.OpenPseudoTerminal());
  u8 byte = 0;
  EXPECT_EQ(master.ReadByte(&byte, 20), SERIAL_RESULT::TIMEOUT) << "nobody attached yet";
  for (u8 round = 0; round < 3; ++round) {
    cSerialPort remote;
    ASSERT_TRUE(remote.Open(master.SlavePath().c_str()));
    const u8 sent = static_cast<u8>('a' + round);
    ASSERT_EQ(remote.Write(&sent, 1, 1000), SERIAL_RESULT::OK);
    remote.Close();
    ASSERT_EQ(master.ReadByte(&byte, 2000), SERIAL_RESULT::OK) << int{round};
    EXPECT_EQ(byte, sent);
    EXPECT_EQ(master.ReadByte(&byte, 2000), SERIAL_RESULT::HANGUP) << int{round};
    EXPECT_EQ(master.ReadByte(&byte, 20), SERIAL_RESULT::TIMEOUT) << "told once: " << int{round};
  }
}

// An opener back before the reader looked is still a departure and an arrival; an opener
// refused while the device is held, or a second holder leaving, is none.
TEST(SerialPortPseudoTerminal, AFarEndBackAtOnceIsStillToldAndARefusedOpenerIsNot) {
  cSerialPort master;
  ASSERT_TRUE(master.OpenPseudoTerminal());
  auto first = std::make_unique<cSerialPort>();
  ASSERT_TRUE(first->Open(master.SlavePath().c_str()));
  u8 byte = 0;
  EXPECT_EQ(master.ReadByte(&byte, 20), SERIAL_RESULT::TIMEOUT);  // the reader saw it come
  cSerialPort refused;
  EXPECT_FALSE(refused.Open(master.SlavePath().c_str()));
  EXPECT_EQ(master.ReadByte(&byte, 20), SERIAL_RESULT::TIMEOUT);

  const int shared = open(master.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (shared >= 0) {  // a privileged second holder passes the exclusive mode
    close(shared);
    EXPECT_EQ(master.ReadByte(&byte, 20), SERIAL_RESULT::TIMEOUT) << "the first holder stays";
  }

  first.reset();
  cSerialPort back;
  ASSERT_TRUE(back.Open(master.SlavePath().c_str()));
  const u8 sent = 'b';
  ASSERT_EQ(back.Write(&sent, 1, 1000), SERIAL_RESULT::OK);
  EXPECT_EQ(master.ReadByte(&byte, 2000), SERIAL_RESULT::OK);
  EXPECT_EQ(byte, sent);
  EXPECT_EQ(master.ReadByte(&byte, 2000), SERIAL_RESULT::HANGUP);
  EXPECT_EQ(master.ReadByte(&byte, 20), SERIAL_RESULT::TIMEOUT);
}

// A device whose other side went away (here the pseudo-terminal's maker closed it) is hung
// up for good: every read says so at once.
TEST(SerialPortPseudoTerminal, ALineWhoseMakerClosedItIsHungUp) {
  auto master = std::make_unique<cSerialPort>();
  ASSERT_TRUE(master->OpenPseudoTerminal());
  cSerialPort line;
  ASSERT_TRUE(line.Open(master->SlavePath().c_str()));
  master.reset();
  u8 byte = 0;
  EXPECT_EQ(line.ReadByte(&byte, 2000), SERIAL_RESULT::HANGUP);
  EXPECT_EQ(line.ReadByte(&byte, 2000), SERIAL_RESULT::HANGUP);
}

// A device given by path whose line hung up (the pseudo-terminal behind the path closed by its
// maker, as a USB serial adapter pulled out) answers HANGUP to reads and writes. Reopen closes
// it at once, answers HANGUP while nothing can be opened at the path (and so do reads
// meanwhile), and opens the device that comes back there with the same set-up. Each round
// another device comes back at the path.
TEST(SerialPort, APortThatHungUpIsOpenedAgainAtItsPath) {
  char folder[] = "/tmp/orvex-serial-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/line";
  const auto pointAt = [&](const std::string& device) {
    const std::string next = path + ".next";
    return symlink(device.c_str(), next.c_str()) == 0 && rename(next.c_str(), path.c_str()) == 0;
  };
  auto device = std::make_unique<cSerialPort>();
  ASSERT_TRUE(device->OpenPseudoTerminal());
  ASSERT_TRUE(pointAt(device->SlavePath()));
  cSerialPort line;
  ASSERT_TRUE(line.Open(path.c_str()));
  u8 byte = 'x';
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    device.reset();
    EXPECT_EQ(line.ReadByte(&byte, 2000), SERIAL_RESULT::HANGUP);
    EXPECT_EQ(line.Write(&byte, 1, 1000), SERIAL_RESULT::HANGUP);
    ASSERT_EQ(unlink(path.c_str()), 0);  // the device is away
    EXPECT_EQ(line.Reopen(0), SERIAL_RESULT::HANGUP);
    EXPECT_EQ(line.ReadByte(&byte, 0), SERIAL_RESULT::HANGUP);
    EXPECT_EQ(line.Reopen(0), SERIAL_RESULT::HANGUP);

    device = std::make_unique<cSerialPort>();
    ASSERT_TRUE(device->OpenPseudoTerminal());
    ASSERT_TRUE(pointAt(device->SlavePath()));
    ASSERT_EQ(line.Reopen(0), SERIAL_RESULT::OK);
    cSerialPort second;
    EXPECT_FALSE(second.Open(path.c_str())) << "held exclusively again";
    const u8 sent = 0xF0;
    ASSERT_EQ(line.Write(&sent, 1, 1000), SERIAL_RESULT::OK);
    ASSERT_EQ(device->ReadByte(&byte, 2000), SERIAL_RESULT::OK);
    EXPECT_EQ(byte, sent);
    const u8 back = 0x07;
    ASSERT_EQ(device->Write(&back, 1, 1000), SERIAL_RESULT::OK);
    ASSERT_EQ(line.ReadByte(&byte, 2000), SERIAL_RESULT::OK);
    EXPECT_EQ(byte, back);
  }
  line.Close();
  unlink(path.c_str());
  rmdir(folder);
}

// Waiting to open a line again ends at once when the port is cancelled, and the port then
// answers CANCELLED.
TEST(SerialPort, APortThatHungUpStopsWaitingToReopenWhenCancelled) {
  auto device = std::make_unique<cSerialPort>();
  ASSERT_TRUE(device->OpenPseudoTerminal());
  cSerialPort line;
  ASSERT_TRUE(line.Open(device->SlavePath().c_str()));
  device.reset();
  u8 byte = 0;
  ASSERT_EQ(line.ReadByte(&byte, 2000), SERIAL_RESULT::HANGUP);
  SERIAL_RESULT reopened = SERIAL_RESULT::OK;
  std::thread reader([&] { reopened = line.Reopen(OS_INFINITE); });
  line.Cancel();
  reader.join();
  EXPECT_EQ(reopened, SERIAL_RESULT::CANCELLED);
  EXPECT_EQ(line.ReadByte(&byte, 0), SERIAL_RESULT::CANCELLED);
}

// Each refusal says why, in the system's words where it has them; none of these passes with
// time, so none counts as in use.
TEST(SerialPort, OpenFailsForMissingDeviceOrNonTerminal) {
  cSerialPort port;
  EXPECT_FALSE(port.Open("/nonexistent/tty"));
  EXPECT_EQ(port.OpenProblem(), "No such file or directory");
  EXPECT_FALSE(port.OpenRefusedInUse());
  EXPECT_FALSE(port.Open("/dev/null"));
  EXPECT_EQ(port.OpenProblem(), "not a terminal");
  EXPECT_FALSE(port.OpenRefusedInUse());
  EXPECT_FALSE(port.Open(nullptr));
  EXPECT_EQ(port.OpenProblem(), "no device");
  EXPECT_FALSE(port.OpenRefusedInUse());
}

// A device another opener holds names its holder: here this process, through another port.
// That refusal alone passes once the holder lets go.
TEST_F(SerialPortPair, DeviceThatCannotOpenBecauseItIsHeldNamesItsHolder) {
  cSerialPort second;
  EXPECT_FALSE(second.Open(master.SlavePath().c_str()));
  EXPECT_EQ(second.OpenProblem(), "in use by " + OwnProcessName() + " (process " + std::to_string(getpid()) + ")");
  EXPECT_TRUE(second.OpenRefusedInUse());
  line.Close();
  EXPECT_TRUE(second.Open(master.SlavePath().c_str()));
  EXPECT_EQ(second.OpenProblem(), "");
  EXPECT_FALSE(second.OpenRefusedInUse());
}

TEST_F(SerialPortPair, CloseWakesABlockedReader) {
  SERIAL_RESULT seen = SERIAL_RESULT::OK;
  std::thread reader([&] {
    u8 byte;
    seen = line.ReadByte(&byte, 60000);
  });
  line.Close();
  reader.join();
  EXPECT_EQ(seen, SERIAL_RESULT::CANCELLED);
  u8 byte;
  EXPECT_EQ(line.ReadByte(&byte, 0), SERIAL_RESULT::CANCELLED);
}

// XOFF from the far side holds our output: the write stalls and times out; XON releases it.
TEST_F(SerialPortPair, WriteTimesOutWhileHeldByXoffAndResumesOnXon) {
  const u8 xoff = cSerialPort::kXoff;
  const u8 xon = cSerialPort::kXon;
  ASSERT_EQ(master.Write(&xoff, 1, 1000), SERIAL_RESULT::OK);
  std::vector<u8> block(1 << 20, 0x55);
  EXPECT_EQ(line.Write(block.data(), static_cast<u32>(block.size()), 100), SERIAL_RESULT::TIMEOUT);
  ASSERT_EQ(master.Write(&xon, 1, 1000), SERIAL_RESULT::OK);
  EXPECT_EQ(line.Write(block.data(), 16, 2000), SERIAL_RESULT::OK);
  u8 byte = 0;
  ASSERT_EQ(master.ReadByte(&byte, 2000), SERIAL_RESULT::OK);
  EXPECT_EQ(byte, 0x55);
}

// A line reopened after its output was held (the XON may have been flushed away with the
// input nobody read) starts with output enabled; the remote holds it again if it must.
TEST_F(SerialPortPair, AReopenedLineIsNoLongerHeldByAnEarlierXoff) {
  const u8 xoff = cSerialPort::kXoff;
  ASSERT_EQ(master.Write(&xoff, 1, 1000), SERIAL_RESULT::OK);
  std::vector<u8> block(1 << 20, 0x55);
  ASSERT_EQ(line.Write(block.data(), static_cast<u32>(block.size()), 100), SERIAL_RESULT::TIMEOUT);
  line.Close();
  u8 byte = 0;
  while (master.ReadByte(&byte, 0) == SERIAL_RESULT::OK) {
  }
  ASSERT_TRUE(line.Open(master.SlavePath().c_str()));
  EXPECT_EQ(line.Write(block.data(), 16, 2000), SERIAL_RESULT::OK);
}

TEST(SerialPortMap, MapsPortNamesToDevices) {
  SetSerialPortDevice("COM1:", "/dev/pts/77");
  EXPECT_EQ(FindSerialPortDevice("COM1:"), "/dev/pts/77");
  EXPECT_EQ(FindSerialPortDevice("COM3:"), "");
  SetSerialPortDevice("COM1:", "");
  EXPECT_EQ(FindSerialPortDevice("COM1:"), "");
}

}  // namespace
