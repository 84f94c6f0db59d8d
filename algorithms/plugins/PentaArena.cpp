// PentaArena: the five-channel member of the Arena reverb family.
#include "algorithms/plugins/ArenaTable.h"
#include "algorithms/plugins/ReverbModule.h"

namespace {
constexpr plugin_rows::TABLE<kArenaRows> kRows = PentaArenaTable();

// Position i holds row i, except positions 28 to 31, which hold rows 25, 28, 29 and 30.
constexpr std::array<u32, kArenaRows> StandardView() {
  auto view = plugin_views::RowsInOrder<kArenaRows>();
  view[28] = 25;
  view[29] = 28;
  view[30] = 29;
  view[31] = 30;
  return view;
}
}  // namespace

extern "C" PLUGIN_EXPORT ALG_INIT_STRUCT* GetAlgorithmStruct() {
  static cTableModule<kArenaRows, kArenaRows> module(
      ReverbRow("PentaArena", 0x103, 0x103, 6, PARTITION_TYPE_FIVE_CHANNEL, 0, 1), ReverbPlan(5, 16, 5), kRows,
      StandardView());
  return module.Get();
}
