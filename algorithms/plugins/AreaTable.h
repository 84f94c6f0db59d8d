/*
 * Builds the 16-row table at compile time: temperature on row 0, humidity on row 1, display units
 * on row 7, eight zone-distance rows on rows 8 to 15, and placeholders on rows 2 to 6. The
 * temperature and distance rows each carry three maxima, one per display unit, with the declared
 * maximum equal to the English entry.
 */
#pragma once
// The parameter table of EightwayAreaEcho (16 rows).
#include "algorithms/parameters/ZoneParameters.h"
#include "algorithms/plugins/PluginRows.h"

constexpr u32 kAreaRows = 16;

// The maxima of the temperature and the zone rows per display unit: English, Metric, Time.
inline constexpr u32 kTemperatureMaxima[3] = {54, 30, 30};
inline constexpr u32 kDistanceMaxima[3] = {1640, 500, 1500};

constexpr plugin_rows::TABLE<kAreaRows> AreaTable() {
  using namespace plugin_rows;
  auto t = Placeholders<kAreaRows>();
  SetRows(t, {0}, CreateTemperatureParam, {0, 54, 20}, 0x0, NO_MASTER, {0});
  t[0].extraCount = 3;
  t[0].extraList = kTemperatureMaxima;
  NameRow(t, 0, {"Temp"}, {"Temperature"});
  SetRows(t, {1}, CreateHumidityParam, {0, 100, 70}, 0x0, NO_MASTER, {0});
  NameRow(t, 1, {"Hum"}, {"Rel Humidity"});
  SetRows(t, {7}, CreateZoneDisplayParam, {0, 2, 1}, 0x0, NO_MASTER, {0});
  NameRow(t, 7, {"Units"}, {"Display Units"});
  for (u32 k = 0; k < 8; ++k) {
    const char digit[2] = {static_cast<char>('1' + k), '\0'};
    // Zone k is on element k and is named from the digit '1' + k, so k = 0 gives Zone 1 and Zone 1
    // Dist.
    t[8 + k] = Row(CreateZoneDistanceParam, {0, 1640, 0}, 0x0, NO_MASTER, k);
    t[8 + k].extraCount = 3;
    t[8 + k].extraList = kDistanceMaxima;
    NameRow(t, 8 + k, {"Zone ", digit}, {"Zone ", digit, " Dist"});
  }
  return t;
}
