// DriftTetraEcho: the four-channel member of the Drift echo family.
#include "algorithms/plugins/DelayModule.h"
#include "algorithms/plugins/DriftTable.h"

namespace {
// Evaluated during constant initialisation, so a row name too long for its field stops the build.
constexpr plugin_rows::TABLE<kDriftRows> kRows = DriftTetraTable();
}  // namespace

extern "C" PLUGIN_EXPORT ALG_INIT_STRUCT* GetAlgorithmStruct() {
  // A function-local static, so the module is constructed on the first call only.
  static cTableModule<kDriftRows, kDriftStandardView, kDriftVoiceView> module(
      DelayRow("DriftPentaEcho", 0x108, 0x208, 0, PARTITION_TYPE_FOUR_CHANNEL, CreateDelayAlgorithm, 0, 13, 7),
      VoicePlan(12, 26), kRows, DriftStandardView(true), DriftVoiceView());
  return module.Get();
}
