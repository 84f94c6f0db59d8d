#pragma once
// The one description a plug-in module returns from GetAlgorithmStruct: its catalogue row,
// its parameter table, views and conversion records, and the stand-in program data of
// its chips (StandInProgramData.h). Built once, on the first call, and kept writable for
// the module's life: the core writes the Z80 images into its chip records.
#include "DRAV/Algorithm/ALG_INIT_STRUCT.h"
#include "DRAV/interface/DravTypes.h"
#include "algorithms/plugins/StandInProgramData.h"

struct PLUGIN_CATALOGUE_ROW {
  const char* name;
  u32 family;
  u32 id;
  u32 familyVersion;
  ALGORITHM_FACTORY factory;
  u32 partitionType;  // PARTITION_TYPE
  u32 generatorOptions[2];
  u32 pluginData[2];
};

struct PLUGIN_TABLES {
  PARAMETER_INIT_STRUCT* rows;
  u32 rowCount;
  ALG_PARAMETER_VIEW* views;
  u32 viewCount;
  ALG_CONVERSION_RECORD* conversions;
  u32 conversionCount;
};

class cPluginDescription {
 public:
  // Channels of each PARTITION_TYPE: stereo, five, eight, four.
  static constexpr u32 kTypeLines[4] = {2, 5, 8, 4};

  cPluginDescription(const PLUGIN_CATALOGUE_ROW& row, const STANDIN_PROGRAM_PLAN& plan,
                     const PLUGIN_TABLES& tables)
      : mData(plan, row.partitionType < 4 ? kTypeLines[row.partitionType] : 0) {
    ALG_INIT_STRUCT& d = mDescription;
    d.family = row.family;
    d.id = row.id;
    d.familyVersion = row.familyVersion;
    d.name = row.name;
    d.unread6 = 1;
    d.factory = row.factory;
    d.kind = 0;
    d.partitionType = row.partitionType;
    d.generatorOptions[0] = row.generatorOptions[0];
    d.generatorOptions[1] = row.generatorOptions[1];
    d.pluginData[0] = row.pluginData[0];
    d.pluginData[1] = row.pluginData[1];
    d.parameterCount = tables.rowCount;
    d.parameterTable = tables.rows;
    d.chipSources = mData.ChipSources();
    d.conversionCount = tables.conversionCount;
    d.conversions = tables.conversions;
    d.viewCount = tables.viewCount;
    d.views = tables.views;
    for (u32 speed = 0; speed < ALG_SPEEDS; ++speed) {
      d.routing[speed] = mData.Routing(speed);
      d.available[speed] = 1;
      d.programSets[speed] = mData.ProgramSet(speed);
    }
  }
  cPluginDescription(const cPluginDescription&) = delete;
  cPluginDescription& operator=(const cPluginDescription&) = delete;

  ALG_INIT_STRUCT* Get() { return &mDescription; }
  ALG_ROUTING_RECORD* Routing(u32 speed) { return mData.Routing(speed); }

 private:
  cStandInProgramData mData;
  ALG_INIT_STRUCT mDescription{};
};
