#include "boot/BootConsole.h"

#include "boot/cBootServices.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Clock.h"
#include "platform/os/DriveMap.h"
#include "platform/os/Handles.h"
#include "platform/os/ProgramRoot.h"
#include "platform/os/Process.h"
#include "platform/os/RootLock.h"

#include <cstdio>
#include <vector>

namespace boot {

namespace {

constexpr u32 kRebootSettleMs = 2000;

void Print(BootConsoleWriter console, const char* format, int value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  console(text);
}

bool Runs(u32 decision) { return decision == BOOT_DECISION_RUN_APP || decision == BOOT_DECISION_RUN_DIAGNOSTICS; }

// Starts the program at the path in place of this process, after the sessions have closed
// their ports. Returns when nothing was started.
int HandOver(std::vector<std::unique_ptr<iBootSession>>* sessions, u32 pathIndex, bool runNotice,
             BootConsoleWriter console, const std::vector<std::string>& handOver) {
  const std::string path = (*sessions)[0]->Path(pathIndex);
  bool present = true;
  for (auto& session : *sessions) present = session->FileExists(path, true) && present;
  if (!present) return 0;
  if (runNotice) {
    for (auto& session : *sessions) session->SendRunApp();
  }
  sessions->clear();
  console(("Running \"" + path + "\" ...\n").c_str());
  std::string host;
  if (OsMapPath(path, &host)) {
    // The started program takes over this program's root, its lock and its serial devices.
    std::vector<std::string> environment = {std::string(ORVEX_ROOT_VARIABLE) + "=" + OsGetPlatformRoot()};
    environment.insert(environment.end(), handOver.begin(), handOver.end());
    const std::string lock = ProgramRootLock().HandOverSetting();
    if (!lock.empty()) environment.push_back(lock);
    OsReplaceProcess(host, {path}, environment);
  }
  console((path + " : Can't run application: " + OsErrorText(OsGetLastError()) + "\n").c_str());
  return 1;
}

}  // namespace

u32 MergeBootDecisions(const std::vector<iBootSession*>& sessions) {
  bool waiting = false;
  for (iBootSession* session : sessions) {
    for (iBootSession* other : sessions) {
      if (other != session && Runs(session->Decision()) && other->Decision() == BOOT_DECISION_ALIVE) {
        session->Display("  Waiting for other Vexil2...\n\n");
        waiting = true;
      }
    }
  }
  if (waiting) return BOOT_DECISION_NONE;
  u32 result = BOOT_DECISION_RUN_APP;
  for (iBootSession* session : sessions) {
    const u32 decision = session->Decision();
    if (decision == BOOT_DECISION_SHUTDOWN || decision == BOOT_DECISION_REBOOT) {
      result = decision;
    } else if (decision == BOOT_DECISION_RUN_DIAGNOSTICS && (result == 0 || Runs(result))) {
      result = decision;
    } else if (decision == BOOT_DECISION_RUN_APP && (result == 0 || result == BOOT_DECISION_RUN_APP)) {
      result = decision;
    }
  }
  return result;
}

int RunBootConsole(const BootSessionMaker& makeSession, BootConsoleWriter console,
                   const std::vector<std::string>& handOver) {
  void* decisionEvent = OsCreateEvent(false, false);
  std::vector<std::unique_ptr<iBootSession>> sessions;
  for (PELLORANID link : {PELLORAN_COM1, PELLORAN_COM2}) {
    std::unique_ptr<iBootSession> session = makeSession(decisionEvent, link);
    if (!session) {
      console("Error: Interface Init\n");
      OsCloseHandle(decisionEvent);
      return 1;
    }
    Print(console, "%d Interface Init OK\n", static_cast<int>(link + 1));
    if (session->Start() != 0) {
      Print(console, "%d Vexil2 not found\n", static_cast<int>(link + 1));
    } else {
      OsWait(decisionEvent, OS_INFINITE);
      session->Display("  Waiting...\n\n");
    }
    sessions.push_back(std::move(session));
  }

  // Both sessions stay up while one waits for the other; every new decision merges again.
  u32 result;
  for (;;) {
    std::vector<iBootSession*> view;
    for (auto& session : sessions) view.push_back(session.get());
    result = MergeBootDecisions(view);
    if (result != BOOT_DECISION_NONE) break;
    OsWait(decisionEvent, OS_INFINITE);
  }
  OsCloseHandle(decisionEvent);

  if (result == BOOT_DECISION_SHUTDOWN || result == BOOT_DECISION_REBOOT) {
    sessions.clear();
    Print(console, "Exit return code %i\n", OsRequestReboot());
    OsSleep(kRebootSettleMs);
    return OS_REBOOT_EXIT_STATUS;
  }
  return HandOver(&sessions, result == BOOT_DECISION_RUN_APP ? BOOT_PATH_APPLICATION : BOOT_PATH_DIAGNOSTICS,
                  result == BOOT_DECISION_RUN_APP, console, handOver);
}

}  // namespace boot
