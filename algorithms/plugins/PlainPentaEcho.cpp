// PlainPentaEcho: the five-channel member of the Plain echo family.
#include "algorithms/plugins/DelayModule.h"
#include "algorithms/plugins/PlainTable.h"

namespace {
// The full five-channel table, including row 7 named CtrIn.
constexpr plugin_rows::TABLE<kPlainRows> kRows = PlainPentaTable();
}  // namespace

extern "C" PLUGIN_EXPORT ALG_INIT_STRUCT* GetAlgorithmStruct() {
  // PlainStandardView(false) puts row 7 at view position 13, where the four-channel member shows
  // placeholder row 33.
  static cTableModule<kPlainRows, kPlainStandardView, kPlainVoiceView> module(
      DelayRow("PlainPentaEcho", 0x107, 0x107, 2, PARTITION_TYPE_FIVE_CHANNEL, CreateDelayAlgorithm, 0, 12, 4),
      VoicePlan(4, 6), kRows, PlainStandardView(false), PlainVoiceView());
  return module.Get();
}
