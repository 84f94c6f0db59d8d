#pragma once
// What each built plug-in module must describe: the catalogue of the modules, one row each,
// with its program-set counts. The contract and catalogue tests walk this table.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/Types.h"

struct EXPECTED_MODULE {
  std::string module;
  std::string name;
  u32 family;
  u32 id;
  u32 familyVersion;
  u32 partitionType;
  u32 rows;
  u32 chips[2];  // normal, double speed
  u32 generatorOptions[2];
  u32 pluginData[2];
  std::vector<std::pair<u32, u32>> views;  // (PARAMETER_TYPE, count)
  u32 conversions;
  double leadingValue;
  // filters, high-pass filters, voice filters, delays, voices, coefficients
  u32 counts[6];
};

inline const std::vector<EXPECTED_MODULE>& ExpectedCatalogue() {
  static const std::vector<EXPECTED_MODULE> rows = {
      {"EightwayPass", "EightwayPass", 0x400, 0x400, 2, 2, 0, {4, 4}, {1, 0}, {0, 1}, {}, 0, 0.0,
       {0, 0, 0, 0, 0, 0}},
  };
  return rows;
}

inline const EXPECTED_MODULE& ExpectedModule(const std::string& module) {
  for (const EXPECTED_MODULE& row : ExpectedCatalogue()) {
    if (row.module == module) return row;
  }
  static const EXPECTED_MODULE none{};
  return none;
}

// Test names and messages show the module's name.
inline void PrintTo(const EXPECTED_MODULE& row, std::ostream* out) { *out << row.module; }
