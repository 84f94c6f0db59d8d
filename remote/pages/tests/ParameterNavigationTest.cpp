#include "remote/pages/ParameterNavigation.h"

#include <gtest/gtest.h>

#include <set>

namespace {

cParameterNavigation Navigation(u32 count, std::set<u32> empty = {}) {
  return cParameterNavigation(count, [empty](u32 index) { return empty.count(index) == 0; });
}

enum MOVE { UP, DOWN, LEFT, RIGHT };

TEST(ParameterNavigation, MovesWrapWithinRowsAndSkipEmptyNames) {
  const struct {
    u32 count;
    std::set<u32> empty;
    MOVE move;
    u32 from;
    s32 to;
  } moves[] = {
      // Up from row 0: the same column of the last row, or the last parameter.
      {17, {}, UP, 0, 16},
      {17, {}, UP, 3, 16},
      {16, {}, UP, 3, 11},
      {64, {}, UP, 5, 61},
      {8, {}, UP, 3, 3},
      {17, {}, UP, 12, 4},
      // Down: past the end the last parameter, from the last row the same column of row 0.
      {17, {}, DOWN, 2, 10},
      {17, {}, DOWN, 9, 16},
      {17, {}, DOWN, 16, 0},
      {9, {}, DOWN, 5, 8},
      {8, {}, DOWN, 3, 3},
      {16, {}, DOWN, 13, 5},
      // Empty names: the nearer named parameter of the row, forward on a tie.
      {16, {10, 11}, DOWN, 2, 9},
      {16, {10, 11}, DOWN, 3, 12},
      {16, {3}, UP, 11, 4},
      {16, {8, 9, 10, 11, 12, 13, 14, 15}, DOWN, 2, -1},
      // Left and right wrap within the row (a short last row ends at the count).
      {17, {}, LEFT, 0, 7},
      {17, {}, LEFT, 9, 8},
      {17, {}, RIGHT, 7, 0},
      {17, {}, RIGHT, 15, 8},
      {17, {}, RIGHT, 16, -1},
      {19, {}, RIGHT, 18, 16},
      {19, {}, LEFT, 16, 18},
      {16, {1, 2}, RIGHT, 0, 3},
      {16, {6, 7}, LEFT, 0, 5},
      {16, {0, 1, 2, 4, 5, 6, 7}, RIGHT, 3, -1},
  };
  for (const auto& row : moves) {
    const cParameterNavigation navigation = Navigation(row.count, row.empty);
    s32 to = -1;
    switch (row.move) {
      case UP: to = navigation.Up(row.from); break;
      case DOWN: to = navigation.Down(row.from); break;
      case LEFT: to = navigation.Left(row.from); break;
      case RIGHT: to = navigation.Right(row.from); break;
    }
    EXPECT_EQ(to, row.to) << "count " << row.count << " move " << row.move << " from " << row.from;
  }
}

TEST(ParameterNavigation, DigitsChooseRowsAndTouchesColumns) {
  const cParameterNavigation seventeen = Navigation(17, {8});
  EXPECT_EQ(seventeen.RowCount(), 3u);
  EXPECT_EQ(seventeen.Row(1), 0);
  EXPECT_EQ(seventeen.Row(2), 9);  // the first of the row has no name
  EXPECT_EQ(seventeen.Row(3), 16);
  EXPECT_EQ(seventeen.Row(4), -1);
  EXPECT_EQ(seventeen.Row(0), -1);
  EXPECT_EQ(Navigation(80).Row(10), 72);
  EXPECT_EQ(Navigation(16, {8, 9, 10, 11, 12, 13, 14, 15}).Row(2), -1);

  EXPECT_EQ(seventeen.Column(1, 2), 10);
  EXPECT_EQ(seventeen.Column(1, 0), -1);  // no name
  EXPECT_EQ(seventeen.Column(2, 1), -1);  // beyond the count
  EXPECT_EQ(seventeen.Column(0, 8), -1);
}

}  // namespace
