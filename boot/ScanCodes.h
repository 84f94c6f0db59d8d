#pragma once
// The PC keyboard that a remote forwards: scan codes of set 2 turned into characters (US
// layout) and Windows virtual-key codes, with the per-session state of Shift and break
// codes, and the filter that turns a translated key into a key of an input line. Shared
// by the boot console and the diagnostics console.
#include "platform/os/Types.h"

constexpr u32 SCAN_CODE_COUNT = 132;
constexpr u8 SCAN_CODE_BREAK = 0xF0;  // the next code is a key release
constexpr u32 SCAN_VK_SHIFT = 16;

struct SCAN_CODE_ENTRY {
  u32 character;  // unshifted character or virtual-key code; 0 for no key
  u32 shifted;    // with Shift held
  u32 pressed;    // 0 in the stored table; per session at run time
};

// The stored table, indexed by scan code.
const SCAN_CODE_ENTRY* ScanCodeTable();

// One session's keyboard: its own copy of the table, the break flag and the shift count.
class cScanCodeTranslator {
public:
  cScanCodeTranslator();

  // Takes one scan code; the character or virtual-key code it types, or 0 for nothing
  // (break codes, Shift, releases, unknown codes and the 0xE0 prefix, after which the
  // next code reads as the plain key).
  u32 Translate(u8 code);

private:
  SCAN_CODE_ENTRY mTable[SCAN_CODE_COUNT];
  bool mBreakPending = false;
  u32 mShiftCount = 0;
};

// What a translated key does to an input line.
constexpr int LINE_KEY_NONE = 0;
constexpr int LINE_KEY_ERASE = 8;
constexpr int LINE_KEY_ENTER = 13;

// For scan code s translated to v: below 13 and from 96 on (function keys, keypad,
// Backspace, Esc) only keypad digits and operators type and Backspace erases; elsewhere
// Enter, space and the characters '!' to '~' type. LINE_KEY_NONE, LINE_KEY_ERASE,
// LINE_KEY_ENTER or the character typed.
int LineKeyFromScanCode(u8 scanCode, u32 translated);
