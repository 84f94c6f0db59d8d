// TetraSheet: the four-channel member of the Sheet reverb family.
#include "algorithms/plugins/SheetTable.h"
#include "algorithms/plugins/ReverbModule.h"

namespace {
// A constant expression, so the whole table is built and checked while the module compiles.
constexpr plugin_rows::TABLE<kSheetRows> kRows = TetraSheetTable();
}  // namespace

extern "C" PLUGIN_EXPORT ALG_INIT_STRUCT* GetAlgorithmStruct() {
  // Static, so it is built on the first call only. The values 0x104, 0x204 and 7 and the plan's 4,
  // 8 and 5 match TetraSheet's catalogue row in the expected catalogue.
  static cTableModule<kSheetRows, kSheetRows> module(ReverbRow("PentaSheet", 0x104, 0x204, 7, PARTITION_TYPE_FOUR_CHANNEL, 6, 2),
                                                   ReverbPlan(4, 8, 5), kRows,
                                                   plugin_views::RowsInOrder<kSheetRows>());
  return module.Get();
}
