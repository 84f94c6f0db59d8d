/*
 * Turns PC keyboard presses on the forms into remote key records. FormKeyOfKeyboard maps a
 * virtual-key code to a remote key, and FormKeyRecord copies the keyboard record with its type
 * byte and key replaced.
 */
#include "remote/widgets/FormKeyboardKeys.h"

#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/KeyboardCharacters.h"

namespace {

constexpr u8 VK_UP = 38;
constexpr u8 VK_DOWN = 40;
constexpr u8 VK_DIGIT_0 = 48;
constexpr u8 VK_DIGIT_9 = 57;
constexpr u8 VK_PAD_0 = 96;
constexpr u8 VK_PAD_9 = 105;

}  // namespace

u8 FormKeyOfKeyboard(u8 virtualKey) {
  // Main-row digits (48 to 57) and number-pad digits (96 to 105) both map onto KEY_DIGIT_0 onward;
  // for example, 99 gives KEY_DIGIT_0 + 3.
  if (virtualKey >= VK_DIGIT_0 && virtualKey <= VK_DIGIT_9) {
    return static_cast<u8>(KEY_DIGIT_0 + virtualKey - VK_DIGIT_0);
  }
  if (virtualKey >= VK_PAD_0 && virtualKey <= VK_PAD_9) {
    return static_cast<u8>(KEY_DIGIT_0 + virtualKey - VK_PAD_0);
  }
  switch (virtualKey) {
    case VK_ENTER: return KEY_ENTER;
    case VK_LEFT: return KEY_LEFT;
    case VK_UP: return KEY_UP;
    case VK_RIGHT: return KEY_RIGHT;
    case VK_DOWN: return KEY_DOWN;
    default: return 0;
  }
}

bool FormKeyRecord(const LINK_RECEIVED_RECORD& keyboard, LINK_RECEIVED_RECORD* key) {
  if (keyboard.data[2] != KEY_PRESSED) return false;
  const u8 code = FormKeyOfKeyboard(keyboard.data[1]);
  if (code == 0) return false;
  *key = keyboard;
  key->data[0] = REMOTE_KEY;
  key->data[1] = code;
  return true;
}
