/*
 * Builds the scan-code table at compile time from a list of key rows and hands it out read-only.
 * Each cScanCodeTranslator gets its own copy, whose pressed flags track Shift for one session.
 * Translate takes one byte at a time: a break byte arms a flag, so the next code reads as a
 * release. LineKeyFromScanCode then decides what the translated value does to an input line.
 */
#include "boot/ScanCodes.h"

#include <array>
#include <cstring>

namespace {

// One key: its scan code, used as the index into the table, and what it types without and with
// Shift. Control, function and keypad keys carry the same value in both.
struct KeyRow {
  u8 code;
  u32 character;
  u32 shifted;
};

constexpr KeyRow kKeys[] = {
    // Digit row.
    {0x16, '1', '!'}, {0x1E, '2', '@'}, {0x26, '3', '#'}, {0x25, '4', '$'}, {0x2E, '5', '%'},
    {0x36, '6', '^'}, {0x3D, '7', '&'}, {0x3E, '8', '*'}, {0x46, '9', '('}, {0x45, '0', ')'},
    // Letters.
    {0x15, 'q', 'Q'}, {0x1D, 'w', 'W'}, {0x24, 'e', 'E'}, {0x2D, 'r', 'R'}, {0x2C, 't', 'T'},
    {0x35, 'y', 'Y'}, {0x3C, 'u', 'U'}, {0x43, 'i', 'I'}, {0x44, 'o', 'O'}, {0x4D, 'p', 'P'},
    {0x1C, 'a', 'A'}, {0x1B, 's', 'S'}, {0x23, 'd', 'D'}, {0x2B, 'f', 'F'}, {0x34, 'g', 'G'},
    {0x33, 'h', 'H'}, {0x3B, 'j', 'J'}, {0x42, 'k', 'K'}, {0x4B, 'l', 'L'},
    {0x1A, 'z', 'Z'}, {0x22, 'x', 'X'}, {0x21, 'c', 'C'}, {0x2A, 'v', 'V'}, {0x32, 'b', 'B'},
    {0x31, 'n', 'N'}, {0x3A, 'm', 'M'},
    // Punctuation.
    {0x0E, '`', '~'}, {0x4E, '-', '_'}, {0x55, '=', '+'}, {0x54, '[', '{'}, {0x5B, ']', '}'},
    {0x5D, '\\', '|'}, {0x4C, ';', ':'}, {0x52, '\'', '"'}, {0x41, ',', '<'}, {0x49, '.', '>'},
    {0x4A, '/', '?'}, {0x29, ' ', ' '},
    // Control keys: Tab, Enter, Backspace, Esc, both Shifts, Ctrl, Caps Lock.
    {0x0D, 9, 9}, {0x5A, 13, 13}, {0x66, 8, 8}, {0x76, 27, 27}, {0x12, SCAN_VK_SHIFT, SCAN_VK_SHIFT},
    {0x59, SCAN_VK_SHIFT, SCAN_VK_SHIFT}, {0x14, 17, 17}, {0x58, 20, 20},
    // F1 to F12.
    {0x05, 0x70, 0x70}, {0x06, 0x71, 0x71}, {0x04, 0x72, 0x72}, {0x0C, 0x73, 0x73},
    {0x03, 0x74, 0x74}, {0x0B, 0x75, 0x75}, {0x83, 0x76, 0x76}, {0x0A, 0x77, 0x77},
    {0x01, 0x78, 0x78}, {0x09, 0x79, 0x79}, {0x78, 0x7A, 0x7A}, {0x07, 0x7B, 0x7B},
    // Keypad 0 to 9, *, +, -, .
    {0x70, 0x60, 0x60}, {0x69, 0x61, 0x61}, {0x72, 0x62, 0x62}, {0x7A, 0x63, 0x63},
    {0x6B, 0x64, 0x64}, {0x73, 0x65, 0x65}, {0x74, 0x66, 0x66}, {0x6C, 0x67, 0x67},
    {0x75, 0x68, 0x68}, {0x7D, 0x69, 0x69}, {0x7C, 0x6A, 0x6A}, {0x79, 0x6B, 0x6B},
    {0x7B, 0x6D, 0x6D}, {0x71, 0x6E, 0x6E},
};

// Codes with no row keep the zero-initialised entry, so Translate returns 0 for them. Every code
// in kKeys must stay below SCAN_CODE_COUNT, or the constant evaluation of the index fails to
// compile.
constexpr std::array<SCAN_CODE_ENTRY, SCAN_CODE_COUNT> BuildTable() {
  std::array<SCAN_CODE_ENTRY, SCAN_CODE_COUNT> table{};
  for (const KeyRow& key : kKeys) table[key.code] = {key.character, key.shifted, 0};
  return table;
}

constexpr std::array<SCAN_CODE_ENTRY, SCAN_CODE_COUNT> kTable = BuildTable();

}  // namespace

const SCAN_CODE_ENTRY* ScanCodeTable() { return kTable.data(); }

// Each translator starts from the stored table with every pressed flag at 0 and changes only its
// own copy, so two sessions never share Shift state.
cScanCodeTranslator::cScanCodeTranslator() { std::memcpy(mTable, kTable.data(), sizeof mTable); }

u32 cScanCodeTranslator::Translate(u8 code) {
  if (code == SCAN_CODE_BREAK) {
    mBreakPending = true;
    return 0;
  }
  if (code >= SCAN_CODE_COUNT) {
    mBreakPending = false;
    return 0;
  }
  // A reference, so the pressed flag written below lands in this session's table.
  SCAN_CODE_ENTRY& entry = mTable[code];
  const bool isShift = entry.character == SCAN_VK_SHIFT;
  if (mBreakPending) {
    mBreakPending = false;
    // Only a Shift this session saw pressed counts down: a release of a Shift held
    // before the session started must not wrap the count and shift every later key.
    if (isShift && entry.pressed != 0) --mShiftCount;
    entry.pressed = 0;
    return 0;
  }
  // A repeated make code from a Shift key that is held finds pressed already at 1, so the count
  // rises only once per Shift key. For example, 0x12 then 0x1C gives a count of 1 and returns 'A';
  // 0xF0 then 0x12 brings the count back to 0.
  if (isShift) {
    if (entry.pressed == 0) ++mShiftCount;
    entry.pressed = 1;
    return 0;
  }
  entry.pressed = 1;
  return mShiftCount > 0 ? entry.shifted : entry.character;
}

int LineKeyFromScanCode(u8 scanCode, u32 translated) {
  if (scanCode < 13 || scanCode >= 96) {
    // Keypad digits arrive as 0x60 to 0x69; for example, 0x63 gives '0' + 3 = '3'.
    if (translated >= 0x60 && translated <= 0x69) return static_cast<int>('0' + (translated - 0x60));
    switch (translated) {
      case 0x6A: return '*';
      case 0x6B: return '+';
      case 0x6D: return '-';
      case 0x6E: return '.';
      case 8: return LINE_KEY_ERASE;
      default: return LINE_KEY_NONE;
    }
  }
  if (translated == 13) return LINE_KEY_ENTER;
  // Tab (translated 9) and Shift (translated 0) fall through to LINE_KEY_NONE.
  if (translated == ' ' || (translated >= '!' && translated <= '~')) return static_cast<int>(translated);
  return LINE_KEY_NONE;
}
