#pragma once
// The boot console's main flow: start the sessions one after the other, merge their
// decisions and hand over (start the application or the diagnostics in place of this
// process, or restart the machine).
#include "boot/iBootSession.h"
#include "remote/link/PelloranId.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace boot {

using BootConsoleWriter = void (*)(const char* text);
using BootSessionMaker = std::function<std::unique_ptr<iBootSession>(void* decisionEvent, PELLORANID link)>;

// The merged decision of the sessions (2 or 5 on any wins, then 4, then 3; 3 when no
// remote decided), or 0 while a session decided to run something and the other is alive
// but undecided; that session then shows "  Waiting for other Vexil2...". A remote that
// left counts as not found: its "alive" holds nothing back, what it decided stands.
u32 MergeBootDecisions(const std::vector<iBootSession*>& sessions);

// The exit status of a console that ends without having started a program in its place
// and without a restart (a restart is OS_REBOOT_EXIT_STATUS, 64).
constexpr int BOOT_EXIT_STARTED_NOTHING = 1;

// The whole flow; the program's exit status. Returns only when nothing was started in
// place of this process: BOOT_EXIT_STARTED_NOTHING, or OS_REBOOT_EXIT_STATUS for a restart. handOver: "NAME=VALUE" settings added to the environment of the
// program started in its place (the serial devices this console was given).
int RunBootConsole(const BootSessionMaker& makeSession, BootConsoleWriter console,
                   const std::vector<std::string>& handOver = {});

}  // namespace boot
