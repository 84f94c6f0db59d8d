/*
 * Exercises the panel's shared text editor end to end. A stub page passes remote and PC keyboard
 * keys to the open editor and logs every element event together with the editor text at that
 * moment, while listeners log the open and close events they receive. Key() copies the screen
 * root's order: PrepareKey runs first and the page only gets the key when it returns 0. Tests open
 * the editor for an id, a listener and a page, then check the screen model's records, the
 * option-row switcher's shown row and the popup menu.
 */
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cRemotePage.h"
#include "remote/ui/iTextEntryListener.h"
#include "remote/ui/tests/PanelFixture.h"
#include "remote/widgets/KeyboardCharacters.h"
#include "remote/widgets/cOptionRowSwitcher.h"
#include "remote/widgets/cTextEditor.h"

#include <string>
#include <tuple>

namespace {

using Event = std::tuple<u32, u32, u32>;  // element, event, value

// A page of the AUTO tab as far as the editor goes: it hands keys and keyboard keys to the
// open editor and keeps the text it has at each entry event.
class cEditingPage : public cRemotePage {
 public:
  using cRemotePage::cRemotePage;
  std::vector<Event> events;
  std::vector<std::string> texts;
  void Activate() override {}
  void Deactivate() override {}
  void Create() override {}
  // Every remote key goes straight to the editor; the page adds no handling of its own.
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32, u32) override {
    return GetPanelModel()->TextEditor().OnKey(record);
  }
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32, u32) override {
    return GetPanelModel()->TextEditor().OnKeyboardKey(record);
  }
  void OnTimer(const LINK_RECEIVED_RECORD&) override {}
  void OnSignal(const cAsyncMsg&) override {}
  // Stores the editor's text at the moment of each event, so a save can be checked against the
  // exact text it reported.
  u32 OnElementEvent(u32 element, u32 event, u32 value, u32) override {
    events.emplace_back(element, event, value);
    texts.emplace_back(GetPanelModel()->TextEditor().Text());
    return 1;
  }
};

// Puts its text in when the editor opens for it.
class cEditorUser : public iTextEntryListener {
 public:
  cEditorUser(cPanelModel& panel, const char* text) : panel(panel), text(text) {}
  // Only the opened event acts: it sets a 16-character maximum and then this user's text. Every
  // event is logged as an (id, event) pair for the ordering checks.
  void OnTextEntryEvent(u32 id, u32 event, u32, u32) override {
    events.emplace_back(id, event);
    if (event == TEXT_EDITOR_OPENED) {
      panel.TextEditor().SetMaxLength(16);
      panel.TextEditor().SetText(text, 1);
    }
  }
  cPanelModel& panel;
  const char* text;
  std::vector<std::pair<u32, u32>> events;
};

class TextEditor : public PanelFixture {
 protected:
  iTextEditor& Editor() { return panel.TextEditor(); }
  // The dynamic_cast throws std::bad_cast if the panel's option rows are not a cOptionRowSwitcher.
  cOptionRowSwitcher& Rows() { return dynamic_cast<cOptionRowSwitcher&>(panel.OptionRows()); }
  // A key as the screen root hands it on: the panel's key preparation first, then the page.
  void Key(u8 key) {
    // Each key goes as a press and then a release, and each half gets its own PrepareKey check.
    for (u8 state : {KEY_PRESSED, KEY_RELEASED}) {
      const LINK_RECEIVED_RECORD record = KeyRecord(key, state);
      if (panel.PrepareKey(record) == 0) page.OnKey(record, 0, 0);
    }
  }
  void Keyboard(u8 virtualKey) {
    page.OnKeyboardKey(KeyboardRecord(virtualKey, KEY_PRESSED), 0, 0);
    page.OnKeyboardKey(KeyboardRecord(virtualKey, KEY_RELEASED), 0, 0);
  }
  // Only a press is sent; the soft-key handler takes the column directly.
  void SoftKey(u32 column) { Rows().OnSoftKey(KEY_PRESSED, column); }
  bool EditorShown() const { return screen.model.Object(OBJECT_TEXT_EDITOR)->shown; }

  cEditingPage page{REMOTE_UI_CONTEXT{&screen, &panel, nullptr, &panel, nullptr}, 0};
  // Two users with different texts, so a switch between them shows in the editor's Text().
  cEditorUser user{panel, "Reel"};
  cEditorUser other{panel, "Other"};
};

TEST_F(TextEditor, CreatedHiddenWithTheActionRowAndCancel) {
  ASSERT_TRUE(screen.model.HasObject(OBJECT_TEXT_EDITOR));
  EXPECT_FALSE(EditorShown());
  // Commands 1038, 1040 and 1041 each carry {1, 0} right after creation, even though the editor is
  // still hidden.
  for (u16 command : {1038, 1040, 1041}) {
    EXPECT_EQ(screen.model.LastCommand(OBJECT_TEXT_EDITOR, command), (std::vector<u8>{1, 0}))
        << command;
  }
  EXPECT_FALSE(Editor().IsOpen());
  EXPECT_EQ(Editor().OnJoystick(JoystickRecord(0, 0)), 0u);  // closed: not taken
}

TEST_F(TextEditor, TypedAndPickedTextReachesThePageOnSave) {
  Editor().Open(3, &user, &page);
  EXPECT_TRUE(EditorShown());
  EXPECT_EQ(TextOf(OBJECT_TEXT_EDITOR, 1029), "Reel");
  // Traces to "Reel B2!": End goes past "Reel", space adds ' ', shift held around 'B' types 'B',
  // remote digit 2 types '2', and enter types the joystick's '!'.
  Keyboard(VK_END);
  Keyboard(VK_SPACE);
  Keyboard(VK_SHIFT);
  page.OnKeyboardKey(KeyboardRecord(VK_SHIFT, KEY_PRESSED), 0, 0);
  Keyboard('B');
  page.OnKeyboardKey(KeyboardRecord(VK_SHIFT, KEY_RELEASED), 0, 0);
  Key(KEY_DIGIT_0 + 2);
  // The joystick picks '!' (index 1: column 1 of the top row), enter types it.
  EXPECT_EQ(Editor().OnJoystick(JoystickRecord(20, 230)), 1u);
  EXPECT_EQ(screen.model.LastCommand(OBJECT_TEXT_EDITOR, 1027), (std::vector<u8>{1, 0}));
  // The remote enter types the highlighted character. The first PC enter only arms saving and
  // shows the prompt; the second one saves.
  Key(KEY_ENTER);
  Keyboard(VK_ENTER);
  EXPECT_EQ(LastStatusText(), "Press Enter Again to Save");
  page.events.clear();
  Keyboard(VK_ENTER);
  // The event value 3 is the id given to Open, not anything about the text.
  EXPECT_EQ(page.events, (std::vector<Event>{{OBJECT_TEXT_EDITOR, TEXT_ENTRY_SAVE, 3}}));
  EXPECT_EQ(page.texts.back(), "Reel B2!");
  EXPECT_EQ(screen.model.Errors(), 0u);
}

TEST_F(TextEditor, JoystickPositionsPickTheTableCharacter) {
  Editor().Open(3, &user, &page);
  struct CASE {
    u8 x, y;
    u16 highlight;
  };
  // Pins boundary positions: x 230 reaches index 95, but x 240 and 255 fall back to 0, and one
  // step from (14, 45) to (15, 46) moves the highlight from 80 to 65.
  const CASE cases[] = {{230, 0, 95}, {0, 230, 0}, {255, 0, 0}, {240, 0, 0}, {14, 45, 80},
                        {15, 46, 65}};
  for (const CASE& item : cases) {
    Editor().OnJoystick(JoystickRecord(item.x, item.y));
    EXPECT_EQ(dynamic_cast<cTextEditor&>(Editor()).Entry().Highlight(), item.highlight)
        << int(item.x) << "," << int(item.y);
  }
}

TEST_F(TextEditor, OneUserAtATime) {
  Editor().Open(3, &user, &page);
  // Opening for another user first closes the editor for the current one, so user gets CLOSED
  // before other gets OPENED.
  Editor().Open(4, &other, &page);
  EXPECT_EQ(user.events, (std::vector<std::pair<u32, u32>>{{3, TEXT_EDITOR_OPENED},
                                                           {3, TEXT_EDITOR_CLOSED}}));
  EXPECT_EQ(other.events, (std::vector<std::pair<u32, u32>>{{4, TEXT_EDITOR_OPENED}}));
  EXPECT_TRUE(Editor().IsOpen());
  EXPECT_EQ(std::string(Editor().Text()), "Other");
  // Open for the user that already holds the editor acts as a toggle and closes it.
  Editor().Open(4, &other, &page);  // the same user again closes it
  EXPECT_FALSE(Editor().IsOpen());
  EXPECT_FALSE(EditorShown());
  EXPECT_EQ(other.events.back(), std::make_pair(4u, u32{TEXT_EDITOR_CLOSED}));
}

TEST_F(TextEditor, ClosingReturnsTheOptionRowShownBefore) {
  // Remembered so the test can check that closing brings back this same row object rather than a
  // default.
  cOptionsRow* before = &Rows().ShownRow();
  Editor().Open(3, &user, &page);
  EXPECT_EQ(&Rows().ShownRow(), &Rows().EditorRow());
  EXPECT_TRUE(Rows().EditorRow().IsActive());
  Editor().Close();
  // Closing sends 1039 with value 3 under header {0, 0}.
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_TEXT_EDITOR, 1039, {0, 0}),
            (std::vector<u8>{3, 0}));
  EXPECT_EQ(&Rows().ShownRow(), before);
  EXPECT_EQ(user.events.back(), std::make_pair(3u, u32{TEXT_EDITOR_CLOSED}));
  // A closed editor ignores keyboard input, so the page gets no event.
  Keyboard('A');  // closed: nothing typed, no event
  EXPECT_TRUE(page.events.empty());
}

TEST_F(TextEditor, MenuSeventeenFromTheEditorRow) {
  Editor().Open(3, &user, &page);
  // Column 0 of the editor row opens MENU_EDITOR, and the row's MORE label flips from 'v' to '^'
  // while the menu is shown.
  SoftKey(0);  // MORE
  EXPECT_EQ(panel.PopupList().MenuShown(), static_cast<s32>(MENU_EDITOR));
  EXPECT_TRUE(screen.model.Object(OBJECT_POPUP_LIST)->shown);
  EXPECT_EQ(TextOf(OBJECT_POPUP_LIST, 1025), "5 - Cancel");
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_EDITOR_OPTIONS_ROW, 1025, {0, 1}),
            std::vector<u8>({'M', 'O', 'R', 'E', ' ', '^', 0}));
  // Picking an entry hides the popup, resets the MORE arrow and runs the entry, which here sends
  // the save event with id 3.
  Key(KEY_DIGIT_0 + 4);  // "4 - Save Text"
  EXPECT_FALSE(panel.PopupList().IsShown());
  EXPECT_FALSE(screen.model.Object(OBJECT_POPUP_LIST)->shown);
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_EDITOR_OPTIONS_ROW, 1025, {0, 1}),
            std::vector<u8>({'M', 'O', 'R', 'E', ' ', 'v', 0}));
  EXPECT_EQ(page.events, (std::vector<Event>{{OBJECT_TEXT_EDITOR, TEXT_ENTRY_SAVE, 3}}));

  SoftKey(0);
  // Insert mode is marked by 1036 {1, 0}.
  Key(KEY_DIGIT_0 + 1);  // "1 - Insert Mode" and its mark
  EXPECT_EQ(screen.model.LastCommand(OBJECT_TEXT_EDITOR, 1036), (std::vector<u8>{1, 0}));
  // VIEW sends 1039 with value 3 under header {1, 0}, where closing used {0, 0}.
  SoftKey(5);  // VIEW
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_TEXT_EDITOR, 1039, {1, 0}),
            (std::vector<u8>{3, 0}));
}

}  // namespace
