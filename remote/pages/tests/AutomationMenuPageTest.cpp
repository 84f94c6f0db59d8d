/*
 * Tests the AUTO tab's menu page: how many items the menu has with and without a time-code
 * session, where its cursor starts, what each choice switches to, including session store mode,
 * the warning box before New or Close with unsaved changes, and the sub-page chosen when
 * automation starts or stops, both while shown and while the tab is hidden. The menu is opened
 * with the tab's soft button, and choices are made with digit keys fed through the panel.
 */
#include "remote/bridge/cAsyncMsg.h"
#include "remote/pages/cAutomationMenuPage.h"
#include "remote/pages/tests/AutomationFixture.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cAutomationController.h"

namespace {

// Used both as the page index and as the soft button that opens the menu.
constexpr u8 AUTO_TAB = 4;

class AutomationMenuPage : public AutomationFixture {
 protected:
  AutomationMenuPage() {
    page.Create();
    page.Activate();
  }
  void OpenMenu() { page.OnSoftButton(KEY_PRESSED, AUTO_TAB); }
  // Chooses item n (from 1) of the open menu with its digit.
  void Choose(u8 item) {
    // Both the press and the release of the digit are fed through the panel.
    const LINK_RECEIVED_RECORD press = KeyRecord(static_cast<u8>(KEY_DIGIT_0 + item), KEY_PRESSED);
    panel.PrepareKey(press);
    panel.PrepareKey(KeyRecord(static_cast<u8>(KEY_DIGIT_0 + item), KEY_RELEASED));
  }
  u32 MenuCount() const {
    auto count = screen.model.LastCommand(OBJECT_POPUP_LIST, 1030);
    // The first byte of the last count command; 0 when no count was ever sent.
    return count ? (*count)[0] : 0;
  }
  u32 MenuCursor() const { return (*screen.model.LastCommand(OBJECT_POPUP_LIST, 1026))[0]; }
  // Compares addresses, so it tests which sub-page object is current.
  bool Is(AUTOMATION_SUB_PAGE sub) { return &page.Current() == &page.SubPage(sub); }

  cAutomationMenuPage page{Context(), AUTO_TAB};
};

TEST_F(AutomationMenuPage, TheMenuHasTwoItemsWithoutASessionAndSevenWithOne) {
  OpenMenu();
  EXPECT_EQ(MenuCount(), 2u);
  // The cursor starts on the item of the sub-page that is shown.
  EXPECT_EQ(MenuCursor(), 1u);  // the library is shown
  EXPECT_EQ(TextOf(0, 1025), "AUTO ^");  // the tab label
  panel.PopupList().Close();
  EXPECT_EQ(TextOf(0, 1025), "AUTO v");
  database.timecodeAutomation = true;
  OpenMenu();
  EXPECT_EQ(MenuCount(), 7u);
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_POPUP_LIST, 1025, {6, 0}),
            std::vector<u8>({'7', ' ', '-', ' ', 'D', 'r', 'o', 'p', ' ', 'I', 'n', '/', 'O', 'u',
                             't', 0}));
  Choose(6);  // Event List
  EXPECT_TRUE(Is(SUB_PAGE_EVENTS));
  EXPECT_FALSE(panel.PopupList().IsShown());
  OpenMenu();
  // After Event List (item 6) the cursor opens on row 5.
  EXPECT_EQ(MenuCursor(), 5u);
  Choose(4);  // Save Session: store mode and the library
  EXPECT_TRUE(panel.Automation().SessionStoreMode());
  EXPECT_TRUE(Is(SUB_PAGE_LIBRARY));
  OpenMenu();
  EXPECT_EQ(MenuCursor(), 3u);
  Choose(5);  // every other choice ends store mode
  EXPECT_FALSE(panel.Automation().SessionStoreMode());
  EXPECT_TRUE(Is(SUB_PAGE_SETUP));
  EXPECT_EQ(LastStatusText(), "Automation Setup");
}

TEST_F(AutomationMenuPage, NewAndCloseAskFirstWhenTheOpenSessionIsDirty) {
  OpenMenu();
  Choose(1);  // no session: at once
  EXPECT_EQ(Commands(CMD_CREATE_SESSION).size(), 1u);
  EXPECT_FALSE(BoxShown());

  database.timecodeAutomation = true;
  database.sessionDirty = true;
  OpenMenu();
  Choose(3);  // Close Session
  EXPECT_TRUE(BoxShown());
  EXPECT_EQ(BoxText(),
            "WARNING: Current Session has Not Been Saved! Session will be lost!\n"
            "Would you like to continue closing the session?");
  // The fifth soft key answers NO: the box closes and no exit is sent.
  panel.MessageBox().OnKey(KeyRecord(KEY_SOFT_FIRST + 4, KEY_PRESSED));  // NO
  EXPECT_FALSE(BoxShown());
  EXPECT_TRUE(Commands(CMD_EXIT_SESSION).empty());

  OpenMenu();
  Choose(1);
  EXPECT_TRUE(BoxShown());
  panel.MessageBox().OnKey(KeyRecord(KEY_SOFT_FIRST + 3, KEY_PRESSED));  // YES
  EXPECT_EQ(Commands(CMD_CREATE_SESSION).size(), 2u);
  // After YES the box stays shown and is left to the automation notices.
  EXPECT_TRUE(BoxShown());  // left to the automation notices
}

TEST_F(AutomationMenuPage, AutomationRunningSwitchesTheSubPage) {
  page.OnSignal(cAsyncValueFlagMsg(ASYNC_AUTOMATION_RUNNING, nullptr, 1, true));
  EXPECT_TRUE(Is(SUB_PAGE_SETUP));
  EXPECT_TRUE(screen.model.Object(OBJECT_SESSION_SETUP)->shown);
  // A text editor is opened over the setup sub-page so that the stop can be seen to close it.
  panel.TextEditor().Open(5, nullptr, &page.SubPage(SUB_PAGE_SETUP));
  page.OnSignal(cAsyncValueFlagMsg(ASYNC_AUTOMATION_RUNNING, nullptr, 0, false));
  EXPECT_TRUE(Is(SUB_PAGE_LIBRARY));
  EXPECT_FALSE(panel.TextEditor().IsOpen());
  EXPECT_FALSE(screen.model.Object(OBJECT_SESSION_SETUP)->shown);

  // While the tab is not shown the sub-page is only remembered.
  page.Deactivate();
  page.OnSignal(cAsyncValueFlagMsg(ASYNC_AUTOMATION_RUNNING, nullptr, 1, true));
  EXPECT_TRUE(Is(SUB_PAGE_SETUP));
  EXPECT_FALSE(screen.model.Object(OBJECT_SESSION_SETUP)->shown);
  page.Activate();
  EXPECT_TRUE(screen.model.Object(OBJECT_SESSION_SETUP)->shown);
  // Running set by another user interface changes nothing.
  page.OnSignal(cAsyncValueFlagMsg(ASYNC_AUTOMATION_RUNNING, nullptr, 1, false));
  EXPECT_TRUE(Is(SUB_PAGE_SETUP));
}

}  // namespace
