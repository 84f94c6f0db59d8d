/*
 * Builds the 48-row Sheet table in Room's layout with its own defaults. Row 22 is a magnitude on
 * element 1 named FSLvl, so the front, centre and rear reverb rows take elements 2 to 4 and the
 * input level takes element 5. Rows 19, 20 and 28 to 31 stay placeholders.
 */
#pragma once
// The parameter table of PentaSheet and TetraSheet (48 rows).
#include "algorithms/plugins/ReverbRows.h"

constexpr u32 kSheetRows = 48;

constexpr plugin_rows::TABLE<kSheetRows> PentaSheetTable() {
  using namespace reverb_rows;
  auto t = Placeholders<kSheetRows>();
  SetRows(t, {0, 1, 7, 24, 25}, CreateMasterParameter, {0, 100, 100}, 0x0, NO_MASTER, {0});
  SetRows(t, {2}, CreateShape, {0, 255, 0}, 0x0, NO_MASTER, {0});
  SetRows(t, {3}, CreateSpread, {0, 255, 0}, 0x8, NO_MASTER, {0});
  SetRows(t, {4}, CreateMidRT, {0, 100, 72}, 0x0, NO_MASTER, {0});
  SetRows(t, {5, 6}, CreateSimpleFilter, {0, 98, 98}, 0x8, NO_MASTER, {0, 1});
  SetRows(t, {8}, CreateBassRT, {0, 25, 11}, 0x0, NO_MASTER, {0});
  SetRows(t, {9}, CreateSimpleFilter, {0, 98, 12}, 0x8, NO_MASTER, {2});
  SetRows(t, {10}, CreateSimpleFilter, {0, 98, 49}, 0x8, NO_MASTER, {3});
  SetRows(t, {11}, CreateScale, {0, 127, 110}, 0x8, NO_MASTER, {0});
  // Master index 1 ties these three levels to row 1, the reverb level.
  SetRows(t, {12, 13, 14}, CreateSimpleMagnitude, {0, 47, 47}, 0x0, 1, {2, 3, 4});
  SetRows(t, {15}, CreateSimpleMix, {0, 100, 100}, 0x0, NO_MASTER, {0});
  SetRows(t, {16}, CreatePredelay, {0, 500, 20}, 0x8, NO_MASTER, {0});
  SetRows(t, {17}, CreateRearPredelay, {0, 50, 5}, 0x8, NO_MASTER, {0});
  SetRows(t, {18}, CreateDiffus, {0, 255, 191}, 0x0, NO_MASTER, {0});
  SetRows(t, {21}, CreateTilt, {-10, 10, 0}, 0x10, NO_MASTER, {0});
  SetRows(t, {22}, CreateSimpleMagnitude, {0, 47, 0}, 0x0, NO_MASTER, {1});
  SetRows(t, {23}, CreateSimpleMagnitude, {0, 47, 35}, 0x0, NO_MASTER, {5});
  SetRows(t, {26}, CreateSpin, {0, 64, 0}, 0x8, NO_MASTER, {0});
  SetRows(t, {27}, CreateWander, {0, 480, 0}, 0x8, NO_MASTER, {0});
  ReflectionBlock(t);
  NameRows(t, kSheetNames);
  return t;
}

// The four-channel member: row 13 a placeholder, row 14 on element 3, row 23 on element 4.
constexpr plugin_rows::TABLE<kSheetRows> TetraSheetTable() {
  // Row 12 keeps element 2, so rows 14 and 23 close the gap that row 13 leaves by taking elements
  // 3 and 4.
  return reverb_rows::FourChannel(PentaSheetTable(), 3, 4);
}
