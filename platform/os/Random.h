#pragma once
// Random numbers for identifiers (a floppy backup's identity), from the system's source.
#include "platform/os/Types.h"

u32 OsRandom();

// Test source: when set, OsRandom returns what it returns. Null restores the system's.
using OsRandomSource = u32 (*)();
void OsSetRandomSource(OsRandomSource source);
