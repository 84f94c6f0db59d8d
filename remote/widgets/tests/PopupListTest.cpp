/*
 * Checks cPopupList's open, close and replace rules, its digit, enter and cursor keys, and its
 * count limit. The listeners fill their menu from inside the MENU_OPENED call and may act on the
 * popup again through a react hook. Each chosen event carries the row and the value 100 + row that
 * the listener set.
 */
#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/cPopupList.h"
#include "tests/remote_screen/RemoteRecords.h"
#include "tests/remote_screen/cScreenRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using MenuEvent = std::tuple<u32, u32, u32, u32>;  // menu, event, index, value

// A listener that fills its menu with `items` items (value 100 + row) and may act on the
// popup from inside its own call.
class cMenuListener : public iSoftKeyMenuListener {
 public:
  cMenuListener(cPopupList& popup, u32 items) : popup(popup), items(items) {}
  void OnMenuEvent(u32 menu, u32 event, u32 index, u32 value) override {
    events.emplace_back(menu, event, index, value);
    // The popup calls this from inside Open, so the items arrive during Open itself.
    if (event == MENU_OPENED) {
      popup.Clear(0);
      for (u32 row = 0; row < items; ++row) {
        popup.SetItem(0, row, ("item " + std::to_string(row)).c_str());
        popup.SetValue(row, 100 + row);
      }
      popup.SetCount(items);
    }
    // Runs after the items are set, letting a test close or reopen the popup from within the
    // popup's own call.
    if (react) react(event);
  }

  cPopupList& popup;
  u32 items;
  std::vector<MenuEvent> events;
  std::function<void(u32 event)> react;
};

class PopupList : public ::testing::Test {
 protected:
  PopupList() { popup.Create(); }
  u32 Press(u8 key) { return popup.OnMenuKey(KeyRecord(key, KEY_PRESSED)); }
  bool Shown() const { return screen.model.Object(OBJECT_POPUP_LIST)->shown; }

  cScreenRecorder screen;
  // Members are built in order: the screen before the popup that writes to it, and the popup
  // before the listeners that hold it by reference.
  cPopupList popup{&screen};
  cMenuListener first{popup, 12};
  cMenuListener second{popup, 3};
};

TEST_F(PopupList, OpeningTheMenuShownClosesItAndAnotherReplacesIt) {
  // Command 1029 carries the x position, 84 here.
  popup.Open(5, &first, 84);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(popup.MenuShown(), 5);
  EXPECT_EQ(screen.model.LastCommand(OBJECT_POPUP_LIST, 1029), (std::vector<u8>{84, 0}));
  // Opening the shown menu again closes it.
  popup.Open(5, &first, 84);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(popup.MenuShown(), NO_MENU);
  EXPECT_EQ(first.events, (std::vector<MenuEvent>{{5, MENU_OPENED, 0, 0}, {5, MENU_CLOSED, 0, 0}}));

  popup.Open(5, &first, 4);
  popup.Open(6, &second, 4);
  EXPECT_EQ(first.events.back(), MenuEvent(5, MENU_CLOSED, 0, 0));
  EXPECT_EQ(second.events, (std::vector<MenuEvent>{{6, MENU_OPENED, 0, 0}}));
  EXPECT_EQ(popup.MenuShown(), 6);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(screen.model.Errors(), 0u);
}

TEST_F(PopupList, DigitsEnterAndCursorKeys) {
  popup.Open(5, &first, 4);
  EXPECT_EQ(Press(KEY_ENTER), 1u);  // no cursor: used, nothing chosen
  EXPECT_EQ(first.events.size(), 1u);
  EXPECT_EQ(Press(KEY_DIGIT_0), 1u);  // the tenth item
  EXPECT_EQ(first.events.back(), MenuEvent(5, MENU_CHOSEN, 9, 109));
  EXPECT_EQ(popup.Cursor(), 9u);
  // Starting from 9 with 12 items, the cursor ends clamped at 11 after the three forward keys.
  Press(KEY_DOWN);
  Press(KEY_NEXT);
  Press(KEY_RIGHT);  // stops at the last item
  EXPECT_EQ(popup.Cursor(), 11u);
  Press(KEY_ENTER);
  EXPECT_EQ(first.events.back(), MenuEvent(5, MENU_CHOSEN, 11, 111));
  // Fourteen up presses from 11 clamp at 0, and command 1026 sends the cursor row.
  for (u32 i = 0; i < 14; ++i) Press(KEY_UP);
  EXPECT_EQ(popup.Cursor(), 0u);
  EXPECT_EQ(screen.model.LastCommand(OBJECT_POPUP_LIST, 1026), (std::vector<u8>{0, 0}));
  EXPECT_EQ(Press(KEY_PROGRAM), 0u);  // not a menu key

  popup.Open(6, &second, 4);
  const size_t before = second.events.size();
  EXPECT_EQ(Press(KEY_DIGIT_1 + 4), 1u);  // item 5 of 3: used, nothing chosen
  EXPECT_EQ(second.events.size(), before);
}

TEST_F(PopupList, TheCountStaysWithinTheList) {
  cMenuListener many{popup, 40};
  popup.Open(7, &many, 4);
  // 40 items are cut to LIST_ROWS, and command 1030 sends 32.
  EXPECT_EQ(popup.Count(), LIST_ROWS);
  EXPECT_EQ(screen.model.LastCommand(OBJECT_POPUP_LIST, 1030), (std::vector<u8>{32, 0}));
  for (u32 i = 0; i < 40; ++i) Press(KEY_DOWN);
  EXPECT_EQ(popup.Cursor(), LIST_ROWS - 1);
  Press(KEY_ENTER);
  EXPECT_EQ(many.events.back(), MenuEvent(7, MENU_CHOSEN, 31, 131));
}

TEST_F(PopupList, ListenersMayCloseOrReplaceThePopupFromTheirOwnCall) {
  first.react = [this](u32 event) {
    if (event == MENU_CHOSEN) popup.Close();
  };
  popup.Open(5, &first, 4);
  Press(KEY_DIGIT_1);
  EXPECT_FALSE(popup.IsShown());
  EXPECT_FALSE(Shown());
  EXPECT_EQ(first.events.back(), MenuEvent(5, MENU_CLOSED, 0, 0));

  // A chosen item opens another menu: the new one is shown, the first closed once.
  first.react = [this](u32 event) {
    if (event == MENU_CHOSEN) popup.Open(6, &second, 386);
  };
  popup.Open(5, &first, 4);
  Press(KEY_DIGIT_1 + 1);
  EXPECT_EQ(popup.MenuShown(), 6);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(first.events.back(), MenuEvent(5, MENU_CLOSED, 0, 0));
  Press(KEY_DIGIT_1);
  EXPECT_EQ(second.events.back(), MenuEvent(6, MENU_CHOSEN, 0, 100));

  // Closed from its opened event: the popup is never placed nor shown.
  popup.Close();
  first.react = [this](u32 event) {
    if (event == MENU_OPENED) popup.Close();
  };
  screen.ClearRecords();
  popup.Open(5, &first, 200);
  EXPECT_FALSE(popup.IsShown());
  for (const std::vector<u8>& record : screen.Records()) {
    EXPECT_FALSE(record[0] == 3 && record[2] == 1);  // never shown
    // Command codes sit in bytes 2 and 3, low byte first, so this rules out any command 1029, the
    // x position.
    EXPECT_FALSE(record[0] == 4 && record[2] == (1029 & 0xFF) && record[3] == (1029 >> 8));
  }
  EXPECT_EQ(first.events.back(), MenuEvent(5, MENU_CLOSED, 0, 0));
}

}  // namespace
