// TetraArena: the four-channel member of the Arena reverb family.
#include "algorithms/plugins/ArenaTable.h"
#include "algorithms/plugins/ReverbModule.h"

namespace {
// A constant expression, so the whole table is built and checked while the module compiles.
constexpr plugin_rows::TABLE<kArenaRows> kRows = TetraArenaTable();
}  // namespace

extern "C" PLUGIN_EXPORT ALG_INIT_STRUCT* GetAlgorithmStruct() {
  // Static, so it is built on the first call only; the later calls get the same description. The
  // values 0x103, 0x203 and 6 and the plan's 5, 16 and 4 match TetraArena's catalogue row.
  static cTableModule<kArenaRows, kArenaRows> module(ReverbRow("PentaArena", 0x103, 0x203, 6, PARTITION_TYPE_FOUR_CHANNEL, 0, 1),
                                                   ReverbPlan(5, 16, 4), kRows,
                                                   plugin_views::RowsInOrder<kArenaRows>());
  return module.Get();
}
