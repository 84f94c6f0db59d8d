#include "diagnostics/app/TerminalKeys.h"

#include <cstring>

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

TERMINAL_VIRTUAL_KEY FromCharacter(unsigned char c) {
  if (c == 8 || c == 127) return {8, false};
  if (c == '\r' || c == '\n') return {13, false};
  if (c == ' ') return {32, false};
  if (c >= 'a' && c <= 'z') return {static_cast<u32>(c - 'a' + 'A'), false};
  if (c >= 'A' && c <= 'Z') return {c, true};
  for (const SHIFTED_ROW& pair : kPairs) {
    if (pair.plain[0] == static_cast<char>(c)) return {pair.virtualKey, false};
    if (pair.shifted[0] == static_cast<char>(c)) return {pair.virtualKey, true};
  }
  return {0, false};
}

}  // namespace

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
