/*
 * Maps a remote key record to a bank-browser action by the key in data[1] and whether data[2]
 * marks a press.
 */
#include "remote/widgets/BrowserKeys.h"

#include "remote/ui/RemoteKeys.h"

BROWSER_KEY BrowserKeyOf(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved,
                         u8* digit) {
  const u8 key = record.data[1];
  const bool pressed = record.data[2] == KEY_PRESSED;
  if (pressed && key >= KEY_DIGIT_0 && key <= KEY_DIGIT_9) {
    *digit = static_cast<u8>(key - KEY_DIGIT_0);
    return BROWSER_KEY_DIGIT;
  }
  // The release of the last-mode key means next only when handled, switched and moved are all
  // zero; any other release gives nothing.
  if (!pressed && key == KEY_LAST_MODE && handled == 0 && switched == 0 && moved == 0) {
    return BROWSER_KEY_NEXT;
  }
  if (!pressed) return BROWSER_KEY_NONE;
  if (key == KEY_UP || key == KEY_PREVIOUS) return BROWSER_KEY_PREVIOUS;
  if (key == KEY_DOWN || key == KEY_NEXT) return BROWSER_KEY_NEXT;
  return BROWSER_KEY_NONE;
}
