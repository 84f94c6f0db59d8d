#pragma once
// The characters the keys of a PC keyboard (US layout) type into a text entry, by the
// keyboard's virtual-key code.
#include "platform/os/Types.h"

enum KEYBOARD_VIRTUAL_KEY : u8 {
  VK_BACKSPACE = 8,
  VK_ENTER = 13,
  VK_SHIFT = 16,
  VK_CONTROL = 17,
  VK_CAPS_LOCK = 20,
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_END = 35,
  VK_HOME = 36,
  VK_LEFT = 37,
  VK_RIGHT = 39,
  VK_DELETE = 46,
  VK_LETTER_X = 88,
};

// The character the key types, 0 when it types none. Letters are capitals with shift or
// caps lock (either one); digits and punctuation take shift only.
char KeyboardCharacter(u8 virtualKey, bool shift, bool capsLock);
