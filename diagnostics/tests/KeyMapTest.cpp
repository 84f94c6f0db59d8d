/*
 * Checks MapDiagKey's translation of a virtual key code and shift state into an action and a
 * character, and DiagKeyDataText's formatting of a key and its flags. Each case gives the action
 * expected, and a character only where one is typed.
 */
#include "diagnostics/app/DiagKeyMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One expected mapping; character is 0 wherever the action types nothing.
struct KeyCase {
  u32 key;
  bool shift;
  DiagKeyAction action;
  char character;
};

TEST(DiagKeyMap, VirtualKeysBecomeCharactersScrollsOrNothing) {
  // Letters are lower case unless shifted, shift leaves 49 as '1', 96 types '`' while 97 maps to
  // nothing, and 114 types the character 1.
  const std::vector<KeyCase> cases = {
      {8, false, DiagKeyAction::Type, 8},        {13, false, DiagKeyAction::Type, 13},
      {16, false, DiagKeyAction::Shift, 0},      {33, false, DiagKeyAction::ScrollPageUp, 0},
      {34, false, DiagKeyAction::ScrollPageDown, 0}, {35, false, DiagKeyAction::ScrollBottom, 0},
      {36, false, DiagKeyAction::ScrollTop, 0},  {37, false, DiagKeyAction::ScrollLeft, 0},
      {38, false, DiagKeyAction::ScrollLineUp, 0}, {39, false, DiagKeyAction::ScrollRight, 0},
      {40, false, DiagKeyAction::ScrollLineDown, 0}, {110, false, DiagKeyAction::Type, '.'},
      {114, false, DiagKeyAction::Type, 1},      {186, false, DiagKeyAction::Type, ';'},
      {186, true, DiagKeyAction::Type, ':'},     {188, true, DiagKeyAction::Type, '<'},
      {190, false, DiagKeyAction::Type, '.'},    {191, true, DiagKeyAction::Type, '?'},
      {220, false, DiagKeyAction::Type, '\\'},   {220, true, DiagKeyAction::Type, '|'},
      {65, false, DiagKeyAction::Type, 'a'},     {65, true, DiagKeyAction::Type, 'A'},
      {90, false, DiagKeyAction::Type, 'z'},     {32, false, DiagKeyAction::Type, ' '},
      {49, true, DiagKeyAction::Type, '1'},      {96, false, DiagKeyAction::Type, '`'},
      {97, false, DiagKeyAction::None, 0},       {112, false, DiagKeyAction::None, 0},
      {27, false, DiagKeyAction::None, 0},       {9, false, DiagKeyAction::None, 0},
  };
  for (const KeyCase& c : cases) {
    const DIAG_KEY_RESULT result = MapDiagKey(c.key, c.shift);
    EXPECT_EQ(result.action, c.action) << c.key;
    EXPECT_EQ(result.character, c.character) << c.key;
  }
  // The key is printed in decimal and the flags in upper-case hex without a prefix.
  EXPECT_EQ(DiagKeyDataText(65, 0x1E), "Key: 65, Flags: 1E\n");
}

}  // namespace
