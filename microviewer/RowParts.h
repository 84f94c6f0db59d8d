#pragma once
// One drawn row of a viewer list, as parts at x positions (pixels from the row's left edge, as
// the sheet lays them out; a front end maps them to its own columns).
#include <string>
#include <vector>

struct RowPart {
  int x = 0;
  std::string text;
  bool red = false;       // shown as changed
  bool selected = false;  // drawn in the highlight colours
};

struct ListRow {
  std::vector<RowPart> parts;
  bool separator = false;  // a line along the top from x 45 to the right edge
};
