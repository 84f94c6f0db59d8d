#include "remote/ui/RemoteKeys.h"
#include "remote/ui/tests/cEventPage.h"
#include "remote/ui/tests/PanelFixture.h"
#include "remote/widgets/cConfigBrowser.h"

#include <deque>

namespace {

using Rows = std::vector<std::string>;
constexpr u8 BROWSER = OBJECT_CONFIGURATION_BROWSER_1;
constexpr u16 NO_CURRENT = 99;

// Ten groups at single speed (ids 10 to 19, "S1" to "S10"), seven at double speed (ids 20 to
// 26, "D1" to "D7"); unit 0 runs `current`.
class ConfigBrowser : public PanelFixture {
 protected:
  ConfigBrowser() {
    database.groups.clear();
    database.doubleGroups.clear();
    for (u32 i = 0; i < 10; ++i) database.groups.push_back({10 + i, 1, "S" + std::to_string(i + 1), {}});
    for (u32 i = 0; i < 7; ++i) database.doubleGroups.push_back({20 + i, 1, "D" + std::to_string(i + 1), {}});
    browser.Create();
  }
  // Every record went to an object that exists.
  void TearDown() override { EXPECT_EQ(screen.model.Errors(), 0u); }
  void Fill(PARTITION_GROUP current, bool doubleSpeed) {
    database.units[0].group = current;
    database.doubleSpeed = doubleSpeed;
    page.events.clear();
    page.extras.clear();
    browser.Fill(true);
  }
  void Press(u8 key) { browser.OnKey(KeyRecord(key, KEY_PRESSED), 0, 0, 0); }
  // The numbers of the rows the remote shows, replayed from the row commands.
  std::vector<std::string> Shown() const {
    std::deque<std::string> rows;
    for (const std::vector<u8>& record : screen.Records()) {
      if (record[0] != 4 || record[1] != BROWSER) continue;
      const u16 command = static_cast<u16>(record[2] | record[3] << 8);
      if (command == 1033) rows.clear();
      if (command != 1031 && command != 1032) continue;
      const std::string number(reinterpret_cast<const char*>(record.data() + 10));
      if (command == 1031) {
        rows.push_back(number);
        if (rows.size() > 5) rows.pop_front();
      }
      if (command == 1032) {
        rows.push_front(number);
        if (rows.size() > 5) rows.pop_back();
      }
    }
    return {rows.begin(), rows.end()};
  }
  // The newest value of a cached command; 255 (none) when it was never sent.
  u8 Last(u16 command) const {
    const auto part = screen.model.LastCommand(BROWSER, command);
    return part ? (*part)[0] : 255;
  }

  cEventPage page{REMOTE_UI_CONTEXT{&screen, &panel, nullptr, &panel, nullptr}, 3};
  cConfigBrowser browser{&screen, BROWSER, panel, 0, &page, 0};
};

TEST_F(ConfigBrowser, TheWindowHoldsTheCurrentGroup) {
  struct CASE {
    PARTITION_GROUP current;
    bool doubleSpeed;
    Rows rows;
    u8 cursor;
    u8 arrows;
  };
  const CASE cases[] = {
      {21, true, {"1", "2", "3", "4", "5"}, 1, 2},
      {22, true, {"3", "4", "5", "6", "7"}, 0, 1},  // index 2 of 7 lies in the last five
      {26, true, {"3", "4", "5", "6", "7"}, 4, 1},
      {14, false, {"1", "2", "3", "4", "5"}, 4, 2},  // index 4 of 10: the first five
      {17, false, {"6", "7", "8", "9", "10"}, 2, 1},
  };
  for (const CASE& item : cases) {
    screen.ClearRecords();
    Fill(item.current, item.doubleSpeed);
    SCOPED_TRACE(item.current);
    EXPECT_EQ(Shown(), item.rows);
    EXPECT_EQ(Last(1029), item.cursor);
    EXPECT_EQ(Last(1028), item.arrows);
    EXPECT_TRUE(page.events.empty());
  }
  EXPECT_EQ(TextOf(BROWSER, 1026), "44.1/48KHz CONFIGS");
}

TEST_F(ConfigBrowser, WithoutACurrentGroupTheFirstIsPreviewedUntilTheFocusGoes) {
  Fill(NO_CURRENT, false);
  EXPECT_EQ(Last(1029), 255);
  EXPECT_EQ(Last(1035), 0);
  EXPECT_EQ(page.events, (std::vector<Event>{{0, 1, 0}}));
  EXPECT_EQ(page.extras, (std::vector<u32>{0}));
  EXPECT_EQ(TextOf(BROWSER, 1027), "S1");
  page.events.clear();
  page.extras.clear();
  browser.SetFocus(1, 0, FOCUS_RIGHT);
  EXPECT_EQ(page.events, (std::vector<Event>{{0, 1, CONFIG_NONE}}));
  EXPECT_EQ(browser.PreviewIndex(), CONFIG_NONE);
  page.events.clear();
  page.extras.clear();
  browser.SetFocus(1, 1, FOCUS_LEFT);
  EXPECT_EQ(page.events, (std::vector<Event>{{0, 1, 0}}));
  EXPECT_EQ(page.extras, (std::vector<u32>{0}));
}

TEST_F(ConfigBrowser, StepsScrollAndWrapFromTheCurrentGroup) {
  Fill(10, false);  // current index 0, window 1 to 5
  for (int step = 0; step < 5; ++step) Press(KEY_NEXT);
  EXPECT_EQ(browser.PreviewIndex(), 5u);
  EXPECT_EQ(Shown(), (Rows{"2", "3", "4", "5", "6"}));  // one row scrolled in
  EXPECT_EQ(Last(1029), 255);  // the current group scrolled out of the top
  EXPECT_EQ(Last(1035), 4);
  EXPECT_EQ(Last(1028), 3);
  EXPECT_EQ(LastStatusText(), "Preview S6");
  EXPECT_EQ(page.events.back(), (Event{0, 1, 5}));
  EXPECT_EQ(page.extras.back(), 1u);  // from a key

  Press(KEY_UP);  // back within the window: no scroll
  EXPECT_EQ(Shown(), (Rows{"2", "3", "4", "5", "6"}));
  EXPECT_EQ(Last(1035), 3);

  Fill(10, false);
  panel.SetStatusText("-");
  Press(KEY_PREVIOUS);  // before the first: the last five, the status line unchanged
  EXPECT_EQ(browser.PreviewIndex(), 9u);
  EXPECT_EQ(Shown(), (Rows{"6", "7", "8", "9", "10"}));
  EXPECT_EQ(Last(1035), 4);
  EXPECT_EQ(Last(1028), 1);
  EXPECT_EQ(LastStatusText(), "-");
  Press(KEY_DOWN);  // past the last: the first five again, the current row back
  EXPECT_EQ(browser.PreviewIndex(), 0u);
  EXPECT_EQ(Shown(), (Rows{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(Last(1029), 0);
  EXPECT_EQ(page.events.back(), (Event{0, 1, 0}));
  EXPECT_EQ(page.extras.back(), 1u);
}

TEST_F(ConfigBrowser, DigitsAndEnterChooseAGroup) {
  Fill(10, false);
  Press(KEY_DIGIT_0 + 3);
  EXPECT_EQ(page.events, (std::vector<Event>{{0, 2, 12}}));  // no preview event
  EXPECT_EQ(Last(1035), 2);
  EXPECT_EQ(TextOf(BROWSER, 1027), "S3");
  Press(KEY_DIGIT_0);  // the tenth group, outside the window, which stays
  EXPECT_EQ(page.events.back(), (Event{0, 2, 19}));
  EXPECT_EQ(Last(1035), 255);
  EXPECT_EQ(Shown(), (Rows{"1", "2", "3", "4", "5"}));

  Fill(20, true);
  Press(KEY_DIGIT_0 + 8);  // seven groups at double speed
  EXPECT_TRUE(page.events.empty());
  Press(KEY_ENTER);  // nothing previewed
  EXPECT_TRUE(page.events.empty());
  Press(KEY_NEXT);
  Press(KEY_ENTER);
  EXPECT_EQ(page.events.back(), (Event{0, 2, 21}));
  EXPECT_EQ(browser.PreviewIndex(), CONFIG_NONE);

  Press(KEY_NEXT);
  browser.CancelPreview(true);
  EXPECT_EQ(browser.PreviewIndex(), CONFIG_NONE);
  EXPECT_EQ(Last(1035), 255);
  EXPECT_EQ(LastStatusText(), "Preview Canceled");
  EXPECT_EQ(TextOf(BROWSER, 1027), "D1");
}

}  // namespace
