#include "boot/BootConsole.h"

#include "boot/cBootServices.h"
#include "platform/os/Handles.h"
#include "platform/os/Process.h"
#include "platform/os/tests/TempRoot.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using namespace boot;

// A session whose remote decides what the test says, when the test says.
class FakeSession : public iBootSession {
public:
  FakeSession(bool found, u32 decision, void* decisionEvent) : mFound(found), mDecision(decision), mEvent(decisionEvent) {}
  int Start() override {
    if (!mFound) return -1;
    if (mDecision != BOOT_DECISION_ALIVE && mDecision != BOOT_DECISION_NONE) OsSetEvent(mEvent);
    return 0;
  }
  u32 Decision() const override { return mDecision; }
  void Display(const std::string& text) override { shown += text; }
  const std::string& Path(u32 index) const override { return paths[index == BOOT_PATH_APPLICATION ? 0 : 1]; }
  bool FileExists(const std::string& path, bool report) override {
    if (path == missing && report) shown += "missing " + path;
    return path != missing;
  }
  void SendRunApp() override { ++runNotices; }

  bool mFound;
  u32 mDecision;
  void* mEvent;
  std::string shown, missing;
  std::string paths[2] = {"D:\\Orvex\\App\\Zavorirov.exe", "D:\\Orvex\\App\\TestBench.exe"};
  u32 runNotices = 0;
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
      {{false, false}, {0, 0}, "D:\\Orvex\\App\\Zavorirov.exe", 0, 0, "1 Vexil2 not found\n2 Interface Init OK\n2 Vexil2 not found\n"},
      {{true, true}, {3, 4}, "D:\\Orvex\\App\\TestBench.exe", 0, 0, "2 Interface Init OK\n"},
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

}  // namespace
