// Runs the host program on a fresh root with simulated cards and stops it with SIGTERM.
#include "programs/zavorirov/tests/HostRun.h"
#include "platform/os/tests/MachineSettingsText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/syscall.h>
#include <vector>

namespace {
// The program's exit status once it has ended, or -2 when it has not ended within limit
// (it is then killed and reaped), so a program that does not stop fails the test at once.
int WaitExitWithin(pid_t pid, std::chrono::milliseconds limit) {
  const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (ended < 0) return WaitExit(pid);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  pollfd watch{ended, POLLIN, 0};
  int ready = 0;
  for (auto left = limit; left.count() > 0 && ready <= 0;
       left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())) {
    ready = poll(&watch, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) break;
  }
  close(ended);
  if (ready <= 0) {
    kill(pid, SIGKILL);
    WaitExit(pid);
    return -2;
  }
  return WaitExit(pid);
}

TEST_F(HostRunTest, StartsOnThreeCardsAndStopsCleanlyOnSigterm) {
  HostRun host = StartHost(mRoot, "3");
  ASSERT_GT(host.pid, 0);
  std::string all;
  EXPECT_EQ(ReadUntil(host.output, "Runnable status:", &all).rfind("Runnable status: 0", 0), 0u)
      << all;
  EXPECT_NE(ReadUntil(host.output, "Running.", &all), "") << all;
  kill(host.pid, SIGTERM);
  EXPECT_EQ(WaitExit(host.pid), 0);
  std::fclose(host.output);

  const std::string log = ReadRingLog(mRoot);
  EXPECT_NE(log.find("****APPLICATION_BOOT::"), std::string::npos);
  for (const char* step : {"Creating DRAV Threads", "Starting Automation", "Starting up units",
                           "Starting periodic thread", "Starting IO manager", "Loading objects"})
    EXPECT_NE(log.find(step), std::string::npos) << step;
  EXPECT_TRUE(std::filesystem::exists(mRoot + "/Settings.ini"));
  EXPECT_TRUE(std::filesystem::is_directory(mRoot + "/F/Orvex/DriveD"));
}

// A host started from a script in the background inherits SIGINT ignored; each stop signal
// stops it all the same, cleanly. A host that does not stop is killed and fails the test
// within the limit.
TEST_F(HostRunTest, AStopSignalItsStarterIgnoredStillStopsTheHost) {
  constexpr std::chrono::seconds kStopLimit{20};
  for (const int stop : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(stop);
    std::ofstream(mRoot + "/Settings.ini") << ORVEX_SECTION + "SimulatedCards=n:1\n";
    const auto before = std::signal(stop, SIG_IGN);
    HostRun host = StartHost(mRoot, nullptr);
    std::signal(stop, before);
    ASSERT_GT(host.pid, 0);
    std::string all;
    ASSERT_NE(ReadUntil(host.output, "Running.", &all), "") << all;
    kill(host.pid, stop);
    EXPECT_EQ(WaitExitWithin(host.pid, kStopLimit), 0)
        << "-2: still running " << kStopLimit.count() << " s after the signal";
    ReadUntil(host.output, "\x01never", &all);
    EXPECT_NE(all.find("Stopping on signal " + std::to_string(stop) + "\n"), std::string::npos) << all;
    std::fclose(host.output);
  }
}

TEST_F(HostRunTest, NoCardsFailsTheStartWithAClearMessage) {
  HostRun host = StartHost(mRoot, "0");
  ASSERT_GT(host.pid, 0);
  std::string all;
  EXPECT_EQ(ReadUntil(host.output, "Runnable status:", &all).rfind("Runnable status: 15", 0), 0u)
      << all;
  // The host stays up so that the remotes can show the error, and fails when stopped.
  EXPECT_NE(ReadUntil(host.output, "The remotes show the error.", &all), "") << all;
  kill(host.pid, SIGTERM);
  EXPECT_EQ(WaitExit(host.pid), 1);
  std::fclose(host.output);
  EXPECT_NE(ReadRingLog(mRoot).find("Can't run system"), std::string::npos);
}
// A system drive too full for the card's firmware files stops the host with the reason, not
// only with the root's name.
TEST_F(HostRunTest, FirmwareFilesThatCannotBeWrittenStopTheHostWithTheReason) {
  std::ofstream(mRoot + "/Settings.ini") << ORVEX_SECTION + "SimulatedCards=n:1\n"
                                          << "[Platform]\nCapacityD=n:16\n";
  std::string text;
  EXPECT_EQ(RunToEnd({ZAVORIROV_PATH, "--root", mRoot}, &text), 1) << text;
  EXPECT_NE(text.find("Zavorirov: cannot write the card's firmware files in " + mRoot + ": " + std::strerror(ENOSPC)),
            std::string::npos)
      << text;
}

// The card count comes from the settings when the command line gives none; a value out of
// range stops the host with a message before anything starts.
TEST_F(HostRunTest, CardCountFromTheSettings) {
  struct Case {
    const char* value;
    bool starts;
  } cases[] = {{"1", true}, {"7", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::ofstream(mRoot + "/Settings.ini")
        << ORVEX_SECTION + "SimulatedCards=n:" << c.value << "\n";
    HostRun host = StartHost(mRoot, nullptr);
    ASSERT_GT(host.pid, 0);
    std::string all;
    if (c.starts) {
      EXPECT_NE(ReadUntil(host.output, "Running.", &all), "") << all;
      EXPECT_NE(all.find("1 simulated DSP card(s)"), std::string::npos) << all;
      kill(host.pid, SIGTERM);
      EXPECT_EQ(WaitExit(host.pid), 0);
    } else {
      ReadUntil(host.output, "no line ends the output", &all);
      EXPECT_EQ(all.find("Orvex mainframe"), std::string::npos) << all;
      EXPECT_NE(WaitExit(host.pid), 0);
    }
    std::fclose(host.output);
  }
}

// A hand-written Settings.ini keeps its comment and the line the host cannot read, which
// the ring log reports with the file and the line's number.
TEST_F(HostRunTest, AHandWrittenSettingsFileKeepsItsLinesAndTheRingLogNamesTheBadOne) {
  const std::string written =
      "; the studio's own MIDI port\n" + ORVEX_SECTION + "MidiIn=alsa:#2\nSimulatedCards=n:1\n";
  std::ofstream(mRoot + "/Settings.ini") << written;
  std::string all;
  EXPECT_TRUE(RunsAndStops(mRoot, &all)) << all;
  const std::string stored = ReadFile(mRoot + "/Settings.ini");
  EXPECT_EQ(stored.rfind(written, 0), 0u) << stored;
  EXPECT_NE(ReadRingLog(mRoot).find(mRoot + "/Settings.ini:3: cannot read 'MidiIn=alsa:#2'"), std::string::npos);
}

// A system drive whose algorithm folder holds no module the core can load: the host starts
// as ever (no program can be loaded on it), and says why once, on its console and in the
// ring log, naming the folder of the drive it runs on.
TEST_F(HostRunTest, AHostWithoutAnyAlgorithmModuleSaysSoAndRuns) {
  const struct {
    const char* what;
    const char* drive;
    std::vector<std::string> files;  // below the drive's algorithm folder; none: no folder
  } cases[] = {
      {"no algorithm folder", "D", {}},
      {"an empty algorithm folder", "D", {"."}},
      {"no loadable module", "D", {"ReadMe.txt", "Empty.so", "Broken.so", "Old/Kept.so"}},
      {"an empty algorithm folder on E:", "E", {"."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string root = mRoot + "/" + c.drive + std::to_string(c.files.size());
    const std::string folder = root + "/" + c.drive + "/Orvex/App/Algorithms";
    for (const std::string& file : c.files) {
      std::filesystem::create_directories(std::filesystem::path(folder + "/" + file).parent_path());
      if (file != ".") std::ofstream(folder + "/" + file) << (file == "Empty.so" ? "" : "no library");
      // Whatever the umask: a folder or file others may change is told as refused.
      chmod((folder + "/" + file).c_str(), file == "." ? 0755 : 0644);
      chmod(folder.c_str(), 0755);
    }
    std::ofstream(root + "/Settings.ini") << ORVEX_SECTION + "SimulatedCards=n:1\n"
                                          << "[Platform]\nSystemDrive=s:" << c.drive << "\n";
    std::string all;
    EXPECT_TRUE(RunsAndStops(root, &all)) << all;
    EXPECT_NE(all.find("Runnable status: 0 "), std::string::npos) << all;
    const std::string said =
        std::string("No algorithm module in ") + c.drive + ":\\Orvex\\App\\Algorithms: no program can be loaded\n";
    EXPECT_EQ(all.find(said), all.rfind(said)) << all;
    EXPECT_NE(all.find(said), std::string::npos) << all;
    EXPECT_NE(ReadRingLog(root).find(said), std::string::npos);
  }
}
}  // namespace
