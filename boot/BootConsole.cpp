#include "boot/BootConsole.h"

#include "boot/cBootServices.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Clock.h"
#include "platform/os/DriveMap.h"
#include "platform/os/Handles.h"
#include "platform/os/ProgramRoot.h"
#include "platform/os/Process.h"
#include "platform/os/RootLock.h"
#include "platform/os/Settings.h"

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
bool Decided(u32 decision) { return decision != BOOT_DECISION_NONE && decision != BOOT_DECISION_ALIVE; }

// What a session's decision counts for in the merge: a remote that left counts as not
// found, so its "alive" holds nothing back; what it decided before it left stands.
u32 Counted(const iBootSession* session) {
  const u32 decision = session->Decision();
  return session->RemoteLeft() && decision == BOOT_DECISION_ALIVE ? BOOT_DECISION_NONE : decision;
}

size_t Departures(const std::vector<std::unique_ptr<iBootSession>>& sessions) {
  size_t left = 0;
  for (const auto& session : sessions) left += session->RemoteLeft() ? 1 : 0;
  return left;
}

// Waits for the decision of the session started last, as the flow always has: a decision
// of any session ends the wait. Its remote leaving without a decision ends it as "not
// found" (false); one that decided and then left was found, and its decision stands. The
// departure of another remote wakes the wait too, but then it goes on: a remote that is
// present, however slow, is waited for. departuresSeen counts the departures the flow has
// woken for so far (they are for good).
bool WaitForDecision(const std::vector<std::unique_ptr<iBootSession>>& sessions, void* decisionEvent,
                     size_t* departuresSeen) {
  const iBootSession* session = sessions.back().get();
  for (;;) {
    OsWait(decisionEvent, OS_INFINITE);
    const size_t departures = Departures(sessions);
    const bool departed = departures != *departuresSeen;
    *departuresSeen = departures;
    if (Decided(session->Decision())) return true;
    if (session->RemoteLeft()) return false;
    if (!departed) return true;
  }
}

// Starts the program at the path in place of this process, after the sessions have closed
// their ports. Returns only when nothing was started: BOOT_EXIT_STARTED_NOTHING, so that
// whatever started the console (a service manager restarts on failure) is not told success.
int HandOver(std::vector<std::unique_ptr<iBootSession>>* sessions, u32 pathIndex, bool runNotice,
             BootConsoleWriter console, const std::vector<std::string>& handOver) {
  const std::string path = (*sessions)[0]->Path(pathIndex);
  bool present = true;
  for (auto& session : *sessions) present = session->FileExists(path, true) && present;
  if (!present) {
    console(("Nothing was started: " + path + " : File not found\n").c_str());
    return BOOT_EXIT_STARTED_NOTHING;
  }
  if (runNotice) {
    for (auto& session : *sessions) session->SendRunApp();
  }
  sessions->clear();
  console(("Running \"" + path + "\" ...\n").c_str());
  std::string host;
  if (OsMapPath(path, &host)) {
    // The started program takes over this program's root, its lock and its serial devices,
    // and what the terminal was told of the settings, which it does not tell again.
    std::vector<std::string> environment = {std::string(ORVEX_ROOT_VARIABLE) + "=" + OsGetPlatformRoot()};
    environment.insert(environment.end(), handOver.begin(), handOver.end());
    const std::string lock = ProgramRootLock().HandOverSetting();
    if (!lock.empty()) environment.push_back(lock);
    if (const std::string told = OsSettingsToldHandOver(); !told.empty()) environment.push_back(told);
    OsReplaceProcess(host, {path}, environment);
  }
  console((path + " : Can't run application: " + OsErrorText(OsGetLastError()) + "\n").c_str());
  return BOOT_EXIT_STARTED_NOTHING;
}

}  // namespace

u32 MergeBootDecisions(const std::vector<iBootSession*>& sessions) {
  bool waiting = false;
  for (iBootSession* session : sessions) {
    for (iBootSession* other : sessions) {
      if (other != session && Runs(Counted(session)) && Counted(other) == BOOT_DECISION_ALIVE) {
        session->Display("  Waiting for other Vexil2...\n\n");
        waiting = true;
      }
    }
  }
  if (waiting) return BOOT_DECISION_NONE;
  u32 result = BOOT_DECISION_RUN_APP;
  for (iBootSession* session : sessions) {
    const u32 decision = Counted(session);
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
  size_t departuresSeen = 0;
  for (PELLORANID link : {PELLORAN_COM1, PELLORAN_COM2}) {
    std::unique_ptr<iBootSession> made = makeSession(decisionEvent, link);
    if (!made) {
      console("Error: Interface Init\n");
      OsCloseHandle(decisionEvent);
      return BOOT_EXIT_STARTED_NOTHING;
    }
    Print(console, "%d Interface Init OK\n", static_cast<int>(link + 1));
    sessions.push_back(std::move(made));
    iBootSession* session = sessions.back().get();
    if (session->Start() != 0 || !WaitForDecision(sessions, decisionEvent, &departuresSeen)) {
      Print(console, "%d Vexil2 not found\n", static_cast<int>(link + 1));
    } else if (!session->RemoteLeft()) {
      session->Display("  Waiting...\n\n");
    }
  }

  // Both sessions stay up while one waits for the other; every new decision, and every
  // remote that leaves, merges again.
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
