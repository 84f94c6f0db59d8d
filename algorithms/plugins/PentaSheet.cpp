// PentaSheet: the five-channel member of the Sheet reverb family.
#include "algorithms/plugins/SheetTable.h"
#include "algorithms/plugins/ReverbModule.h"

namespace {
constexpr plugin_rows::TABLE<kSheetRows> kRows = PentaSheetTable();

// Lists stored under family versions 5 and 6 keep every row as it is except the rows that
// have no entry (19, 20, 22 and 28 to 31): FSLvl (22) takes its default.
constexpr u32 kCopies = 41;
constexpr std::array<ALG_CONVERSION_ENTRY, kCopies> CopyEntries() {
  std::array<ALG_CONVERSION_ENTRY, kCopies> entries{};
  u32 k = 0;
  for (u32 row = 0; row < kSheetRows; ++row) {
    if (row == 19 || row == 20 || row == 22 || (row >= 28 && row <= 31)) continue;
    entries[k++] = {row, row, CONVERSION_COPY, 0.0};
  }
  return entries;
}
constinit std::array<ALG_CONVERSION_ENTRY, kCopies> gCopies = CopyEntries();
ALG_CONVERSION_RECORD gConversions[] = {{5, kCopies, gCopies.data()}, {6, kCopies, gCopies.data()}};

// The normal-speed routing of the family's five-channel member: chip 0 takes inputs 0, 2
// and 1 and feeds outputs 16, 18 and 17; chip 1 takes inputs 3 and 4 and feeds 19 and 20.
void SetNormalSpeedRouting(ALG_ROUTING_RECORD* routing) {
  ClearRouting(routing);
  routing->inputs[0][0] = 0;
  routing->inputs[0][1] = 2;
  routing->inputs[0][2] = 1;
  routing->outputs[0][0] = 16;
  routing->outputs[0][1] = 18;
  routing->outputs[0][2] = 17;
  routing->inputs[1][0] = 3;
  routing->inputs[1][2] = 4;
  routing->outputs[1][0] = 19;
  routing->outputs[1][2] = 20;
}

ALG_INIT_STRUCT* Describe() {
  static cTableModule<kSheetRows, kSheetRows> module(
      ReverbRow("PentaSheet", 0x104, 0x104, 7, PARTITION_TYPE_FIVE_CHANNEL, 6, 2), ReverbPlan(4, 8, 6), kRows,
      plugin_views::RowsInOrder<kSheetRows>(), {}, {gConversions, 2});
  SetNormalSpeedRouting(module.Routing(0));
  return module.Get();
}
}  // namespace

extern "C" PLUGIN_EXPORT ALG_INIT_STRUCT* GetAlgorithmStruct() {
  static ALG_INIT_STRUCT* const description = Describe();
  return description;
}
