#pragma once
// The payload of a program-change notification: the mode word (PROGRAM_CHANGE_MODE) at
// word 0, then these bytes.
#include "platform/os/Types.h"

constexpr u32 PROGRAM_CHANGE_SAME_ALGORITHM_BYTE = 4;  // 1 when the running algorithm was kept
constexpr u32 PROGRAM_CHANGE_FAILED_BYTE = 5;          // 1 when the load did not complete
