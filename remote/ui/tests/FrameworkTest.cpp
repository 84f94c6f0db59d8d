/*
 * Tests the page and mode framework with logging doubles: elements log each focus change as
 * "<name> focus|blur <direction>", pages log activate, deactivate and selected, and a mode of
 * three pages turns soft keys into page switches. The checks cover arrow moves between neighbours,
 * refused focus, page switching order, soft-key page selection, and the tab and status-line writes
 * a page sends through the screen recorder and the fake host. In the logs direction 0 comes with
 * the initial focus, 1 with a move right, 2 with a move left and 4 with a move down.
 */
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cRemoteMode.h"
#include "remote/ui/tests/FakeScreenHost.h"
#include "tests/remote_screen/RemoteRecords.h"
#include "tests/remote_screen/cScreenRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// An element that logs its focus changes and may refuse the focus or use an arrow itself.
class cTestElement : public cRemoteElement {
 public:
  cTestElement(cLinkSender* sender, std::string name, Log& log)
      : cRemoteElement(sender), name(std::move(name)), log(log) {}
  void Create() override {}
  // A non-zero answer refuses the focus; blurs are answered the same way.
  u32 SetFocus(u32, u32 focused, u32 direction) override {
    log.push_back(name + (focused ? " focus " : " blur ") + std::to_string(direction));
    return refuse ? 1 : 0;
  }
  // Non-zero means the element used the arrow itself, so the page keeps the focus where it is.
  u32 OnArrowLeft() override { return usesArrows; }
  u32 OnArrowRight() override { return usesArrows; }

  std::string name;
  Log& log;
  u32 refuse = 0;
  u32 usesArrows = 0;
};

class cTestPage : public cRemotePage {
 public:
  cTestPage(const REMOTE_UI_CONTEXT& context, u8 index, Log& log)
      : cRemotePage(context, index), log(log) {}
  void Activate() override { log.push_back("activate " + std::to_string(PageIndex())); }
  void Deactivate() override { log.push_back("deactivate " + std::to_string(PageIndex())); }
  void Create() override {}
  u32 OnKey(const LINK_RECEIVED_RECORD&, u32, u32) override { return 0; }
  void OnTimer(const LINK_RECEIVED_RECORD&) override {}
  void OnSignal(const cAsyncMsg&) override {}
  void Selected() override { log.push_back("selected " + std::to_string(PageIndex())); }
  // Takes only the soft key whose index equals takesSoftKey; the default 99 matches no key.
  u32 OnSoftButton(u32, u32 index) override { return index == takesSoftKey ? 1 : 0; }

  Log& log;
  u32 takesSoftKey = 99;
};

class cTestMode : public cRemoteMode {
 public:
  cTestMode(const REMOTE_UI_CONTEXT& context, Log& log) : cRemoteMode(context, MODE_KIND_EDIT) {
    for (u8 i = 0; i < 3; ++i) mAddPage(std::make_unique<cTestPage>(context, i, log));
  }
  void Enter(cRemoteMode*) override {}
  void Exit(cRemoteMode*) override {}
  void Create() override {}
  // A page count of 2 lets soft keys 0 and 1 select pages; page 2 is never reached by a soft key.
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32) override {
    return mSelectPageBySoftKey(record, 2);
  }
  void OnSignal(const cAsyncMsg&) override {}
};

class Framework : public ::testing::Test {
 protected:
  cScreenRecorder screen;
  cFakeScreenHost host;
  // The recorder is the link sender and the fake host takes status texts; the other two parts stay
  // null.
  REMOTE_UI_CONTEXT context{&screen, nullptr, nullptr, &host};
  Log log;
  cTestPage page{context, 2, log};
  cTestElement a{&screen, "A", log}, b{&screen, "B", log}, c{&screen, "C", log};
};

// From A, left reaches B; right from B returns to A, the element it came from, and not to C, B's
// right neighbour.
TEST_F(Framework, ArrowsLeadBackTheWayTheyCame) {
  // B lies left of A, but B's right neighbour is C.
  a.SetNeighbours(&b, nullptr, nullptr, nullptr);
  b.SetNeighbours(nullptr, &c, nullptr, nullptr);
  page.SetInitialFocus(&a);
  EXPECT_EQ(page.ArrowLeft(), 1u);
  EXPECT_EQ(page.Focused(), &b);
  EXPECT_EQ(page.ArrowRight(), 1u);
  EXPECT_EQ(page.Focused(), &a);
  // Each move tells the new element first and then blurs the old one, with the same direction.
  EXPECT_EQ(log, (Log{"A focus 0", "B focus 2", "A blur 2", "A focus 1", "B blur 1"}));

  // No neighbour, or an element that uses the arrow itself: the focus stays.
  log.clear();
  // A has no right neighbour, so nothing moves and 0 comes back.
  EXPECT_EQ(page.ArrowRight(), 0u);
  a.usesArrows = 1;
  EXPECT_EQ(page.ArrowLeft(), 0u);
  EXPECT_EQ(page.Focused(), &a);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(screen.sent.empty());
}

TEST_F(Framework, MoveFocusKeepsTheFocusWhereItCannotMove) {
  page.SetInitialFocus(&a);
  log.clear();
  EXPECT_EQ(page.MoveFocus(&a, FOCUS_RIGHT), 0u);  // already focused: nothing at all
  EXPECT_TRUE(log.empty());
  c.refuse = 1;
  // C is asked and refuses, so the move returns 0 and A gets no blur.
  EXPECT_EQ(page.MoveFocus(&c, FOCUS_DOWN), 0u);  // refused: A keeps it, and is not told
  EXPECT_EQ(page.Focused(), &a);
  EXPECT_EQ(log, (Log{"C focus 4"}));
  // A null target returns 1 and still leaves the focus on A.
  EXPECT_EQ(page.MoveFocus(nullptr, FOCUS_DOWN), 1u);
  EXPECT_EQ(page.Focused(), &a);
}

TEST_F(Framework, SwitchPageDeactivatesSelectsAndActivates) {
  cTestMode mode(context, log);
  EXPECT_EQ(mode.SwitchPage(mode.Page(0)), 1u);
  // Switching to the current page returns 0 and logs nothing; a real switch deactivates the old
  // page before selecting and activating the new one.
  EXPECT_EQ(mode.SwitchPage(mode.Page(0)), 0u);
  EXPECT_EQ(mode.SwitchPage(mode.Page(1)), 1u);
  EXPECT_EQ(log, (Log{"selected 0", "activate 0", "deactivate 0", "selected 1", "activate 1"}));

  // Soft keys select pages below the mode's page count, on press only, unless the page
  // takes the key.
  log.clear();
  // A release and soft key 2 (at or past the page count) both leave the mode's answer 0.
  EXPECT_EQ(mode.OnKey(KeyRecord(KEY_SOFT_FIRST, KEY_RELEASED), 0), 0u);
  EXPECT_EQ(mode.OnKey(KeyRecord(KEY_SOFT_FIRST + 2, KEY_PRESSED), 0), 0u);
  static_cast<cTestPage*>(mode.Page(1))->takesSoftKey = 0;
  // The current page takes soft key 0, so the mode returns 0 and page 1 stays current.
  EXPECT_EQ(mode.OnKey(KeyRecord(KEY_SOFT_FIRST, KEY_PRESSED), 0), 0u);
  EXPECT_EQ(mode.CurrentPage(), mode.Page(1));
  static_cast<cTestPage*>(mode.Page(1))->takesSoftKey = 99;
  // Untaken, soft key 0 selects page 0 and the mode returns 1.
  EXPECT_EQ(mode.OnKey(KeyRecord(KEY_SOFT_FIRST, KEY_PRESSED), 0), 1u);
  EXPECT_EQ(mode.CurrentPage(), mode.Page(0));
}

TEST_F(Framework, PagesWriteTheirTabAndTheStatusLine) {
  page.SetTabLabel("ALGORITHM");
  page.SelectTab();
  page.SetStatusText("Machine 1");
  // The tab label is sent as command 1025 to object 0 after the bytes {2, 1}, 2 being this page's
  // index.
  EXPECT_EQ(screen.model.LastCommandFor(0, 1025, {2, 1}),
            (std::vector<u8>{'A', 'L', 'G', 'O', 'R', 'I', 'T', 'H', 'M', 0}));
  EXPECT_EQ(screen.model.LastCommand(0, 1026), (std::vector<u8>{}));
  // Selecting the tab ends with a fixed-screen command whose first part is {2, 0}.
  EXPECT_EQ(screen.model.FixedScreenCommands().back().part1, (std::vector<u8>{2, 0}));
  EXPECT_EQ(host.statusTexts, (std::vector<std::string>{"Machine 1"}));
}

}  // namespace
