#pragma once
// The five-row window of the bank browsers: where the window starts and on which row the
// cursor stands when index i of c entries is selected, and the scroll arrows that go with it.
#include "platform/os/Types.h"

constexpr u32 BROWSER_WINDOW_ROWS = 5;

struct BROWSER_WINDOW {
  u32 top;
  u16 cursor;
};

// i < 5: top 0; i > c - 5: top c - 5; else top i - 2 (cursor on the middle row).
constexpr BROWSER_WINDOW BrowserWindowOf(u32 index, u32 count) {
  if (index < BROWSER_WINDOW_ROWS || count <= BROWSER_WINDOW_ROWS) {
    return {0, static_cast<u16>(index)};
  }
  if (index > count - BROWSER_WINDOW_ROWS) {
    return {count - BROWSER_WINDOW_ROWS, static_cast<u16>(index - (count - BROWSER_WINDOW_ROWS))};
  }
  return {index - 2, 2};
}

// 0 without entries (or with one), 2 (more below) on the first, 1 (more above) on the last,
// else 3.
constexpr u16 BrowserArrowsOf(u32 index, u32 count) {
  if (count <= 1) return 0;
  if (index == 0) return 2;
  if (index >= count - 1) return 1;
  return 3;
}
