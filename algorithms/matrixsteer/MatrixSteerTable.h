/*
 * Builds the ten-row table at compile time. Rows 0 to 7 are the decoder's settings in the
 * decoder's item order, so a row's index is also the command byte its value is sent with. Rows 8
 * and 9 keep the placeholders.
 */
#pragma once
// The decoder's parameter table: its eight settings, then two placeholders.
#include <array>

#include "algorithms/matrixsteer/MatrixSteerParameters.h"
#include "algorithms/plugins/PluginRows.h"

constexpr u32 kMatrixSteerRows = 10;

constexpr std::array<PARAMETER_INIT_STRUCT, kMatrixSteerRows> MatrixSteerTable() {
  using namespace plugin_rows;
  auto t = Placeholders<kMatrixSteerRows>();
  t[0] = Row(ROW_NAME("Lock"), CreateLockParameter, {0, 1, 0}, 0x0, NO_MASTER, 0);
  // The triple reads as minimum, maximum and default, so the first pass sends 30 for divergence.
  t[1] = Row({"Diverge", "Divergence"}, CreateDivParameter, {0, 45, 30}, 0x0, NO_MASTER, 0);
  t[2] = Row({"Width", "Front Width"}, CreateWidParameter, {0, 1, 0}, 0x0, NO_MASTER, 0);
  t[3] = Row({"Stage", "Sound Stage"}, CreateStgParameter, {0, 2, 1}, 0x0, NO_MASTER, 0);
  t[4] = Row({"RDynRoll", "Rear Dyn Rolloff"}, CreateReqParameter, {0, 15, 7}, 0x0, NO_MASTER, 0);
  t[5] = Row({"Sens", "Sensitivity"}, CreateSenParameter, {0, 15, 7}, 0x0, NO_MASTER, 0);
  t[6] = Row({"RDelay", "Rear Delay"}, CreateDelParameter, {0, 80, 0}, 0x0, NO_MASTER, 0);
  t[7] = Row(ROW_NAME("Bypass"), CreateBypParameter, {0, 1, 0}, 0x0, NO_MASTER, 0);
  return t;
}
