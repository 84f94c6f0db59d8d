// The built program headless with the remote test peer on COM1: the peer's boot walk shows
// "Orvex Detected VexilII!" once, the peer types "0" and Enter with its buttons, and the
// command's output comes back as display texts.
#include "tests/remote_peer/cRemotePeer.h"

#include "diagnostics/tests/TestBenchProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

TEST(TestBenchRemoteRun, ARemoteOnCom1IsAnnouncedOnceAndRunsACommand) {
  char pattern[] = "/tmp/orvex-testbench-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  cRemotePeer peer(BootFirmwarePeerOptions(4));
  ASSERT_FALSE(peer.DevicePath().empty());
  std::ofstream(root + "/Settings.ini") << "[HKLM\\Software\\Tervoxa\\Orvex]\nCOM1=s:" << peer.DevicePath()
                                        << "\nPelloranEnable=n:1\nPelloranPort=n:1\n";
  cTestBenchProcess program(root);
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(peer.Start());

  const auto shows = [&](const std::string& text, size_t count) {
    return peer.WaitUntil(
        [&] {
          const std::string all = DisplayText(peer);
          size_t seen = 0;
          for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++seen;
          return seen >= count;
        },
        kGuardMs);
  };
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
  std::filesystem::remove_all(root);
}
}  // namespace
