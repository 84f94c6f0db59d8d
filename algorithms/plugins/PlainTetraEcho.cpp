// PlainTetraEcho: the four-channel member of the Plain echo family.
#include "algorithms/plugins/DelayModule.h"
#include "algorithms/plugins/PlainTable.h"

namespace {
// The five-channel table with row 7 turned into a placeholder.
constexpr plugin_rows::TABLE<kPlainRows> kRows = PlainTetraTable();
}  // namespace

extern "C" PLUGIN_EXPORT ALG_INIT_STRUCT* GetAlgorithmStruct() {
  // PlainStandardView(true) puts placeholder row 33 at position 13, so the view never points at
  // the emptied row 7.
  static cTableModule<kPlainRows, kPlainStandardView, kPlainVoiceView> module(
      DelayRow("PlainPentaEcho", 0x107, 0x207, 2, PARTITION_TYPE_FOUR_CHANNEL, CreateDelayAlgorithm, 0, 12, 4),
      VoicePlan(4, 5), kRows, PlainStandardView(true), PlainVoiceView());
  return module.Get();
}
