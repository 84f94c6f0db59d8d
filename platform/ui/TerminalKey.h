#pragma once
// A key read from a terminal: a character byte, or a special key by name.
#include "platform/os/Types.h"

enum class TerminalKey : u32 {
  Character,  // a byte the terminal sent (Tab 9 and Escape 27 among them)
  Backspace, Enter, PageUp, PageDown, End, Home, Left, Right, Up, Down, F3,
  Menu,       // F10: opens or closes the menu bar
  Other,
};
