#include "boot/ScanCodes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr u8 kLeftShift = 0x12, kRightShift = 0x59, kA = 0x1C, kBreak = SCAN_CODE_BREAK;

// Feeds the codes and collects what they type into a line.
std::string Type(cScanCodeTranslator* keyboard, const std::vector<u8>& codes) {
  std::string line;
  for (u8 code : codes) {
    const int key = LineKeyFromScanCode(code, keyboard->Translate(code));
    if (key == LINE_KEY_ERASE) {
      if (!line.empty()) line.pop_back();
    } else if (key != LINE_KEY_NONE) {
      line += static_cast<char>(key);
    }
  }
  return line;
}

TEST(ScanCodes, BothShiftsCountAndReleasingOneKeepsCapitals) {
  cScanCodeTranslator keyboard;
  EXPECT_EQ(Type(&keyboard, {kA, kBreak, kA, kLeftShift, kRightShift, kLeftShift, kA, kBreak, kA}), "aA");
  EXPECT_EQ(Type(&keyboard, {kBreak, kLeftShift, kA, kBreak, kA, kBreak, kRightShift, kA, 0x16}), "Aa1");
}

TEST(ScanCodes, ALoneShiftReleaseDoesNotShiftLaterKeys) {
  cScanCodeTranslator keyboard;  // Shift was held before the session started
  EXPECT_EQ(Type(&keyboard, {kBreak, kLeftShift, kA, kBreak, kA, 0x4E}), "a-");
  EXPECT_EQ(Type(&keyboard, {kLeftShift, 0x4E, kBreak, kLeftShift, 0x4E}), "_-");
}

TEST(ScanCodes, ArrowsTypeKeypadDigitsAndFunctionKeysTypeNothing) {
  cScanCodeTranslator keyboard;
  // E0 75 (up), E0 6B (left), keypad 5, E0 72 (down) with Shift held: digits regardless.
  EXPECT_EQ(Type(&keyboard, {0xE0, 0x75, 0xE0, 0x6B, kLeftShift, 0x73, 0xE0, 0x72}), "8452");
  // F1, F7 (0x83), F12, Esc, Tab, Ctrl, Caps Lock and an unknown code type nothing.
  EXPECT_EQ(Type(&keyboard, {0x05, 0x83, 0x07, 0x76, 0x0D, 0x14, 0x58, 0x00, 0x60}), "");
  // Keypad operators type, Backspace erases, Enter ends the line.
  EXPECT_EQ(Type(&keyboard, {0x7C, 0x79, 0x7B, 0x71, 0x66, 0x29, 0x5A}), "*+- \r");
}

TEST(ScanCodes, StoredTableHoldsNoPressedKeys) {
  const SCAN_CODE_ENTRY* table = ScanCodeTable();
  u32 keys = 0;
  for (u32 code = 0; code < SCAN_CODE_COUNT; ++code) {
    EXPECT_EQ(table[code].pressed, 0u);
    if (table[code].character != 0) ++keys;
  }
  EXPECT_EQ(keys, 10u + 26u + 11u + 1u + 4u + 2u + 2u + 12u + 10u + 4u);
}

}  // namespace
