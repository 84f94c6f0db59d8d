#pragma once
// What a key does to a bank browser: a digit (pressed), previous (172 or 176 pressed), next
// (175 or 177 pressed, or 166 released with no further arguments), or nothing.
#include "remote/link/LinkRecords.h"

enum BROWSER_KEY : u32 {
  BROWSER_KEY_NONE = 0,
  BROWSER_KEY_DIGIT = 1,
  BROWSER_KEY_PREVIOUS = 2,
  BROWSER_KEY_NEXT = 3,
};

// digit: 0 to 9 for BROWSER_KEY_DIGIT.
BROWSER_KEY BrowserKeyOf(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved,
                         u8* digit);
