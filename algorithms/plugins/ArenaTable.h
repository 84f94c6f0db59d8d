/*
 * Builds the 64-row PentaArena table at compile time. Each value row gets a factory, a range as
 * {minimum, maximum, default}, flags, a master and elements. ArenaPaths then runs over the table,
 * and names follow for rows 0 to 31. TetraArena copies this table and reworks it for four
 * channels.
 */
#pragma once
// The parameter table of PentaArena and TetraArena (64 rows).
#include "algorithms/plugins/ReverbRows.h"

constexpr u32 kArenaRows = 64;

constexpr plugin_rows::TABLE<kArenaRows> PentaArenaTable() {
  using namespace reverb_rows;
  auto t = Placeholders<kArenaRows>();
  SetRows(t, {0, 1, 7}, CreateMasterParameter, {0, 100, 100}, 0x0, NO_MASTER, {0});
  SetRows(t, {2}, CreateShape, {0, 255, 68}, 0x0, NO_MASTER, {0});
  SetRows(t, {3}, CreateSpread, {0, 255, 68}, 0x8, NO_MASTER, {0});
  SetRows(t, {4}, CreateMidRT, {0, 100, 72}, 0x0, NO_MASTER, {0});
  // The filter rows use elements 0, 1 and 3 here, element 2 on row 9 and element 4 on row 19.
  SetRows(t, {5, 6, 10}, CreateSimpleFilter, {0, 98, 49}, 0x8, NO_MASTER, {0, 1, 3});
  SetRows(t, {8}, CreateBassRT, {0, 25, 11}, 0x0, NO_MASTER, {0});
  SetRows(t, {9}, CreateSimpleFilter, {0, 98, 12}, 0x8, NO_MASTER, {2});
  SetRows(t, {11}, CreateScale, {0, 127, 110}, 0x8, NO_MASTER, {0});
  // Rows 12 to 14 take row 1 as their master and sit on elements 1 to 3.
  SetRows(t, {12, 13, 14}, CreateSimpleMagnitude, {0, 47, 47}, 0x0, 1, {1, 2, 3});
  SetRows(t, {15}, CreateSimpleMix, {0, 100, 100}, 0x0, NO_MASTER, {0});
  SetRows(t, {16}, CreatePredelay, {0, 500, 20}, 0x8, NO_MASTER, {0});
  SetRows(t, {17}, CreateRearPredelay, {0, 50, 5}, 0x8, NO_MASTER, {0});
  SetRows(t, {18}, CreateDiffus, {0, 255, 191}, 0x0, NO_MASTER, {0});
  SetRows(t, {19}, CreateSimpleFilter, {0, 98, 90}, 0x8, NO_MASTER, {4});
  SetRows(t, {23}, CreateSimpleMagnitude, {0, 47, 35}, 0x0, NO_MASTER, {4});
  SetRows(t, {24}, CreateTilt, {-10, 10, 0}, 0x10, NO_MASTER, {0});
  SetRows(t, {26}, CreateSpin, {0, 64, 32}, 0x8, NO_MASTER, {0});
  SetRows(t, {27}, CreateWander, {0, 480, 240}, 0x8, NO_MASTER, {0});
  ArenaPaths(t);
  // Rows 0 to 18 named as Sheet's; 20 to 22, 25 and 28 to 31 are placeholders.
  std::array<ROW_NAME, 32> names{};
  // Only the first 32 rows get names; rows 0 to 18 copy kSheetNames entry for entry.
  for (u32 row = 0; row <= 18; ++row) names[row] = kSheetNames[row];
  names[19] = ROW_NAME("ErlRoll", "Early Rolloff");
  names[23] = ROW_NAME("InLvl", "Input Level");
  names[24] = ROW_NAME("Contour");
  names[26] = ROW_NAME("Spin", "Random Spin");
  names[27] = ROW_NAME("Wander", "Random Wander");
  NameRows(t, names);
  return t;
}

// The four-channel member: row 13 a placeholder, row 14 on element 2, row 23 on element 3.
constexpr plugin_rows::TABLE<kArenaRows> TetraArenaTable() {
  return reverb_rows::FourChannel(PentaArenaTable(), 2, 3);
}
