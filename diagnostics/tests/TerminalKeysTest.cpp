#include "diagnostics/app/DiagKeyMap.h"
#include "diagnostics/app/TerminalKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a terminal character types on the console, through the original key table.
char Typed(unsigned char c) {
  const TERMINAL_VIRTUAL_KEY key = VirtualKeyFromTerminal(TerminalKey::Character, c);
  const DIAG_KEY_RESULT result = MapDiagKey(key.virtualKey, key.shift);
  return result.action == DiagKeyAction::Type ? result.character : '\0';
}

TEST(TerminalKeys, CharactersTypeWhatTheOriginalKeyboardTyped) {
  const std::string same = "abcxyzABCXYZ0123456789 ;:,<.>/?\\|";
  for (char c : same) EXPECT_EQ(Typed(static_cast<unsigned char>(c)), c) << c;
  EXPECT_EQ(Typed('!'), '1');  // a shifted digit key gives its code
  EXPECT_EQ(Typed('['), '\0');  // keys outside the table type nothing
  EXPECT_EQ(Typed('~'), '\0');
  EXPECT_EQ(Typed(127), 8);
  EXPECT_EQ(Typed('\n'), 13);
  EXPECT_EQ(Typed(27), '\0');
}

TEST(TerminalKeys, SpecialKeysScrollOrRecall) {
  EXPECT_EQ(MapDiagKey(VirtualKeyFromTerminal(TerminalKey::F3).virtualKey, false).character, 1);
  EXPECT_EQ(MapDiagKey(VirtualKeyFromTerminal(TerminalKey::PageUp).virtualKey, false).action,
            DiagKeyAction::ScrollPageUp);
  EXPECT_EQ(MapDiagKey(VirtualKeyFromTerminal(TerminalKey::Down).virtualKey, false).action,
            DiagKeyAction::ScrollLineDown);
  EXPECT_EQ(VirtualKeyFromTerminal(TerminalKey::Other).virtualKey, 0u);
}

}  // namespace
