#pragma once
// What the six reverb modules share: their program plan and catalogue values.
#include "DRAV/interface/DravTypes.h"
#include "algorithms/plugins/PluginExport.h"
#include "algorithms/plugins/PluginViews.h"
#include "algorithms/plugins/TableModule.h"
#include "algorithms/reverb/cReverb.h"

// Program sets of a reverb: leading value 20.0, two chips at normal and four at double
// speed, diffusor elements on every chip (so diffusion and mid-RT reach the card), chips
// linked to the next.
constexpr STANDIN_PROGRAM_PLAN ReverbPlan(u32 filters, u32 delays, u32 coefficients) {
  return {20.0, filters, 0, 0, delays, 0, coefficients, {2, 4}, true, 128.0, false, true};
}

// Generator options (1, 0), a reverb's factory, and the family's catalogue values.
constexpr PLUGIN_CATALOGUE_ROW ReverbRow(const char* name, u32 family, u32 id, u32 version,
                                         u32 partitionType, u32 data0, u32 data1) {
  return {name, family, id, version, CreateReverbAlgorithm, partitionType, {1, 0}, {data0, data1}};
}
