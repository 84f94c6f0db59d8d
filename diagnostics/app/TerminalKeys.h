#pragma once
// A terminal's key (a character, or a special key the front end names) as the virtual key
// and shift state of the original keyboard, so that the console's key table (DiagKeyMap)
// decides what it types, as it did on a US keyboard.
#include "platform/ui/TerminalKey.h"

struct TERMINAL_VIRTUAL_KEY {
  u32 virtualKey;  // 0: no key of the original keyboard
  bool shift;
};

TERMINAL_VIRTUAL_KEY VirtualKeyFromTerminal(TerminalKey key, unsigned char character = 0);

// The key flags the original keyboard gave with a key's key-down: its scan code, with 0x100
// for the extended keys (arrows, page, home and end); 0 for a key it did not have.
u32 OriginalKeyFlags(u32 virtualKey);
