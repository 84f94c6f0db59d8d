#include "diagnostics/app/ConsoleViewLines.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsoleViewLines, LinesAreDrawnAsTheViewShowsThem) {
  EXPECT_EQ(ConsoleViewLines("ab\r\ncd\n_"), (std::vector<std::string>{"ab", "cd", "_"}));
  EXPECT_EQ(ConsoleViewLines("a\tb\tc"), (std::vector<std::string>{"a    b    c"}));
  EXPECT_EQ(ConsoleViewLines("abcde\tf"), (std::vector<std::string>{"abcde     f"}));
  const std::vector<std::string> cut = ConsoleViewLines(std::string(300, 'x') + "\ny");
  EXPECT_EQ(cut[0], std::string(254, 'x'));
  EXPECT_EQ(cut[1], "y");
}

}  // namespace
