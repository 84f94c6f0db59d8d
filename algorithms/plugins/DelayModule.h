#pragma once
// What the six delay modules share: their program plans and catalogue values.
#include "DRAV/interface/DravTypes.h"
#include "algorithms/delay/cDelay.h"
#include "algorithms/delay/cFrameDelay.h"
#include "algorithms/delay/cZoneDelay.h"
#include "algorithms/plugins/PluginExport.h"
#include "algorithms/plugins/TableModule.h"

// Program sets of the voice delays: leading value 0.0, one filter, one high-pass filter, a
// voice filter per voice, no delays, two chips at normal and four at double speed.
constexpr STANDIN_PROGRAM_PLAN VoicePlan(u32 voices, u32 coefficients) {
  return {0.0, 1, 1, voices, 0, voices, coefficients, {2, 4}, false, 0.0, false, true};
}

// Program sets of the eight-channel delays: eight delays on four chips at both speeds.
constexpr STANDIN_PROGRAM_PLAN EightDelayPlan() {
  return {0.0, 0, 0, 0, 8, 0, 0, {4, 4}, false, 0.0, false, true};
}

constexpr PLUGIN_CATALOGUE_ROW DelayRow(const char* name, u32 family, u32 id, u32 version, u32 partitionType,
                                        ALGORITHM_FACTORY factory, u32 option0, u32 data0, u32 data1) {
  return {name, family, id, version, factory, partitionType, {option0, 0}, {data0, data1}};
}
