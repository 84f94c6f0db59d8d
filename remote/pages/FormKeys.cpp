/*
 * Routes a pressed key to the form's digit, Enter and step handlers or to its arrow moves, and
 * returns whether the key was used.
 */
#include "remote/pages/FormKeys.h"

#include "remote/ui/RemoteKeys.h"

u32 DispatchFormKey(const LINK_RECEIVED_RECORD& record, iFormKeys& keys, cRemoteElement& form) {
  // Byte 2 holds the key action and byte 1 the key code; any action but a press returns 0 unused.
  if (record.data[2] != KEY_PRESSED) return 0;
  const u8 key = record.data[1];
  if (key >= KEY_DIGIT_0 && key <= KEY_DIGIT_9) {
    keys.OnDigit(static_cast<u8>(key - KEY_DIGIT_0));
    return 1;
  }
  if (key == KEY_ENTER) return keys.OnEnter();
  if (key < KEY_UP || (key > KEY_DOWN && key != KEY_PREVIOUS && key != KEY_NEXT)) return 0;
  keys.EndDigits();
  switch (key) {
    case KEY_UP: form.OnArrowUp(); break;
    case KEY_LEFT: form.OnArrowLeft(); break;
    case KEY_RIGHT: form.OnArrowRight(); break;
    case KEY_DOWN: form.OnArrowDown(); break;
    case KEY_NEXT: keys.OnStep(1); break;
    // KEY_PREVIOUS reaches this branch and steps back by one.
    default: keys.OnStep(-1); break;
  }
  return 1;
}
