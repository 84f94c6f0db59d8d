#pragma once
// Numbers typed on a command line, read as the console's commands read them: digits up to
// the first character that is not one (none gives 0).
#include "platform/os/Types.h"

// A hexadecimal number's low byte.
u8 DiagHexByte(const char* token);
// A decimal number.
s32 DiagDecimal(const char* token);
