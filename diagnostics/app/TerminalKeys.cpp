/*
 * Turns a terminal's key into the original keyboard's virtual key and shift state, and gives that
 * key's scan-code flags. Characters are matched by letter rules and then by the table of
 * two-character keys, and special keys by a switch. OriginalKeyFlags computes the flags for digits
 * and letters and looks up every other key in a fixed table.
 */
#include "diagnostics/app/TerminalKeys.h"

#include <cstring>
#include <utility>

namespace {

struct SHIFTED_ROW {
  const char* plain;
  const char* shifted;
  u32 virtualKey;
};

// The keys of a US keyboard that carry two characters.
constexpr SHIFTED_ROW kPairs[] = {
    {"1", "!", '1'}, {"2", "@", '2'}, {"3", "#", '3'}, {"4", "$", '4'}, {"5", "%", '5'},
    {"6", "^", '6'}, {"7", "&", '7'}, {"8", "*", '8'}, {"9", "(", '9'}, {"0", ")", '0'},
    {";", ":", 186},  {"=", "+", 187}, {",", "<", 188}, {"-", "_", 189}, {".", ">", 190},
    {"/", "?", 191},  {"`", "~", 192}, {"[", "{", 219}, {"\\", "|", 220}, {"]", "}", 221},
    {"'", "\"", 222},
};

// A lower-case letter gives its upper-case virtual key unshifted, and an upper-case letter gives
// the same key shifted: 'q' gives {'Q', false} and 'Q' gives {'Q', true}. A character on no key
// gives 0.
TERMINAL_VIRTUAL_KEY FromCharacter(unsigned char c) {
  if (c == 8 || c == 127) return {8, false};
  if (c == '\r' || c == '\n') return {13, false};
  if (c == ' ') return {32, false};
  if (c >= 'a' && c <= 'z') return {static_cast<u32>(c - 'a' + 'A'), false};
  if (c >= 'A' && c <= 'Z') return {c, true};
  // Each pair is tested plain before shifted, and the first match wins; each string holds one
  // character, so only its first is compared.
  for (const SHIFTED_ROW& pair : kPairs) {
    if (pair.plain[0] == static_cast<char>(c)) return {pair.virtualKey, false};
    if (pair.shifted[0] == static_cast<char>(c)) return {pair.virtualKey, true};
  }
  return {0, false};
}

struct KEY_FLAGS {
  u32 virtualKey;
  u32 flags;
};

constexpr u32 kExtended = 0x100;
constexpr KEY_FLAGS kKeyFlags[] = {
    {8, 0x0E},   {13, 0x1C},  {16, 0x2A},  {32, 0x39},  {114, 0x3D}, {186, 0x27}, {187, 0x0D}, {188, 0x33},
    {189, 0x0C}, {190, 0x34}, {191, 0x35}, {192, 0x29}, {219, 0x1A}, {220, 0x2B}, {221, 0x1B}, {222, 0x28},
    {33, kExtended | 0x49}, {34, kExtended | 0x51}, {35, kExtended | 0x4F}, {36, kExtended | 0x47},
    {37, kExtended | 0x4B}, {38, kExtended | 0x48}, {39, kExtended | 0x4D}, {40, kExtended | 0x50},
};
// The letter rows of the keyboard with the scan code of their first key.
constexpr std::pair<const char*, u32> kLetterRows[] = {{"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1E}, {"ZXCVBNM", 0x2C}};

}  // namespace

u32 OriginalKeyFlags(u32 virtualKey) {
  // Digits 1 to 9 take consecutive codes from 0x02, so '5' gives 0x06; '0' comes after them at
  // 0x0B.
  if (virtualKey >= '1' && virtualKey <= '9') return virtualKey - '1' + 0x02;
  if (virtualKey == '0') return 0x0B;
  // A letter's code is its row's first code plus its place in the row: 'D' is at place 2 of
  // "ASDFGHJKL", giving 0x1E + 2 = 0x20.
  for (const auto& [row, first] : kLetterRows) {
    const char* found = std::strchr(row, static_cast<int>(virtualKey));
    // The zero test matters because strchr finds a string's terminating zero, which would give key
    // 0 a code past the row's end.
    if (virtualKey != 0 && found != nullptr) return first + static_cast<u32>(found - row);
  }
  for (const KEY_FLAGS& key : kKeyFlags) {
    if (key.virtualKey == virtualKey) return key.flags;
  }
  return 0;
}

// Special keys map to fixed virtual keys, none of them shifted. Menu and Other fall through to 0,
// no key of the original keyboard.
TERMINAL_VIRTUAL_KEY VirtualKeyFromTerminal(TerminalKey key, unsigned char character) {
  switch (key) {
    case TerminalKey::Character: return FromCharacter(character);
    case TerminalKey::Backspace: return {8, false};
    case TerminalKey::Enter: return {13, false};
    case TerminalKey::PageUp: return {33, false};
    case TerminalKey::PageDown: return {34, false};
    case TerminalKey::End: return {35, false};
    case TerminalKey::Home: return {36, false};
    case TerminalKey::Left: return {37, false};
    case TerminalKey::Right: return {39, false};
    case TerminalKey::Up: return {38, false};
    case TerminalKey::Down: return {40, false};
    case TerminalKey::F3: return {114, false};
    case TerminalKey::Menu:
    case TerminalKey::Other: break;
  }
  return {0, false};
}
