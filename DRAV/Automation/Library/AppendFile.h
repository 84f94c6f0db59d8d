#pragma once
// Copies part of one open file into another, as the session archives are packed and
// unpacked.
#include "platform/os/Types.h"

constexpr u32 APPEND_FILE_PIECE = 1024;

// Copies count bytes from the source's current position to the destination's in pieces
// of at most 1024 bytes. A failed or short read ends it with the read's ERRVAL (logged
// with "mAppendFile"); a failed or short write with 11.
ERRVAL AppendFile(void* destination, void* source, u32 count);
