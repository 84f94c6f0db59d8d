// Runs the host program on a fresh root with simulated cards and stops it with SIGTERM.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
struct HostRun {
  pid_t pid = -1;
  FILE* output = nullptr;
};

HostRun StartHost(const std::string& root, const char* cards) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    // Without a card count the host takes it from the settings.
    if (cards == nullptr)
      execl(ZAVORIROV_PATH, ZAVORIROV_PATH, "--root", root.c_str(), static_cast<char*>(nullptr));
    else
      execl(ZAVORIROV_PATH, ZAVORIROV_PATH, "--root", root.c_str(), "--cards", cards,
            static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  return {pid, fdopen(pipeEnds[0], "r")};
}

// Reads the host's output until a line starts with prefix (or the output ends).
std::string ReadUntil(FILE* output, const std::string& prefix, std::string* all) {
  char line[512];
  while (std::fgets(line, sizeof line, output) != nullptr) {
    *all += line;
    if (std::string(line).rfind(prefix, 0) == 0) return line;
  }
  return "";
}

int WaitExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadRingLog(const std::string& root) {
  std::ifstream log(root + "/C/Corvath.log", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

class HostRunTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvex-host-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mRoot = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(mRoot); }
  std::string mRoot;
};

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
        << "[HKLM\\Software\\Tervoxa\\Orvex]\nSimulatedCards=n:" << c.value << "\n";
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
}  // namespace
