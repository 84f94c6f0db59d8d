#include "boot/BootConsole.h"

#include "boot/cBootServices.h"
#include "platform/os/Handles.h"
#include "platform/os/Process.h"
#include "platform/os/tests/TempRoot.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <functional>
#include <vector>

namespace {

using namespace boot;

// A session whose remote decides what the test says, when the test says.
class FakeSession : public iBootSession {
public:
  FakeSession(bool found, u32 decision, void* decisionEvent) : mFound(found), mDecision(decision), mEvent(decisionEvent) {}
  // A found remote has decided something by the time the main flow looks (the first one
  // may decide again while the second only reports that it is alive).
  int Start() override {
    if (!mFound) return -1;
    OsSetEvent(mEvent);
    return 0;
  }
  u32 Decision() const override { return mDecision.load(); }
  bool RemoteLeft() const override { return left.load(); }
  void Display(const std::string& text) override {
    shown += text;
    if (onDisplay) onDisplay(text);
  }
  const std::string& Path(u32 index) const override { return paths[index == BOOT_PATH_APPLICATION ? 0 : 1]; }
  bool FileExists(const std::string& path, bool report) override {
    if (path == missing && report) Display("missing " + path);
    return path != missing;
  }
  void SendRunApp() override { ++runNotices; }

  bool mFound;
  std::atomic<u32> mDecision;
  std::atomic<bool> left{false};
  void* mEvent;
  std::string shown, missing;
  std::string paths[2] = {"D:\\Orvex\\App\\Zavorirov.exe", "D:\\Orvex\\App\\TestBench.exe"};
  u32 runNotices = 0;
  std::function<void(const std::string&)> onDisplay;
};

TEST(BootConsoleMerge, DecisionsMergeByPriority) {
  struct Case {
    u32 first, second, merged;
  } cases[] = {
      {0, 0, 3}, {3, 0, 3}, {3, 4, 4}, {4, 3, 4}, {2, 3, 2}, {3, 5, 5}, {1, 0, 3}, {4, 4, 4}, {3, 1, 0}, {1, 4, 0},
  };
  for (const Case& c : cases) {
    FakeSession a(true, c.first, nullptr), b(true, c.second, nullptr);
    EXPECT_EQ(MergeBootDecisions({&a, &b}), c.merged) << c.first << " " << c.second;
    const bool waits = c.merged == 0;
    EXPECT_EQ(!(a.shown + b.shown).empty(), waits);
  }
}

// A remote that left counts as not found: its "alive" holds nothing back, and it is not
// waited for; what it decided before it left stands.
TEST(BootConsoleMerge, HungUpAtBootCountsAsNotFound) {
  struct Case {
    u32 first;
    bool firstLeft;
    u32 second;
    bool secondLeft;
    u32 merged;
  } cases[] = {
      {3, false, 1, true, 3}, {1, true, 4, false, 4}, {1, true, 1, true, 3}, {0, true, 0, false, 3},
      {3, true, 1, false, 0}, {2, true, 3, false, 2}, {5, true, 1, true, 5}, {4, true, 3, false, 4},
  };
  for (const Case& c : cases) {
    FakeSession a(true, c.first, nullptr), b(true, c.second, nullptr);
    a.left = c.firstLeft;
    b.left = c.secondLeft;
    EXPECT_EQ(MergeBootDecisions({&a, &b}), c.merged) << c.first << c.firstLeft << " " << c.second << c.secondLeft;
  }
}

std::string gConsole;
void Capture(const char* text) { gConsole += text; }
u32 gReboots = 0;
int RecordReboot() {
  ++gReboots;
  return 0;
}
void NoSleep(u32) {}

TEST(BootConsoleFlow, RebootAndMissingProgramAndNoRemote) {
  TempRoot root;
  OsSetSleepHook(NoSleep);
  OsSetRebootHook(RecordReboot);
  struct Case {
    bool found[2];
    u32 decisions[2];
    const char* missing;
    int exitStatus;
    u32 reboots;
    const char* said;
  } cases[] = {
      {{true, true}, {3, 5}, "", OS_REBOOT_EXIT_STATUS, 1, "Exit return code 0\n"},
      {{true, false}, {2, 0}, "", OS_REBOOT_EXIT_STATUS, 1, "2 Vexil2 not found\n"},
      {{false, false}, {0, 0}, "D:\\Orvex\\App\\Zavorirov.exe", BOOT_EXIT_STARTED_NOTHING, 0,
       "1 Vexil2 not found\n2 Interface Init OK\n2 Vexil2 not found\n"},
      {{true, true}, {3, 4}, "D:\\Orvex\\App\\TestBench.exe", BOOT_EXIT_STARTED_NOTHING, 0,
       "Nothing was started: D:\\Orvex\\App\\TestBench.exe : File not found\n"},
  };
  for (const Case& c : cases) {
    gConsole.clear();
    gReboots = 0;
    std::vector<FakeSession*> made;
    const int status = RunBootConsole(
        [&](void* event, PELLORANID link) -> std::unique_ptr<iBootSession> {
          auto session = std::make_unique<FakeSession>(c.found[link], c.decisions[link], event);
          session->missing = c.missing;
          made.push_back(session.get());
          return session;
        },
        Capture);
    EXPECT_EQ(status, c.exitStatus) << c.said;
    EXPECT_EQ(gReboots, c.reboots) << c.said;
    EXPECT_NE(gConsole.find(c.said), std::string::npos) << gConsole;
  }
  OsSetRebootHook(nullptr);
}

// One remote decided "run" while the other is alive: both stay up, and the flow merges
// again when the second decides.
TEST(BootConsoleFlow, WaitsForTheOtherRemoteThenMergesAgain) {
  TempRoot root;
  OsSetSleepHook(NoSleep);
  OsSetRebootHook(RecordReboot);
  gReboots = 0;
  gConsole.clear();
  FakeSession* sessions[2] = {};
  void* decisionEvent = nullptr;
  const int status = RunBootConsole(
      [&](void* event, PELLORANID link) -> std::unique_ptr<iBootSession> {
        auto session = std::make_unique<FakeSession>(true, link == 0 ? 3u : 1u, event);
        sessions[link] = session.get();
        decisionEvent = event;
        if (link == 0) {
          // Once the first shows that it waits, the second remote asks for a shutdown.
          session->onDisplay = [&](const std::string& text) {
            if (text.find("Waiting for other Vexil2") == std::string::npos) return;
            sessions[1]->mDecision = BOOT_DECISION_SHUTDOWN;
            OsSetEvent(decisionEvent);
          };
        }
        return session;
      },
      Capture);
  EXPECT_EQ(status, OS_REBOOT_EXIT_STATUS);
  EXPECT_EQ(gReboots, 1u);
  OsSetRebootHook(nullptr);
}

// One remote decided "run" while the other was alive, and the other's line hung up: the one
// that left holds nothing back, and the application starts.
TEST(BootConsoleFlow, HungUpAtBootTheRemoteThatLeftNoLongerHoldsBackTheOneThatDecided) {
  TempRoot root;
  OsSetSleepHook(NoSleep);
  gConsole.clear();
  FakeSession* sessions[2] = {};
  void* decisionEvent = nullptr;
  std::string firstShown;
  const int status = RunBootConsole(
      [&](void* event, PELLORANID link) -> std::unique_ptr<iBootSession> {
        auto session = std::make_unique<FakeSession>(true, link == 0 ? 3u : 1u, event);
        session->missing = "D:\\Orvex\\App\\Zavorirov.exe";  // the hand-over stops before the start
        sessions[link] = session.get();
        decisionEvent = event;
        if (link == 0) {
          session->onDisplay = [&](const std::string& text) {
            firstShown += text;
            if (text.find("Waiting for other Vexil2") == std::string::npos) return;
            sessions[1]->left = true;
            OsSetEvent(decisionEvent);
          };
        }
        return session;
      },
      Capture);
  EXPECT_EQ(status, BOOT_EXIT_STARTED_NOTHING);
  // The flow merged again once, and went on to start the application.
  const std::string waiting = "  Waiting for other Vexil2...\n\n";
  EXPECT_EQ(firstShown, "  Waiting...\n\n" + waiting + "missing D:\\Orvex\\App\\Zavorirov.exe");
}

}  // namespace

namespace {

// A remote that decided and then left before the main flow looked was found: its decision
// stands (an install's reboot, a shutdown) and the console does not call it "not found".
TEST(BootConsoleFlow, CompletedInstallARemoteThatDecidedThenLeftIsNotToldNotFound) {
  TempRoot root;
  OsSetSleepHook(NoSleep);
  OsSetRebootHook(RecordReboot);
  for (const u32 decided : {BOOT_DECISION_REBOOT, BOOT_DECISION_SHUTDOWN}) {
    gConsole.clear();
    gReboots = 0;
    std::string firstShown;
    const int status = RunBootConsole(
        [&](void* event, PELLORANID link) -> std::unique_ptr<iBootSession> {
          auto session = std::make_unique<FakeSession>(link == 0, link == 0 ? decided : 0u, event);
          session->left = link == 0;
          if (link == 0) session->onDisplay = [&firstShown](const std::string& text) { firstShown += text; };
          return session;
        },
        Capture);
    EXPECT_EQ(status, OS_REBOOT_EXIT_STATUS) << decided;
    EXPECT_EQ(gReboots, 1u) << decided;
    EXPECT_EQ(gConsole.find("1 Vexil2 not found"), std::string::npos) << gConsole;
    EXPECT_NE(gConsole.find("2 Vexil2 not found"), std::string::npos) << gConsole;
    EXPECT_EQ(firstShown, "") << decided;  // nothing is sent to a remote that left
  }
  OsSetRebootHook(nullptr);
}

}  // namespace
