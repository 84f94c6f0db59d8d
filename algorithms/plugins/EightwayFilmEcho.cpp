// EightwayFilmEcho: the eight-channel echo timed in film frames.
#include "algorithms/plugins/DelayModule.h"
#include "algorithms/plugins/FilmTable.h"
#include "algorithms/plugins/PluginViews.h"

namespace {
// Evaluated at compile time; a name that does not fit its row field fails the build.
constexpr plugin_rows::TABLE<kFilmRows> kRows = FilmTable();
}  // namespace

extern "C" PLUGIN_EXPORT ALG_INIT_STRUCT* GetAlgorithmStruct() {
  // The standard view lists all sixteen rows in table order; the static is constructed on the
  // first call only.
  static cTableModule<kFilmRows, kFilmRows> module(
      DelayRow("EightwayFilmEcho", 0x401, 0x401, 1, PARTITION_TYPE_EIGHT_CHANNEL, CreateFrameDelayAlgorithm, 1, 0, 5),
      EightDelayPlan(), kRows, plugin_views::RowsInOrder<kFilmRows>());
  return module.Get();
}
