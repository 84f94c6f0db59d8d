// PentaRoom: the five-channel member of the Room reverb family.
#include "algorithms/plugins/RoomTable.h"
#include "algorithms/plugins/ReverbModule.h"

namespace {
// Built at compile time from the 48-row Room table.
constexpr plugin_rows::TABLE<kRoomRows> kRows = PentaRoomTable();
}  // namespace

extern "C" PLUGIN_EXPORT ALG_INIT_STRUCT* GetAlgorithmStruct() {
  // ReverbPlan(4, 8, 5) asks for four filters, eight delays and five coefficients, on two chips at
  // normal speed and four at double speed.
  static cTableModule<kRoomRows, kRoomRows> module(ReverbRow("PentaRoom", 0x100, 0x100, 6, PARTITION_TYPE_FIVE_CHANNEL, 3, 1),
                                                   ReverbPlan(4, 8, 5), kRows,
                                                   plugin_views::RowsInOrder<kRoomRows>());
  return module.Get();
}
