/*
 * Tests cTextEntry on its own against a recording screen, a fake host that keeps status texts, and
 * an event page that logs (element, event, owner id) triples. Remote keys arrive as press-only
 * records, while PC keyboard keys come as press and release pairs. Checks read the text, the
 * 16-wide window (Scroll plus Cursor gives the text position), the table highlight, the action row
 * and the commands recorded for OBJECT_NEW_BANK_NAME. The last test checks KeyboardCharacter's
 * US-layout mapping of virtual key, shift and caps, where '\0' stands for keys that type nothing.
 */
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cRemotePage.h"
#include "remote/ui/tests/FakeScreenHost.h"
#include "remote/ui/tests/cEventPage.h"
#include "remote/widgets/KeyboardCharacters.h"
#include "remote/widgets/cTextEntry.h"
#include "tests/remote_screen/RemoteRecords.h"
#include "tests/remote_screen/cScreenRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// ELEMENT is the element id given at construction and OWNER_ID the value set after Create. Both
// come back in every event, so tests compare whole triples.
constexpr u32 ELEMENT = 5;
constexpr u32 OWNER_ID = 7;

class TextEntry : public ::testing::Test {
 protected:
  TextEntry() {
    entry.Create();
    entry.SetOwnerId(OWNER_ID);
  }

  // Press only; the entry acts on the press record.
  void Press(u8 key) { entry.OnKey(KeyRecord(key, KEY_PRESSED), 0, 0, 0); }
  // Digits typed on the remote.
  void TypeDigits(const std::string& digits) {
    // Maps each digit character onto its remote key, e.g. '5' becomes KEY_DIGIT_0 + 5.
    for (char digit : digits) Press(static_cast<u8>(KEY_DIGIT_0 + (digit - '0')));
  }
  void Keyboard(u8 virtualKey) {
    entry.OnKeyboardKey(KeyboardRecord(virtualKey, KEY_PRESSED), 0, 0, 0);
    entry.OnKeyboardKey(KeyboardRecord(virtualKey, KEY_RELEASED), 0, 0, 0);
  }
  std::string Text() const { return entry.Text(); }
  // An empty string when the host never got a status text.
  std::string Status() const { return host.statusTexts.empty() ? "" : host.statusTexts.back(); }
  // A text of `length` characters that tells its positions apart.
  static std::string Full(u32 length) {
    std::string text;
    // Full(16) is "ABCDEFGHIJKLMNOP"; past 26 characters the letters repeat.
    for (u32 i = 0; i < length; ++i) text.push_back(static_cast<char>('A' + i % 26));
    return text;
  }

  cScreenRecorder screen;
  cFakeScreenHost host;
  cEventPage page{REMOTE_UI_CONTEXT{&screen, nullptr, nullptr, &host, nullptr}, 0};
  cTextEntry entry{&screen, OBJECT_NEW_BANK_NAME, &host, &page, ELEMENT};
};

TEST_F(TextEntry, SixteenCharactersScrollTheWindowByOne) {
  // Each digit sends one CHANGED event, so there are 16. The window holds 16 cells, so the cursor
  // stays at cell 15 and the window scrolls by 1, putting the cursor at text position 16, just
  // past the last digit.
  TypeDigits("0123456789012345");
  EXPECT_EQ(Text(), "0123456789012345");
  EXPECT_EQ(entry.Scroll(), 1u);
  EXPECT_EQ(entry.Cursor(), 15u);
  EXPECT_EQ(page.events.size(), 16u);
  EXPECT_EQ(page.events.back(), Event(ELEMENT, TEXT_ENTRY_CHANGED, OWNER_ID));
  // The last character went out as a replacement at the end with its terminator behind it.
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_NEW_BANK_NAME, 1035, {15, 0, 1, 0}),
            (std::vector<u8>{'5', 0}));
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_NEW_BANK_NAME, 1035, {16, 0, 1, 0}),
            (std::vector<u8>{0, 0}));
}

TEST_F(TextEntry, AFullTextNeverGrowsPastItsMaximum) {
  // The window is 16 wide whatever the maximum, so End on a full text gives scroll maximum - 16
  // (240 for 256) and cursor 15.
  for (u32 maximum : {16u, 256u}) {
    entry.Create();
    entry.SetMaxLength(maximum);
    const std::string full = Full(maximum);
    entry.SetText(full.c_str(), 1);
    entry.End();
    EXPECT_EQ(entry.Scroll(), maximum - 16) << maximum;
    EXPECT_EQ(entry.Cursor(), 15u) << maximum;
    // A full text overwrites rather than grows: the cursor sits on the last character and the '9'
    // replaces it.
    TypeDigits("9");  // on the last character, which changes
    EXPECT_EQ(Text(), full.substr(0, maximum - 1) + "9") << maximum;
    // Next cannot move past the last character of a full text, so Scroll + Cursor stays maximum -
    // 1 and the '8' replaces the '9'.
    Press(KEY_NEXT);
    TypeDigits("8");
    EXPECT_EQ(Text(), full.substr(0, maximum - 1) + "8") << maximum;
    EXPECT_EQ(entry.Scroll() + entry.Cursor(), maximum - 1) << maximum;

    // For 16: typing '7' at home in "ABCDEFGHIJKLMNO8" gives "7ABCDEFGHIJKLMNO", which keeps the
    // length at 16 and pushes the '8' out.
    entry.SetInsertMode(true);  // insert into the full text drops its last character
    entry.Home();
    TypeDigits("7");
    EXPECT_EQ(Text(), "7" + full.substr(0, maximum - 2) + full[maximum - 2]) << maximum;
    EXPECT_EQ(Text().size(), maximum);
  }
}

TEST_F(TextEntry, TypingAndStepsAtTheEndPadWithABlank) {
  entry.SetMaxLength(16);
  // Next past the end pads with a blank: "12" becomes "12 " with the cursor at 3, and the next
  // digit fills the slot after it.
  TypeDigits("12");
  Press(KEY_NEXT);
  EXPECT_EQ(Text(), "12 ");
  EXPECT_EQ(entry.Cursor(), 3u);
  TypeDigits("4");
  EXPECT_EQ(Text(), "12 4");
  // At the 16-character maximum the cursor stays on the last character, so the window does not
  // scroll, unlike the unlimited case where scroll became 1.
  TypeDigits("567890123456");  // 16 characters: the cursor stays on the last
  EXPECT_EQ(Text(), "12 4567890123456");
  EXPECT_EQ(entry.Cursor(), 15u);
  EXPECT_EQ(entry.Scroll(), 0u);
  Press(KEY_NEXT);
  EXPECT_EQ(Text().size(), 16u);
}

// Delete removes the character before the cursor. An event is sent only when the text changed, so
// the first case, with the cursor at home, sends none.
TEST_F(TextEntry, DeleteTable) {
  struct CASE {
    const char* what;
    u32 maximum;
    std::string text;
    u32 steps;  // cursor steps forward from home
    std::string after;
    u16 cursor;
  };
  const CASE cases[] = {
      {"at the first character nothing", 256, "abc", 0, "abc", 0},
      {"inside, the character before the cursor", 256, "abcd", 2, "acd", 1},
      {"at the end", 256, "abc", 3, "ab", 2},
      {"on the last character of a full text", 16, Full(16), 15, Full(15), 15},
  };
  for (const CASE& item : cases) {
    // Create again for each case so no cursor, scroll or text carries over from the case before.
    entry.Create();
    entry.SetMaxLength(item.maximum);
    entry.SetText(item.text.c_str(), 1);
    for (u32 i = 0; i < item.steps; ++i) entry.CursorForward();
    page.events.clear();
    entry.DeleteAtCursor();
    EXPECT_EQ(Text(), item.after) << item.what;
    EXPECT_EQ(entry.Cursor(), item.cursor) << item.what;
    EXPECT_EQ(page.events.size(), item.after == item.text ? 0u : 1u) << item.what;
  }
}

TEST_F(TextEntry, ControlXClearsAndHomes) {
  entry.SetText("Session", 1);
  entry.End();
  screen.ClearRecords();
  // Control stays held (no release) while X is pressed. The text is cleared, the cursor goes home
  // and a 1033 command is sent, which the cleared records show.
  entry.OnKeyboardKey(KeyboardRecord(VK_CONTROL, KEY_PRESSED), 0, 0, 0);
  entry.OnKeyboardKey(KeyboardRecord(VK_LETTER_X, KEY_PRESSED), 0, 0, 0);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(entry.Cursor(), 0u);
  EXPECT_TRUE(screen.model.LastCommand(OBJECT_NEW_BANK_NAME, 1033).has_value());
}

TEST_F(TextEntry, TheActionRowBelowTheTable) {
  entry.SetActionRowAvailable(true);
  // The table has rows of 16 from index 0 to 95, so 85 lies in the last row and down moves into
  // the action row when it is available.
  entry.SelectCharacter(85);
  EXPECT_EQ(entry.OnArrowDown(), 1u);
  EXPECT_EQ(entry.ActionRow(), TEXT_ENTRY_ACTION_SAVE);
  EXPECT_EQ(Status(), "Press ENTER to Save");
  // The highlight is TEXT_ENTRY_NONE while in the action row and returns to 85 on up, which 1027
  // {85, 0} also records.
  EXPECT_EQ(entry.Highlight(), TEXT_ENTRY_NONE);
  // The action row runs save, restore, cancel: left from save is refused, and right from restore
  // is refused until cancel is made available.
  EXPECT_EQ(entry.OnArrowLeft(), 0u);
  EXPECT_EQ(entry.OnArrowRight(), 1u);
  EXPECT_EQ(Status(), "Press ENTER to Restore");
  EXPECT_EQ(entry.OnArrowRight(), 0u);  // cancel not available
  entry.SetCancelAvailable(true);
  EXPECT_EQ(entry.OnArrowRight(), 1u);
  EXPECT_EQ(entry.ActionRow(), TEXT_ENTRY_ACTION_CANCEL);
  EXPECT_EQ(Status(), "Press ENTER to Cancel");
  EXPECT_EQ(entry.OnArrowUp(), 1u);
  EXPECT_EQ(entry.ActionRow(), TEXT_ENTRY_ACTION_TABLE);
  EXPECT_EQ(entry.Highlight(), 85u);
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(screen.model.LastCommand(OBJECT_NEW_BANK_NAME, 1037), (std::vector<u8>{0, 0}));
  EXPECT_EQ(screen.model.LastCommand(OBJECT_NEW_BANK_NAME, 1027), (std::vector<u8>{85, 0}));

  // Enter in the action row reports its action and returns to the table.
  entry.OnArrowDown();
  entry.OnArrowRight();
  // Enter on restore sends the restore event and puts the focus back in the table.
  Press(KEY_ENTER);
  EXPECT_EQ(page.events.back(), Event(ELEMENT, TEXT_ENTRY_RESTORE, OWNER_ID));
  EXPECT_EQ(entry.ActionRow(), TEXT_ENTRY_ACTION_TABLE);
  // Without the action row, the last row's down arrow is not used.
  entry.SetActionRowAvailable(false);
  EXPECT_EQ(entry.OnArrowDown(), 0u);
}

// 16 starts row 1, so left is refused and up goes to 0. 31 ends row 1, so right is refused and
// down adds 16 to give 47. Enter then types 0x20 + 47, 'O'.
TEST_F(TextEntry, TableArrowsStopAtItsEdges) {
  entry.SelectCharacter(16);
  EXPECT_EQ(entry.OnArrowLeft(), 0u);
  EXPECT_EQ(entry.OnArrowUp(), 1u);
  EXPECT_EQ(entry.Highlight(), 0u);
  EXPECT_EQ(entry.OnArrowUp(), 0u);
  entry.SelectCharacter(31);
  EXPECT_EQ(entry.OnArrowRight(), 0u);
  EXPECT_EQ(entry.OnArrowDown(), 1u);
  EXPECT_EQ(entry.Highlight(), 47u);
  Press(KEY_ENTER);  // the highlighted character 0x20 + 47
  EXPECT_EQ(Text(), "O");
}

TEST_F(TextEntry, PcEnterSavesOnTheSecondPress) {
  entry.SetActionRowAvailable(true);
  entry.SelectCharacter(3);
  // The first PC enter only arms: it moves to the save action, shows 80 as the highlight and sends
  // no event. The second enter saves and returns to the table with highlight 3.
  Keyboard(VK_ENTER);
  EXPECT_EQ(Status(), "Press Enter Again to Save");
  EXPECT_EQ(entry.ActionRow(), TEXT_ENTRY_ACTION_SAVE);
  EXPECT_EQ(entry.Highlight(), 80u);
  EXPECT_TRUE(page.events.empty());
  Keyboard(VK_ENTER);
  EXPECT_EQ(page.events, (std::vector<Event>{{ELEMENT, TEXT_ENTRY_SAVE, OWNER_ID}}));
  EXPECT_EQ(entry.ActionRow(), TEXT_ENTRY_ACTION_TABLE);
  EXPECT_EQ(entry.Highlight(), 3u);

  // Another key disarms and does its own work.
  Keyboard(VK_ENTER);
  // Any other key disarms and clears the status; unshifted 'A' types 'a'.
  Keyboard('A');
  EXPECT_EQ(entry.ActionRow(), TEXT_ENTRY_ACTION_TABLE);
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(Text(), "a");
  Keyboard(VK_ENTER);
  Keyboard(VK_ENTER);
  EXPECT_EQ(page.events.back(), Event(ELEMENT, TEXT_ENTRY_SAVE, OWNER_ID));

  // Escape reports cancel and sends 1039 with value 3.
  Keyboard(VK_ESCAPE);
  EXPECT_EQ(page.events.back(), Event(ELEMENT, TEXT_ENTRY_CANCEL, OWNER_ID));
  EXPECT_EQ(screen.model.LastCommand(OBJECT_NEW_BANK_NAME, 1039), (std::vector<u8>{3, 0}));
}

// Every keyboard press sends 1039 with 3, including shift. The header is {0, 0} after escape and
// {1, 0} after shift.
TEST_F(TextEntry, EveryKeyboardPressSendsTheEntryMode) {
  Keyboard(VK_ESCAPE);
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_NEW_BANK_NAME, 1039, {0, 0}),
            (std::vector<u8>{3, 0}));
  Keyboard(VK_SHIFT);
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_NEW_BANK_NAME, 1039, {1, 0}),
            (std::vector<u8>{3, 0}));
}

TEST(KeyboardCharacters, UsLayoutTable) {
  struct CASE {
    u8 key;
    bool shift;
    bool caps;
    char typed;
  };
  // Shift or caps each give a capital letter, and both together still do. Caps leaves the digit
  // row alone. Keys 96 to 105 give the digits, but shifted they type nothing, as do 13 and 112.
  const CASE cases[] = {
      {'A', false, false, 'a'}, {'A', true, false, 'A'}, {'Z', false, true, 'Z'},
      {'Q', true, true, 'Q'},   {'0', false, false, '0'}, {'7', false, false, '7'},
      {32, false, false, ' '},  {32, true, false, ' '},   {96, false, false, '0'},
      {105, false, false, '9'}, {105, true, false, '\0'}, {186, false, false, ';'},
      {186, true, false, ':'},  {187, false, false, '='}, {187, true, false, '+'},
      {188, false, false, ','}, {188, true, false, '<'},  {189, false, false, '-'},
      {189, true, false, '_'},  {190, false, false, '.'}, {190, true, false, '>'},
      {191, false, false, '/'}, {191, true, false, '?'},  {192, false, false, '`'},
      {192, true, false, '~'},  {219, false, false, '['}, {219, true, false, '{'},
      {220, false, false, '\\'}, {220, true, false, '|'}, {221, false, false, ']'},
      {221, true, false, '}'},  {222, false, false, '\''}, {222, true, false, '"'},
      {'1', false, true, '1'},  {13, false, false, '\0'}, {112, false, false, '\0'},
  };
  for (const CASE& item : cases) {
    EXPECT_EQ(KeyboardCharacter(item.key, item.shift, item.caps), item.typed)
        << static_cast<int>(item.key) << " shift " << item.shift << " caps " << item.caps;
  }
  // Indexed by digit value: shifted '0' types ')' and shifted '1' types '!'.
  const std::string shiftedDigits = ")!@#$%^&*(";
  for (u8 digit = 0; digit < 10; ++digit) {
    EXPECT_EQ(KeyboardCharacter(static_cast<u8>('0' + digit), true, false), shiftedDigits[digit]);
  }
}

}  // namespace
