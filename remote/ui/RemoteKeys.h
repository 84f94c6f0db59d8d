#pragma once
// Key codes of the remote that the framework itself reads.
#include "platform/os/Types.h"

constexpr u8 KEY_PRESSED = 0;
constexpr u8 KEY_RELEASED = 1;
// The eight soft keys under the display, columns 0 to 7.
constexpr u8 KEY_SOFT_FIRST = 193;
constexpr u8 KEY_SOFT_LAST = 200;
constexpr u32 SOFT_KEY_COUNT = 8;

inline bool IsSoftKey(u8 key) { return key >= KEY_SOFT_FIRST && key <= KEY_SOFT_LAST; }
