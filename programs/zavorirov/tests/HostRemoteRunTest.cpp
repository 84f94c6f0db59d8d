// The host program end to end with a remote: Zavorirov runs on a fresh root with simulated
// cards, the remote test peer attaches at the device the host prints for remote 1, links up
// and receives meters; SIGTERM then stops the host cleanly with the remote still attached.
// Without cards the remote shows the code with which the core's start ended.
#include "platform/os/tests/MachineSettingsText.h"
#include "remote/link/FixedScreenCommands.h"
#include "remote/link/SystemMessages.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "tests/remote_peer/cRemotePeer.h"
#include "tests/serial_device/UnopenableDevice.h"
#include "tests/unprivileged/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <poll.h>
#include <regex>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr u32 kStartMs = 30000;   // start-up of the core on three cards
constexpr u32 kLinkUpMs = 30000;  // handshake, 3 s watchdog periods, firmware check
constexpr u32 kStopMs = 30000;    // bridges, then the core
constexpr u8 kNoticeBox = 64;     // the text box that carries a failed link-up's notice
constexpr u16 kTextBoxText = 1029;

using Clock = std::chrono::steady_clock;

// The host as a child process whose standard output the test reads line by line, each
// read bounded by a deadline.
class cHostProcess {
public:
  ~cHostProcess() {
    if (mPid > 0) {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
    }
    if (mOutput >= 0) close(mOutput);
  }

  bool Start(const std::string& root, const char* cards) {
    return StartProgram({ZAVORIROV_PATH, "--root", root, "--cards", cards});
  }

  // Any program that ends up as the host (the boot console hands over to it in place), or
  // any other whose output the test reads. inChild (when given) runs in the child before the
  // program replaces it, and may only make calls that are safe after fork.
  bool StartProgram(std::vector<std::string> arguments, const std::function<void()>& inChild = {}) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    mPid = fork();
    if (mPid == 0) {
      dup2(ends[1], STDOUT_FILENO);
      if (inChild) inChild();
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(ends[1]);
    mOutput = ends[0];
    return mPid > 0;
  }

  // The next line that starts with prefix; empty when the output ended or the time ran out.
  std::string LineStartingWith(const std::string& prefix, u32 timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    while (mNextLine(deadline, &line)) {
      if (line.rfind(prefix, 0) == 0) return line;
    }
    return "";
  }

  // Reads the output to its end (the host closes it when it exits) and collects the exit
  // status; -1 when the host did not end in time or did not exit normally.
  int WaitForExit(u32 timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    while (mNextLine(deadline, &line)) {
    }
    if (!mEnded) return -1;
    int status = 0;
    waitpid(mPid, &status, 0);
    mPid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void Signal(int number) const { kill(mPid, number); }
  const std::string& Output() const { return mAll; }

private:
  bool mNextLine(Clock::time_point deadline, std::string* line) {
    for (;;) {
      const size_t end = mPending.find('\n');
      if (end != std::string::npos) {
        *line = mPending.substr(0, end);
        mPending.erase(0, end + 1);
        return true;
      }
      if (mEnded) return false;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      pollfd wait{mOutput, POLLIN, 0};
      const int ready = poll(&wait, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return false;
      char chunk[512];
      const ssize_t got = read(mOutput, chunk, sizeof chunk);
      if (got <= 0) {
        mEnded = true;
        continue;
      }
      mPending.append(chunk, static_cast<size_t>(got));
      mAll.append(chunk, static_cast<size_t>(got));
    }
  }

  pid_t mPid = -1;
  int mOutput = -1;
  bool mEnded = false;
  std::string mPending;
  std::string mAll;
};

std::string ReadRingLog(const std::string& root) {
  std::ifstream log(root + "/C/Corvath.log", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

u32 FixedScreenCommandCount(const cRemotePeer& peer, u16 command) {
  u32 count = 0;
  peer.InspectScreen([&](const cRemoteScreenModel& screen) {
    for (const PEER_OBJECT_COMMAND& sent : screen.FixedScreenCommands())
      if (sent.command == command) ++count;
  });
  return count;
}

// Linked up as at first contact: asked to restart, the firmware version asked once, the
// screens built and the meters sent.
bool LinkedAsAtFirstContact(const cRemotePeer& peer) {
  return peer.SystemMessageCount(CSYS_VREBOOT) >= 1 && peer.SystemMessageCount(CSYS_REQUEST_FIRMWARE_VERSION) == 1 &&
         FixedScreenCommandCount(peer, FIXED_SCREEN_JOYSTICK_INIT) > 0 &&
         FixedScreenCommandCount(peer, FIXED_SCREEN_METERS) > 0;
}

size_t Occurrences(const std::string& text, const std::string& line) {
  size_t count = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
  return count;
}

// Points path at device in one step, as a device that comes back at its path does.
bool PointAt(const std::string& path, const std::string& device) {
  const std::string next = path + ".next";
  return symlink(device.c_str(), next.c_str()) == 0 && rename(next.c_str(), path.c_str()) == 0;
}

class HostRemoteRunTest : public testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvex-host-remote-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mRoot = pattern;
    // The remote firmware image as an installation holds it on the system drive: version
    // 2.00A, the peer's own.
    WriteFirmwareImage(mRoot, 2, 0, 'A');
  }
  void TearDown() override { std::filesystem::remove_all(mRoot); }

  // Starts the host on `cards` simulated cards and reads the device it prints for remote 1,
  // then the line that says the host is up.
  void StartHost(cHostProcess* host, const char* cards, const char* upLine, std::string* device) {
    ASSERT_TRUE(host->Start(mRoot, cards));
    const std::string attach = host->LineStartingWith("Remote 1 (COM1:):", kStartMs);
    std::smatch found;
    ASSERT_TRUE(std::regex_search(attach, found, std::regex("attach the remote at (\\S+)$")))
        << host->Output();
    *device = found[1].str();
    ASSERT_NE(host->LineStartingWith(upLine, kStartMs), "") << host->Output();
  }
  static REMOTE_PEER_OPTIONS PeerOptions() {
    REMOTE_PEER_OPTIONS options;
    options.heartbeatMs = 250;
    return options;
  }

  std::string mRoot;
};

TEST_F(HostRemoteRunTest, PeerOnThePrintedDeviceLinksUpGetsMetersAndSeesACleanStop) {
  cHostProcess host;
  std::string device;
  ASSERT_NO_FATAL_FAILURE(StartHost(&host, "3", "Running.", &device));
  cRemotePeer peer(device, PeerOptions());
  ASSERT_EQ(peer.DevicePath(), device);
  ASSERT_TRUE(peer.Start());

  // Link-up: restart handshake, keep-alives, version check, then the screens and the meter
  // block (the simulated cards carry no audio: the silent block is sent once).
  const auto linkedUp = [&] {
    return FixedScreenCommandCount(peer, FIXED_SCREEN_JOYSTICK_INIT) > 0;
  };
  ASSERT_TRUE(peer.WaitUntil(linkedUp, kLinkUpMs))
      << "notice box shown: " << peer.HasObject(kNoticeBox);
  const auto metersShown = [&] { return FixedScreenCommandCount(peer, FIXED_SCREEN_METERS) >= 1; };
  EXPECT_TRUE(peer.WaitUntil(metersShown, kLinkUpMs));
  EXPECT_GE(peer.SystemMessageCount(CSYS_VREBOOT), 1u);
  EXPECT_EQ(peer.SystemMessageCount(CSYS_REQUEST_FIRMWARE_VERSION), 1u);
  EXPECT_GT(peer.SystemMessageCount(CSYS_KEEP_ALIVE), 0u);
  EXPECT_FALSE(peer.HasObject(kNoticeBox));

  // Stop with the remote attached: the host ends with 0, the remote's line goes quiet
  // after whole frames only, and the log ends without an error.
  host.Signal(SIGTERM);
  EXPECT_EQ(host.WaitForExit(kStopMs), 0) << host.Output();
  EXPECT_NE(host.Output().find("Stopping on signal 15"), std::string::npos) << host.Output();
  EXPECT_TRUE(peer.WaitUntil([&] { return peer.LineClosed(); }, kStopMs));
  EXPECT_EQ(peer.BadFrames(), 0u);
  peer.Stop();

  const std::string log = ReadRingLog(mRoot);
  const std::string stopLine = "Host stopping on signal 15\n";
  const size_t stop = log.rfind(stopLine);
  ASSERT_NE(stop, std::string::npos) << log;
  const std::string after = log.substr(stop + stopLine.size());
  EXPECT_EQ(after.find("::Uptime"), std::string::npos) << after;  // no error during teardown
}

// Without cards the core's start fails before it takes user interfaces; the remote still
// links up to the point of the start-up check and shows the code the host got from the core.
TEST_F(HostRemoteRunTest, WithoutCardsThePeerShowsTheStartUpErrorCode) {
  cHostProcess host;
  std::string device;
  ASSERT_NO_FATAL_FAILURE(StartHost(&host, "0", "The remotes show the error.", &device));
  cRemotePeer peer(device, PeerOptions());
  ASSERT_TRUE(peer.Start());
  std::string notice;
  const auto noticeShown = [&] {
    peer.InspectScreen([&](const cRemoteScreenModel& screen) {
      const auto box = screen.Object(kNoticeBox);
      const auto text = screen.LastCommand(kNoticeBox, kTextBoxText);
      if (box && box->shown && text) notice.assign(text->begin(), std::find(text->begin(), text->end(), 0));
    });
    return !notice.empty();
  };
  ASSERT_TRUE(peer.WaitUntil(noticeShown, kLinkUpMs)) << host.Output();
  EXPECT_EQ(notice, "Orvex SYSTEM ERROR: FH");
  EXPECT_EQ(FixedScreenCommandCount(peer, FIXED_SCREEN_METERS), 0u);

  host.Signal(SIGTERM);
  EXPECT_NE(host.WaitForExit(kStopMs), 0) << host.Output();
  peer.Stop();
}

// The boot console hands the serial devices it was given to the host it starts in its
// place: the host serves its remotes on the same lines, and the remote that chose to run
// the application hears the host there.
TEST_F(HostRemoteRunTest, TheBootConsoleHandsItsSerialDevicesToTheHost) {
  std::ofstream(mRoot + "/Settings.ini") << ORVEX_SECTION + "SimulatedCards=n:1\n";
  // A remote whose application runs (heartbeat) and that asks the boot console to start the
  // host's application.
  REMOTE_PEER_OPTIONS options = PeerOptions();
  options.bootPreference = PSYS_PREFER_CBOOT_APP;
  cRemotePeer remote(options);
  cRemotePeer silent;
  silent.SetSilent(true);
  ASSERT_TRUE(remote.Start());
  ASSERT_TRUE(silent.Start());
  cHostProcess console;
  ASSERT_TRUE(console.StartProgram({STARTUP_CONSOLE_PATH, "--root", mRoot, "--com1", remote.DevicePath(), "--com2",
                                    silent.DevicePath()}));
  // The boot phase (the silent remote counts as absent after its 2 s), then the host's start.
  ASSERT_NE(console.LineStartingWith("Running \"D:\\Orvex\\App\\Zavorirov.exe\" ...", kStartMs), "")
      << console.Output();
  EXPECT_NE(console.LineStartingWith("Remote 1 (COM1:): attach the remote at " + remote.DevicePath(), kStartMs), "")
      << console.Output();
  EXPECT_NE(console.LineStartingWith("Remote 2 (COM2:): attach the remote at " + silent.DevicePath(), kStartMs), "")
      << console.Output();
  // The host's link keeps the line alive; the boot console never sends a keep-alive.
  EXPECT_TRUE(remote.WaitUntil([&] { return remote.SystemMessageCount(CSYS_KEEP_ALIVE) > 0; }, kLinkUpMs))
      << console.Output();
  EXPECT_EQ(remote.SystemMessageCount(CSYS_RUN_APP), 1u);
  console.Signal(SIGTERM);
  EXPECT_EQ(console.WaitForExit(kStopMs), 0) << console.Output();
  remote.Stop();
  silent.Stop();
}

// A remote's device that cannot be opened is named once on the console, with the system's
// reason, and in the ring log; the host runs on (the other remote is served) until it is
// stopped. The missing device is named in the settings, the others with --com1. Without
// cards (the core's start fails at once, and the host then ends with 1) the remotes start
// as ever.
TEST_F(HostRemoteRunTest, DeviceThatCannotOpenIsNamedWithTheReason) {
  for (const UNOPENABLE_CASE& c : UNOPENABLE_CASES) {
    SCOPED_TRACE(c.name);
    cUnopenableDevice device(c.kind, mRoot);
    ASSERT_TRUE(device.Made());
    std::vector<std::string> arguments = {ZAVORIROV_PATH, "--root", mRoot, "--cards", "0"};
    if (c.kind == UNOPENABLE::MISSING) {
      std::ofstream(mRoot + "/Settings.ini") << ORVEX_SECTION + "COM1=s:" + device.Path() + "\n";
    } else {
      std::filesystem::remove(mRoot + "/Settings.ini");
      arguments.insert(arguments.end(), {"--com1", device.Path()});
    }
    cHostProcess host;
    ASSERT_TRUE(host.StartProgram(arguments, [&c] {
      if (c.unprivileged && !DropEveryCapability()) _exit(126);
    }));
    const std::string told = "Remote 1 (COM1:): cannot open " + device.Path() + ": " + device.Reason();
    EXPECT_EQ(host.LineStartingWith("Remote 1 (COM1:):", kStartMs), told) << host.Output();
    EXPECT_NE(host.LineStartingWith("Remote 2 (COM2:): attach the remote at", kStartMs), "") << host.Output();
    ASSERT_NE(host.LineStartingWith("The remotes show the error.", kStartMs), "") << host.Output();
    host.Signal(SIGTERM);
    EXPECT_EQ(host.WaitForExit(kStopMs), 1) << host.Output();
    EXPECT_EQ(Occurrences(host.Output(), "cannot open"), 1u) << host.Output();
    EXPECT_NE(ReadRingLog(mRoot).find("Serial link cannot open COM1: (" + device.Path() + "): " + device.Reason()),
              std::string::npos);
  }
}

// The peer runner that cannot attach at a device names itself, the device and the system's
// reason, and ends with 1.
TEST_F(HostRemoteRunTest, PeerRunnerThatCannotAttachNamesTheDeviceWithTheReason) {
  for (const UNOPENABLE_CASE& c : UNOPENABLE_CASES) {
    SCOPED_TRACE(c.name);
    cUnopenableDevice device(c.kind, mRoot);
    ASSERT_TRUE(device.Made());
    cHostProcess runner;
    ASSERT_TRUE(runner.StartProgram({REMOTE_PEER_RUNNER_PATH, device.Path()}, [&c] {
      dup2(STDOUT_FILENO, STDERR_FILENO);
      if (c.unprivileged && !DropEveryCapability()) _exit(126);
    }));
    EXPECT_EQ(runner.WaitForExit(kStopMs), 1) << runner.Output();
    EXPECT_EQ(runner.Output(), "RemotePeerRunner: cannot attach at " + device.Path() + ": " + device.Reason() + "\n");
  }
}

// Every departure of a remote is seen once, and the remote attached afterwards links up as at
// first contact: five rounds on one port, by turns a remote with a second descriptor of its
// device that closes both at once, and a remote in a process of its own, without privileges,
// killed with three descriptors of its device open (two besides the peer's own, in exclusive
// mode). The kernel merges equal close events that follow each other unread, so a count of
// opens and closes lost such departures: the link stayed up and every later remote on the
// port got keep-alives only.
TEST_F(HostRemoteRunTest, EveryDepartureIsSeenOnceAndTheNextRemoteLinksAsAtFirstContact) {
  cHostProcess host;
  std::string device;
  ASSERT_NO_FATAL_FAILURE(StartHost(&host, "1", "Running.", &device));
  const std::string left = "Remote 1 (COM1:): the remote left " + device;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    if (round % 2 == 0) {
      const int second = open(device.c_str(), O_RDWR | O_NOCTTY);
      ASSERT_GE(second, 0);
      auto remote = std::make_unique<cRemotePeer>(device, PeerOptions());
      ASSERT_TRUE(remote->Start());
      ASSERT_TRUE(remote->WaitUntil([&] { return LinkedAsAtFirstContact(*remote); }, kLinkUpMs)) << host.Output();
      remote->Stop();
      remote.reset();
      close(second);
    } else {
      cHostProcess remote;
      ASSERT_TRUE(remote.StartProgram({REMOTE_PEER_RUNNER_PATH, device}, [&device] {
        if (open(device.c_str(), O_RDWR | O_NOCTTY) < 0 || open(device.c_str(), O_RDWR | O_NOCTTY) < 0 ||
            !DropEveryCapability())
          _exit(126);
      }));
      ASSERT_EQ(remote.LineStartingWith("linked", kLinkUpMs), "linked " + device) << host.Output();
      remote.Signal(SIGKILL);
      remote.WaitForExit(kStopMs);
    }
    ASSERT_EQ(host.LineStartingWith("Remote 1 (COM1:): the remote left", kLinkUpMs), left) << host.Output();
  }
  // Nothing of the old link waits for a remote that opens the device once the last one has
  // gone, even for one that does not drop stale input itself (its visit is a departure too).
  const int visitor = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(visitor, 0);
  int waiting = -1;
  EXPECT_EQ(ioctl(visitor, FIONREAD, &waiting), 0);
  EXPECT_EQ(waiting, 0);
  close(visitor);
  ASSERT_EQ(host.LineStartingWith("Remote 1 (COM1:): the remote left", kLinkUpMs), left) << host.Output();
  cRemotePeer last(device, PeerOptions());
  ASSERT_TRUE(last.Start());
  EXPECT_TRUE(last.WaitUntil([&] { return LinkedAsAtFirstContact(last); }, kLinkUpMs)) << host.Output();
  host.Signal(SIGTERM);
  EXPECT_EQ(host.WaitForExit(kStopMs), 0) << host.Output();
  EXPECT_EQ(Occurrences(host.Output(), left), 6u) << host.Output();
  last.Stop();
}

// A port given by path (--com1) whose line hangs up, as a USB serial adapter pulled out does
// (here the remote closed the pseudo-terminal behind the path that it made), is opened again
// every few seconds, which the host says once; the remote plugged in again at that path links
// up as at first contact, without a restart of the host. Twice.
TEST_F(HostRemoteRunTest, APortThatHungUpIsOpenedAgainAndTheRemoteLinksWithoutARestart) {
  const std::string path = mRoot + "/com1";
  auto remote = std::make_unique<cRemotePeer>(PeerOptions());
  ASSERT_TRUE(remote->Start());
  ASSERT_TRUE(PointAt(path, remote->DevicePath()));
  cHostProcess host;
  ASSERT_TRUE(host.StartProgram({ZAVORIROV_PATH, "--root", mRoot, "--cards", "1", "--com1", path}));
  ASSERT_NE(host.LineStartingWith("Running.", kStartMs), "") << host.Output();
  const std::string hungUp = "Remote 1 (COM1:): the line " + path + " hung up; opening it again every 3 s";
  const std::string back = "Remote 1 (COM1:): the line " + path + " is open again";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(remote->WaitUntil([&] { return LinkedAsAtFirstContact(*remote); }, kLinkUpMs)) << host.Output();
    remote.reset();  // pulled out
    ASSERT_EQ(host.LineStartingWith("Remote 1 (COM1:): the line", kLinkUpMs), hungUp) << host.Output();
    remote = std::make_unique<cRemotePeer>(PeerOptions());
    ASSERT_TRUE(remote->Start());
    ASSERT_TRUE(PointAt(path, remote->DevicePath()));
    ASSERT_EQ(host.LineStartingWith("Remote 1 (COM1:): the line", kLinkUpMs), back) << host.Output();
  }
  EXPECT_TRUE(remote->WaitUntil([&] { return LinkedAsAtFirstContact(*remote); }, kLinkUpMs)) << host.Output();
  host.Signal(SIGTERM);
  EXPECT_EQ(host.WaitForExit(kStopMs), 0) << host.Output();
  EXPECT_EQ(Occurrences(host.Output(), hungUp), 2u) << host.Output();
  remote->Stop();
}

}  // namespace
