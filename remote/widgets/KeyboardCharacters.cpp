/*
 * Converts a virtual-key code to the character it types. It handles space, letters with case set
 * by shift or caps lock, number-pad digits, and a table of keys that each have a plain and a
 * shifted character.
 */
#include "remote/widgets/KeyboardCharacters.h"

namespace {

struct SHIFTED_KEY {
  u8 virtualKey;
  char plain;
  char shifted;
};

// The digit row and the punctuation keys.
constexpr SHIFTED_KEY SHIFTED_KEYS[] = {
    {48, '0', ')'},  {49, '1', '!'},  {50, '2', '@'},  {51, '3', '#'},  {52, '4', '$'},
    {53, '5', '%'},  {54, '6', '^'},  {55, '7', '&'},  {56, '8', '*'},  {57, '9', '('},
    {186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'}, {189, '-', '_'}, {190, '.', '>'},
    {191, '/', '?'}, {192, '`', '~'}, {219, '[', '{'}, {220, '\\', '|'}, {221, ']', '}'},
    {222, '\'', '"'},
};

constexpr u8 FIRST_LETTER = 65;
constexpr u8 LAST_LETTER = 90;
constexpr u8 FIRST_PAD_DIGIT = 96;
constexpr u8 LAST_PAD_DIGIT = 105;

}  // namespace

char KeyboardCharacter(u8 virtualKey, bool shift, bool capsLock) {
  if (virtualKey == VK_SPACE) return ' ';
  if (virtualKey >= FIRST_LETTER && virtualKey <= LAST_LETTER) {
    const char capital = static_cast<char>(virtualKey);
    // Letter codes equal the capitals' codes, so the small letter is reached by an offset; for
    // example, 72 without shift or caps lock gives 'h'.
    return shift || capsLock ? capital : static_cast<char>(capital - 'A' + 'a');
  }
  if (virtualKey >= FIRST_PAD_DIGIT && virtualKey <= LAST_PAD_DIGIT) {
    // Number-pad digits give nothing while shift is held, whatever caps lock says.
    return shift ? '\0' : static_cast<char>('0' + virtualKey - FIRST_PAD_DIGIT);
  }
  // Linear search of the 21 entries; a code found nowhere falls through to 0.
  for (const SHIFTED_KEY& key : SHIFTED_KEYS) {
    if (key.virtualKey == virtualKey) return shift ? key.shifted : key.plain;
  }
  return '\0';
}
