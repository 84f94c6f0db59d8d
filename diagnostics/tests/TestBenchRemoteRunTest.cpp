// The built program headless with the remote test peer on COM1: the peer's boot walk shows
// "Orvex Detected VexilII!" once, the peer types "0" and Enter with its buttons, and the
// command's output comes back as display texts; every key the remote sends puts its key
// data on the status bar, which the headless program writes as "Status: " lines. A device
// that cannot be opened is named with the system's reason, and the console goes on.
#include "tests/remote_peer/cRemotePeer.h"

#include "diagnostics/tests/TestBenchProcess.h"
#include "platform/os/tests/MachineSettingsText.h"
#include "tests/serial_device/UnopenableDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr u32 kGuardMs = 30000;  // only a program that never answers runs into it

// Everything the peer was sent as display text.
std::string DisplayText(const cRemotePeer& peer) {
  std::string text;
  for (const std::vector<u8>& record : peer.Records()) {
    if (record.size() >= 6 && record[0] == 5 && record[2] == 5 && record[3] == 0)
      text.append(record.begin() + 6, record.end());
  }
  return text;
}

// Whether the peer was sent text count times, within the guard.
bool Shows(const cRemotePeer& peer, const std::string& text, size_t count) {
  return peer.WaitUntil(
      [&] {
        const std::string all = DisplayText(peer);
        size_t seen = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++seen;
        return seen >= count;
      },
      kGuardMs);
}

// The program on a root of its own whose settings put the remote link on COM1, the peer's
// device; the root goes with it.
struct REMOTE_CONSOLE_RUN {
  explicit REMOTE_CONSOLE_RUN(u32 firmware) : peer(BootFirmwarePeerOptions(firmware)) {
    char pattern[] = "/tmp/orvex-testbench-XXXXXX";
    if (peer.DevicePath().empty() || mkdtemp(pattern) == nullptr) return;
    root = pattern;
    std::ofstream(root + "/Settings.ini") << ORVEX_SECTION + "COM1=s:" << peer.DevicePath()
                                          << "\nPelloranEnable=n:1\nPelloranPort=n:1\n";
    program = std::make_unique<cTestBenchProcess>(root);
  }
  ~REMOTE_CONSOLE_RUN() {
    program.reset();
    if (!root.empty()) std::filesystem::remove_all(root);
  }
  // The program runs and the peer is on the line.
  bool Start() { return program != nullptr && program->Started() && peer.Start(); }

  cRemotePeer peer;
  std::string root;
  std::unique_ptr<cTestBenchProcess> program;
};

TEST(TestBenchRemoteRun, ARemoteOnCom1IsAnnouncedOnceAndRunsACommand) {
  REMOTE_CONSOLE_RUN run(4);
  ASSERT_TRUE(run.Start());
  cRemotePeer& peer = run.peer;
  cTestBenchProcess& program = *run.program;

  const auto shows = [&](const std::string& text, size_t count) { return Shows(peer, text, count); };
  // The banner shows that the console has the line (what came before it was flushed).
  ASSERT_TRUE(shows("Press 0 for a list of tests.", 1)) << DisplayText(peer);
  ASSERT_TRUE(peer.SendSystemMessage(6));  // the remote reboots while the console runs
  EXPECT_TRUE(shows("Orvex Detected VexilII!", 1)) << DisplayText(peer);
  // Buttons 33 and 36: "0" and Enter run the numbered script 0.
  peer.SendSystemMessage(5, {33, 0});
  peer.SendSystemMessage(5, {36, 0});
  EXPECT_TRUE(shows("Couldn't open script file.", 1)) << DisplayText(peer);
  // A second boot is not announced again.
  ASSERT_TRUE(peer.SendSystemMessage(6));
  ASSERT_TRUE(peer.WaitUntil([&] { return peer.SystemMessageCount(6) >= 2; }, kGuardMs));
  peer.SendSystemMessage(5, {36, 0});
  EXPECT_TRUE(shows(">", 3));

  EXPECT_EQ(program.Finish(), 0);
  peer.Stop();
  const std::string all = DisplayText(peer);
  EXPECT_EQ(all.find("Orvex Detected VexilII!"), all.rfind("Orvex Detected VexilII!")) << "announced once: " << all;
  EXPECT_NE(program.Output().find("Orvex Detected VexilII!"), std::string::npos);
}

// Each key record shows what it typed (all bits set for nothing), its button and its scan
// code on the status bar: buttons, keyboard make and break codes, a function key, and a
// button that types nothing.
TEST(TestBenchRemoteRun, EveryRemoteKeyShowsItsKeyDataOnTheStatusBar) {
  REMOTE_CONSOLE_RUN run(0);
  ASSERT_TRUE(run.Start());
  cRemotePeer& peer = run.peer;
  cTestBenchProcess& program = *run.program;
  ASSERT_TRUE(Shows(peer, "Press 0 for a list of tests.", 1)) << DisplayText(peer);

  const struct {
    u8 button;
    u8 scanCode;
    const char* status;
  } keys[] = {
      {33, 0, "data: 30, Data[0]: 21, Data[1]: 00"},           // button "0"
      {80, 0x1C, "data: 61, Data[0]: 50, Data[1]: 1C"},        // keyboard "a" pressed
      {80, 0xF0, "data: FFFFFFFF, Data[0]: 50, Data[1]: F0"},  // a break follows
      {80, 0x1C, "data: FFFFFFFF, Data[0]: 50, Data[1]: 1C"},  // "a" released
      {80, 0x05, "data: 70, Data[0]: 50, Data[1]: 05"},        // F1: its virtual key
      {12, 0, "data: FFFFFFFF, Data[0]: 0C, Data[1]: 00"},     // a button without a digit
      {8, 0, "data: 31, Data[0]: 08, Data[1]: 00"},            // button "1"
  };
  for (const auto& key : keys) ASSERT_TRUE(peer.SendSystemMessage(5, {key.button, key.scanCode}));
  // The typed characters echo on the remote after the status bar has had their key data.
  ASSERT_TRUE(Shows(peer, ">0a1", 1)) << DisplayText(peer);

  EXPECT_EQ(program.Finish(), 0);
  peer.Stop();
  const std::string output = program.Output();
  size_t at = 0;
  for (const auto& key : keys) {
    at = output.find(std::string("Status: ") + key.status + "\n", at);
    ASSERT_NE(at, std::string::npos) << key.status << " in order in:\n" << output;
  }
}
// A remote's device that cannot be opened, given with --com1 or as COM1 in the settings, is
// named once with the system's reason after the banner's version line, as the host names it;
// the console goes on without the remote, runs what is typed and ends as ever.
TEST(TestBenchRemoteRun, ARemoteDeviceThatCannotOpenIsNamedWithTheReason) {
  for (const UNOPENABLE_CASE& c : UNOPENABLE_CASES) {
    for (const bool inTheSettings : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (inTheSettings ? ", COM1 in the settings" : ", --com1"));
      char pattern[] = "/tmp/orvex-testbench-XXXXXX";
      ASSERT_NE(mkdtemp(pattern), nullptr);
      const std::string root = pattern;
      cUnopenableDevice device(c.kind, root);
      ASSERT_TRUE(device.Made());
      std::vector<std::string> options;
      if (inTheSettings) {
        std::ofstream(root + "/Settings.ini") << ORVEX_SECTION + "COM1=s:" << device.Path() << "\n";
      } else {
        options = {"--com1", device.Path()};
      }
      cTestBenchProcess program(root, options, c.unprivileged);
      ASSERT_TRUE(program.Started());
      ASSERT_TRUE(program.Type("dir\n"));
      EXPECT_EQ(program.Finish(), 0);
      const std::string& output = program.Output();
      const std::string told = "Remote 1 (COM1:): cannot open " + device.Path() + ": " + device.Reason() + "\r\n";
      const size_t at = output.find(told);
      EXPECT_NE(at, std::string::npos) << output;
      EXPECT_EQ(at, output.rfind(told)) << output;
      EXPECT_LT(output.find("Version 1.12 "), at) << output;
      EXPECT_NE(output.find("Press 0 for a list of tests.\r\n>dir\n\r"), std::string::npos) << output;
      std::filesystem::remove_all(root);
    }
  }
}

// The remote's link that did not open at start (its device missing) is tried on the port
// that OK of the Global Settings moves it to: the remote there gets the console's text.
TEST(TestBenchRemoteRun, ARemoteThatDidNotOpenAtStartRunsOnThePortOkMovesItTo) {
  cRemotePeer peer(BootFirmwarePeerOptions(0));
  char pattern[] = "/tmp/orvex-testbench-XXXXXX";
  ASSERT_FALSE(peer.DevicePath().empty());
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  const std::string missing = root + "/ttyNOPE";
  std::ofstream(root + "/Settings.ini") << ORVEX_SECTION + "COM1=s:" << missing << "\nCOM2=s:" << peer.DevicePath()
                                        << "\nPelloranEnable=n:1\nPelloranPort=n:1\n";
  cTestBenchProcess program(root);
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(peer.Start());
  ASSERT_TRUE(program.Type("\x1bmenu Help/Global Settings\n\x1btype 1047 2\n\x1b" "click 1\necho moved\n"));
  EXPECT_TRUE(Shows(peer, " MOVED\r", 1)) << DisplayText(peer);
  EXPECT_EQ(program.Finish(), 0);
  peer.Stop();
  const std::string& output = program.Output();
  EXPECT_NE(output.find("Remote 1 (COM1:): cannot open " + missing + ": No such file or directory\r\n"), std::string::npos)
      << output;
  EXPECT_EQ(output.find("Remote 2 (COM2:)"), std::string::npos) << output;
  std::filesystem::remove_all(root);
}

}  // namespace
