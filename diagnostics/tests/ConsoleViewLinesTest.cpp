#include "diagnostics/app/ConsoleViewLines.h"
#include "diagnostics/app/cConsoleTerminalView.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using TextRows = std::vector<std::string>;

TEST(ConsoleViewLines, LinesAreDrawnAsTheViewShowsThem) {
  EXPECT_EQ(ConsoleViewLines("ab\r\ncd\n_"), (TextRows{"ab", "cd", "_"}));
  EXPECT_EQ(ConsoleViewLines("a\tb\tc"), (TextRows{"a    b    c"}));
  EXPECT_EQ(ConsoleViewLines("abcde\tf"), (TextRows{"abcde     f"}));
  EXPECT_EQ(ConsoleViewLines(std::string(300, 'x') + "\ny"), (TextRows{std::string(300, 'x'), "y"}));
}

// A line longer than the screen is wide goes on in the rows below it, none of it cut off.
TEST(ConsoleViewLines, LongLinesWrapAtTheScreensWidth) {
  const struct {
    const char* name;
    std::string text;
    std::size_t width;
    TextRows rows;
  } cases[] = {
      {"short lines", "ab\r\ncd\n_", 80, {"ab", "cd", "_"}},
      {"exactly the width", std::string(80, 'x') + "\n_", 80, {std::string(80, 'x'), "_"}},
      {"one more", std::string(81, 'x'), 80, {std::string(80, 'x'), "x"}},
      {"longer than the original's 254", std::string(300, 'x'), 80,
       {std::string(80, 'x'), std::string(80, 'x'), std::string(80, 'x'), std::string(60, 'x')}},
      {"empty lines stay", "a\n\nb", 80, {"a", "", "b"}},
      {"a tab counts its blanks", "abc\tdefgh", 4, {"abc ", " def", "gh"}},
      {"no width", "ab", 0, {"a", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConsoleViewRows(c.text, c.width), c.rows);
  }
}

// A screen of the test's own: its size, what was drawn last, the keys to type.
class cTestScreen : public iTerminalScreen {
 public:
  cTestScreen(int rows, int columns) : mRows(rows), mColumns(columns) {}
  int Rows() const override { return mRows; }
  int Columns() const override { return mColumns; }
  void Draw(const TextRows& rows, const std::string&, const std::vector<SCREEN_RUN>&) override { drawn = rows; }
  bool ReadKey(TerminalKey* key, unsigned char* character) override {
    if (keys.empty()) return false;
    *key = keys.front();
    *character = 0;
    keys.pop_front();
    return true;
  }
  TextRows drawn;
  std::deque<TerminalKey> keys;

 private:
  int mRows, mColumns;
};

// The view on 6 rows of 20 columns (5 of text above the status line): what it draws, and
// how far each scrolling key moves it, by rows of the screen.
class ConsoleTerminalViewTest : public ::testing::Test {
 protected:
  // The keys typed, then what the view draws at its next poll.
  TextRows After(std::initializer_list<TerminalKey> keys) {
    screen.keys.assign(keys.begin(), keys.end());
    view.OnUiTimer(DIAG_KEY_POLL_TIMER);
    return screen.drawn;
  }

  cUiLoop loop;
  cTestScreen screen{6, 20};
  cConsoleTerminalView view{loop, screen};
};

TEST_F(ConsoleTerminalViewTest, LongLinesWrapAndScrollingCountsTheScreensRows) {
  view.Write("one\r\ntwo\r\nR/Settings.ini: MediaA=s:WriteProtect is not Ready: the drive is taken as Ready\r\n"
             "three\r\n");  // the document keeps the cursor "_" at its end
  const std::string m0 = "R/Settings.ini: Medi", m1 = "aA=s:WriteProtect is", m2 = " not Ready: the driv",
                    m3 = "e is taken as Ready";
  const TextRows end = {m1, m2, m3, "three", "_"};
  const TextRows top = {"one", "two", m0, m1, m2};
  const struct {
    const char* name;
    std::initializer_list<TerminalKey> keys;
    TextRows drawn;
  } steps[] = {
      {"the end", {}, end},
      {"a row up", {TerminalKey::Up}, {m0, m1, m2, m3, "three"}},
      {"a page up, as far as the top", {TerminalKey::PageUp}, top},
      {"a row down", {TerminalKey::Down}, {"two", m0, m1, m2, m3}},
      {"nothing to the side", {TerminalKey::Right, TerminalKey::Left}, {"two", m0, m1, m2, m3}},
      {"the end again", {TerminalKey::End}, end},
      {"the top", {TerminalKey::Home}, top},
      {"a page down, as far as the end", {TerminalKey::PageDown}, end},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(After(step.keys), step.drawn);
  }
  After({TerminalKey::Home});
  view.Write(">");  // every change scrolls to the end
  EXPECT_EQ(After({}), (TextRows{m1, m2, m3, "three", ">_"}));
}

// Home shows the first row also when the wrapped rows above the screen outnumber the
// console's lines (three lines of three rows each, and the cursor's: 10 rows, 4 lines), so a
// count of lines would stop short of the top and the end's clamp would not make it up.
TEST_F(ConsoleTerminalViewTest, HomeGoesToTheFirstRowWhenWrappedRowsOutnumberTheLines) {
  const std::string a(60, 'a'), b(60, 'b'), c(60, 'c');
  view.Write(a + "\r\n" + b + "\r\n" + c + "\r\n");
  const TextRows top = {a.substr(0, 20), a.substr(20, 20), a.substr(40), b.substr(0, 20), b.substr(20, 20)};
  EXPECT_EQ(After({TerminalKey::Home}), top);
  EXPECT_EQ(After({TerminalKey::End, TerminalKey::Home}), top);
}

}  // namespace
