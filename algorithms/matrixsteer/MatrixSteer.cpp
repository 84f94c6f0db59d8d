// MatrixSteer: the module of the surround matrix decoder "QuadrelUpMix", a five-channel
// algorithm on two chips at both speeds with its extension kernel on chip 0.
#include "algorithms/matrixsteer/MatrixSteerTable.h"
#include "algorithms/matrixsteer/cMatrixSteer.h"
#include "algorithms/plugins/PluginExport.h"
#include "algorithms/plugins/PluginViews.h"
#include "algorithms/plugins/TableModule.h"

namespace {
constexpr plugin_rows::TABLE<kMatrixSteerRows> kRows = MatrixSteerTable();
constexpr u32 kSettings = 8;  // the standard view: rows 0 to 7

constexpr PLUGIN_CATALOGUE_ROW kCatalogueRow = {
    "QuadrelUpMix", 0x121, 0x121, 1, CreateMatrixSteerAlgorithm, PARTITION_TYPE_FIVE_CHANNEL, {1, 1}, {20, 3}};
constexpr STANDIN_PROGRAM_PLAN kPlan = {0.0, 0, 0, 0, 0, 0, 0, {2, 2}, false, 0.0, true, false};
}  // namespace

extern "C" PLUGIN_EXPORT ALG_INIT_STRUCT* GetAlgorithmStruct() {
  static cTableModule<kMatrixSteerRows, kSettings> module(kCatalogueRow, kPlan, kRows,
                                                          plugin_views::RowsInOrder<kSettings>());
  return module.Get();
}
