#pragma once
// The result of a failed floppy operation from the platform's last error of that call:
// no drive or no disk 26, write-protected 27, disk full 48 (46 for a write: the next disk is
// needed), anything else (also no error at all, as after a short read) 11.
#include "platform/os/Types.h"

ERRVAL FloppyError(u32 systemError, bool write);
