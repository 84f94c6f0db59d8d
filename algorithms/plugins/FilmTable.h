/*
 * Builds the film echo's sixteen rows: frame delay in row 0, frame type in row 1, and one trim per
 * channel in rows 8 to 15 on elements 0 to 7; rows 2 to 7 stay placeholders.
 */
#pragma once
// The parameter table of EightwayFilmEcho (16 rows).
#include "algorithms/parameters/FrameParameters.h"
#include "algorithms/plugins/PluginRows.h"

constexpr u32 kFilmRows = 16;

constexpr plugin_rows::TABLE<kFilmRows> FilmTable() {
  using namespace plugin_rows;
  auto t = Placeholders<kFilmRows>();
  SetRows(t, {0}, CreateFrameDelayParameter, {0, 28, 0}, 0x8, NO_MASTER, {0});
  NameRow(t, 0, {"FrDly"}, {"Frame Delay"});
  SetRows(t, {1}, CreateFrameDisplayParameter, {0, 3, 3}, 0x8, NO_MASTER, {0});
  NameRow(t, 1, {"Type"}, {"Frame Type"});
  for (u32 k = 0; k < 8; ++k) {
    // For k = 0, row 8 becomes Trim 1 and FrameTrim 1.
    const char digit[2] = {static_cast<char>('1' + k), '\0'};
    t[8 + k] = Row(CreateFrameTrimParameter, {0, 3, 0}, 0x0, NO_MASTER, k);
    NameRow(t, 8 + k, {"Trim ", digit}, {"FrameTrim ", digit});
  }
  return t;
}
