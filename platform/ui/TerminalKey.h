#pragma once
// A key read from a terminal: a character byte, or a special key by name.
#include "platform/os/Types.h"

enum class TerminalKey : u32 {
  Character,  // a byte the terminal sent
  Backspace, Enter, PageUp, PageDown, End, Home, Left, Right, Up, Down, F3, Other,
};
