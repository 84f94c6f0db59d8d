#pragma once
// Enumeration values to stable names for log lines.
#include "platform/os/Types.h"

// The name of an ERRVAL value ("ERRVAL_TIMED_OUT"); "ERRVAL_UNKNOWN" for a value that
// has no name. Never null.
const char* FindErrvalString(ERRVAL code);
