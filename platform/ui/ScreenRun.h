#pragma once
// A piece of text at a place on the terminal screen, drawn over the rows below it.
#include <string>

struct SCREEN_RUN {
  int row;
  int column;
  std::string text;
  bool reverse;  // highlighted (the focus, the selected row, the open menu)
  bool red;      // a changed value
};
