/*
 * Builds the 48-row Room table: reverb and master rows 0 to 27, with rows 19, 20 and 28 to 31 left
 * as placeholders, and the reflection block in rows 32 to 47. TetraRoomTable edits a copy of the
 * finished five-channel table, so a change to PentaRoomTable reaches both members.
 */
#pragma once
// The parameter table of PentaRoom and TetraRoom (48 rows).
#include "algorithms/plugins/ReverbRows.h"

constexpr u32 kRoomRows = 48;

constexpr plugin_rows::TABLE<kRoomRows> PentaRoomTable() {
  using namespace reverb_rows;
  // Starting from placeholders means any row not set below keeps the stub factory and the
  // placeholder flag.
  auto t = Placeholders<kRoomRows>();
  SetRows(t, {0, 1, 7, 24, 25}, CreateMasterParameter, {0, 100, 100}, 0x0, NO_MASTER, {0});
  SetRows(t, {2}, CreateShape, {0, 255, 0}, 0x0, NO_MASTER, {0});
  SetRows(t, {3}, CreateSpread, {0, 255, 0}, 0x8, NO_MASTER, {0});
  SetRows(t, {4}, CreateMidRT, {0, 100, 66}, 0x0, NO_MASTER, {0});
  SetRows(t, {5, 6, 10}, CreateSimpleFilter, {0, 98, 49}, 0x8, NO_MASTER, {0, 1, 3});
  SetRows(t, {8}, CreateBassRT, {0, 25, 9}, 0x0, NO_MASTER, {0});
  SetRows(t, {9}, CreateSimpleFilter, {0, 98, 12}, 0x8, NO_MASTER, {2});
  SetRows(t, {11}, CreateScale, {0, 127, 106}, 0x8, NO_MASTER, {0});
  // Front, centre and rear reverb name row 1 (the reverb level) as master and sit on elements 1 to
  // 3.
  SetRows(t, {12, 13, 14}, CreateSimpleMagnitude, {0, 47, 47}, 0x0, 1, {1, 2, 3});
  SetRows(t, {15}, CreateSimpleMix, {0, 100, 100}, 0x0, NO_MASTER, {0});
  SetRows(t, {16}, CreatePredelay, {0, 500, 10}, 0x8, NO_MASTER, {0});
  SetRows(t, {17}, CreateRearPredelay, {0, 50, 5}, 0x8, NO_MASTER, {0});
  SetRows(t, {18}, CreateDiffus, {0, 255, 245}, 0x0, NO_MASTER, {0});
  SetRows(t, {21}, CreateTilt, {-10, 10, 0}, 0x10, NO_MASTER, {0});
  SetRows(t, {22}, CreateDefinition, {0, 255, 0}, 0x0, NO_MASTER, {0});
  SetRows(t, {23}, CreateSimpleMagnitude, {0, 47, 35}, 0x0, NO_MASTER, {4});
  SetRows(t, {26}, CreateSpin, {0, 64, 0}, 0x8, NO_MASTER, {0});
  SetRows(t, {27}, CreateWander, {0, 480, 0}, 0x8, NO_MASTER, {0});
  ReflectionBlock(t);
  // Names as Sheet's, except row 22.
  auto names = kSheetNames;
  names[22] = ROW_NAME("Def", "Definition");
  // Only rows 0 to 31 get names here, so the reflection block keeps its own names, and empty
  // entries leave placeholders nameless.
  NameRows(t, names);
  return t;
}

// The four-channel member: row 13 a placeholder, row 14 on element 2, row 23 on element 3.
constexpr plugin_rows::TABLE<kRoomRows> TetraRoomTable() {
  return reverb_rows::FourChannel(PentaRoomTable(), 2, 3);
}
