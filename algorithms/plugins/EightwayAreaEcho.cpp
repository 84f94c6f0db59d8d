// EightwayAreaEcho: the eight-channel echo timed by the distances of eight zones.
#include "algorithms/plugins/AreaTable.h"
#include "algorithms/plugins/DelayModule.h"
#include "algorithms/plugins/PluginViews.h"

namespace {
constexpr plugin_rows::TABLE<kAreaRows> kRows = AreaTable();
}  // namespace

extern "C" PLUGIN_EXPORT ALG_INIT_STRUCT* GetAlgorithmStruct() {
  static cTableModule<kAreaRows, kAreaRows> module(
      DelayRow("EightwayAreaEcho", 0x402, 0x402, 1, PARTITION_TYPE_EIGHT_CHANNEL, CreateZoneDelayAlgorithm, 1, 0, 4),
      EightDelayPlan(), kRows, plugin_views::RowsInOrder<kAreaRows>());
  return module.Get();
}
