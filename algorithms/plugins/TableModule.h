#pragma once
// A module with a parameter table: its rows, its views (the standard view, and the voice
// view of the delay modules) and its description, built together on the module's first
// GetAlgorithmStruct call. The rows and views are handed over as constants, so a table is
// evaluated while the module is compiled (an over-long name stops the build).
#include <array>
#include <cstddef>

#include "DRAV/interface/DravTypes.h"
#include "algorithms/plugins/PluginDescription.h"
#include "algorithms/plugins/PluginRows.h"

struct MODULE_CONVERSIONS {
  ALG_CONVERSION_RECORD* records = nullptr;
  u32 count = 0;
};

// VOICE = 0: the module has the standard view only.
template <std::size_t ROWS, std::size_t STANDARD, std::size_t VOICE = 0>
class cTableModule {
 public:
  cTableModule(const PLUGIN_CATALOGUE_ROW& row, const STANDIN_PROGRAM_PLAN& plan,
               const plugin_rows::TABLE<ROWS>& rows, const std::array<u32, STANDARD>& standardView,
               const std::array<u32, VOICE>& voiceView = {}, MODULE_CONVERSIONS conversions = {})
      : mRows(rows),
        mStandardView(standardView),
        mVoiceView(voiceView),
        mViews{{PARAMETER_TYPE_STANDARD, STANDARD, mStandardView.data()},
               {PARAMETER_TYPE_VOICE, VOICE, mVoiceView.data()}},
        mDescription(row, plan,
                     {mRows.data(), ROWS, mViews, VOICE == 0 ? 1u : 2u, conversions.records, conversions.count}) {}
  cTableModule(const cTableModule&) = delete;
  cTableModule& operator=(const cTableModule&) = delete;

  ALG_INIT_STRUCT* Get() { return mDescription.Get(); }
  ALG_ROUTING_RECORD* Routing(u32 speed) { return mDescription.Routing(speed); }

 private:
  plugin_rows::TABLE<ROWS> mRows;
  std::array<u32, STANDARD> mStandardView;
  std::array<u32, VOICE> mVoiceView;
  ALG_PARAMETER_VIEW mViews[2];
  cPluginDescription mDescription;
};
