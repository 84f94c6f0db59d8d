#pragma once
// Numbers typed on a command line, read as the console's commands read them: digits up to
// the first character that is not one (a missing or non-numeric token gives 0).
#include "platform/os/Types.h"

// A decimal number.
s32 DiagDecimal(const char* token);
// A hexadecimal number, and its low byte.
u32 DiagHex(const char* token);
u8 DiagHexByte(const char* token);
