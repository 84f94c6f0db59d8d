// EightwayPass: the eight-channel pass-through. Its routing takes channel c into chip
// c modulo 4 and out again; the algorithm object is the base itself, without parameters,
// coefficients or dirty values, so everything it does (download, start, shutdown) is the
// base's.
#include <new>

#include "DRAV/Algorithm/cAlgorithm.h"
#include "algorithms/plugins/PluginDescription.h"
#include "algorithms/plugins/PluginExport.h"

class cEightwayPass : public cAlgorithm {};
static_assert(sizeof(cEightwayPass) == sizeof(cAlgorithm), "the pass-through adds no field");

PLUGIN_EXPORT cAlgorithm* CreateEightwayPass() { return new (std::nothrow) cEightwayPass; }

namespace {
constexpr PLUGIN_CATALOGUE_ROW kCatalogueRow = {
    "EightwayPass", 0x400, 0x400, 2, CreateEightwayPass, PARTITION_TYPE_EIGHT_CHANNEL, {1, 0}, {0, 1}};
constexpr STANDIN_PROGRAM_PLAN kPlan = {0.0, 0, 0, 0, 0, 0, 0, {4, 4}, false, 0.0, false, false};
}  // namespace

extern "C" PLUGIN_EXPORT ALG_INIT_STRUCT* GetAlgorithmStruct() {
  static cPluginDescription description(kCatalogueRow, kPlan, {nullptr, 0, nullptr, 0, nullptr, 0});
  return description.Get();
}
