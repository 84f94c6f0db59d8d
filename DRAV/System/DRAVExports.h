#pragma once
// The control core's process-wide entry points for the host.
#include "platform/os/Types.h"

class iDRAVcommandInterface;

// The one system object of the process: made on the first call (null when the setting
// WRITEABLE_DRIVE is missing or the object cannot be made), returned unchanged after.
// Both arguments are kept for the host; nothing reads them.
iDRAVcommandInterface* StartupDRAV(u32 instance, void* window);

u32 GetCorvathVersionMajor();
u32 GetCorvathVersionMinor();
char GetCorvathBuildType();
u32 GetCorvathBuild();
