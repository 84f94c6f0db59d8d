#pragma once
// The host's remotes: one bridge per serial port (COM1, COM2), made after the core's
// Startup and stopped before the core is deleted. A port whose device the settings or the
// command line named is used as it is; any other port gets a pseudo-terminal cable whose
// far end, printed at start, is where a remote attaches.
#include "platform/os/Types.h"

class iDRAVcommandInterface;
class iFennocStandard;

// Creates, connects and starts one bridge per port; startupStatus is what the core's
// Startup answered. Prints where each remote is attached or can attach. Once per process,
// until StopHostRemotes.
void StartHostRemotes(iDRAVcommandInterface* core, iFennocStandard* cards, ERRVAL startupStatus);
// Stops and deletes every bridge (and its pseudo-terminal cable).
void StopHostRemotes();
