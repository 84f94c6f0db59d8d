/*
 * Checks that terminal input, turned into virtual keys by VirtualKeyFromTerminal, goes through
 * MapDiagKey the way the original key table mapped it. It also checks that OriginalKeyFlags and
 * DiagKeyDataText give the flag values shown as key data.
 */
#include "diagnostics/app/DiagKeyMap.h"
#include "diagnostics/app/TerminalKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a terminal character types on the console, through the original key table.
char Typed(unsigned char c) {
  const TERMINAL_VIRTUAL_KEY key = VirtualKeyFromTerminal(TerminalKey::Character, c);
  const DIAG_KEY_RESULT result = MapDiagKey(key.virtualKey, key.shift);
  // Any action other than typing counts as nothing typed, so scroll keys, recall keys and unmapped
  // keys all read as zero.
  return result.action == DiagKeyAction::Type ? result.character : '\0';
}

TEST(TerminalKeys, CharactersTypeWhatTheOriginalKeyboardTyped) {
  const std::string same = "abcxyzABCXYZ0123456789 ;:,<.>/?\\|";
  for (char c : same) EXPECT_EQ(Typed(static_cast<unsigned char>(c)), c) << c;
  EXPECT_EQ(Typed('!'), '1');  // a shifted digit key gives its code
  EXPECT_EQ(Typed('['), '\0');  // keys outside the table type nothing
  EXPECT_EQ(Typed('~'), '\0');
  // Control characters map too: 127 is expected to type 8 and newline 13, while 27 types nothing.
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

TEST(TerminalKeys, KeyDataShowsTheOriginalKeyboardsFlags) {
  const std::pair<u32, u32> cases[] = {{'A', 0x1E}, {'Q', 0x10}, {'M', 0x32}, {'1', 0x02}, {'0', 0x0B},
                                       {13, 0x1C},  {8, 0x0E},   {37, 0x14B}, {34, 0x151}, {114, 0x3D},
                                       {220, 0x2B}, {0, 0},      {200, 0}};
  // Virtual keys without a table entry, 0 and 200 here, give zero flags.
  for (const auto& [virtualKey, flags] : cases) EXPECT_EQ(OriginalKeyFlags(virtualKey), flags) << virtualKey;
  const TERMINAL_VIRTUAL_KEY a = VirtualKeyFromTerminal(TerminalKey::Character, 'a');
  // The key data line shows the virtual key in decimal and the flags in hex.
  EXPECT_EQ(DiagKeyDataText(a.virtualKey, OriginalKeyFlags(a.virtualKey)), "Key: 65, Flags: 1E\n");
}
