/*
 * Holds one expected row for each of the fourteen built modules, built once in a static vector.
 * ExpectedModule finds a row by its module file name, and PrintTo makes test output show that
 * name. Each four-channel member repeats its five-channel partner's name, family and family
 * version. It differs in its id (0x2xx instead of 0x1xx), its partition type (3 instead of 1) and
 * one coefficient fewer. TetraSheet also has no conversions where PentaSheet has two.
 */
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
  // The name the module reports. A four-channel member reports its five-channel partner's name.
  std::string name;
  u32 family;
  u32 id;
  u32 familyVersion;
  u32 partitionType;
  u32 rows;
  // Index 0 is normal speed and index 1 double speed, as for the two pairs below.
  u32 chips[2];  // normal, double speed
  u32 generatorOptions[2];
  u32 pluginData[2];
  // Empty for EightwayPass, which has no parameters and so no view.
  std::vector<std::pair<u32, u32>> views;  // (PARAMETER_TYPE, count)
  u32 conversions;
  double leadingValue;
  // filters, high-pass filters, voice filters, delays, voices, coefficients
  u32 counts[6];
};

inline const std::vector<EXPECTED_MODULE>& ExpectedCatalogue() {
  // Built on the first call only; each later call returns the same vector.
  static const std::vector<EXPECTED_MODULE> rows = {
      {"MatrixSteer", "QuadrelUpMix", 0x121, 0x121, 1, 1, 10, {2, 2}, {1, 1}, {20, 3}, {{0, 8}}, 0, 0.0,
       {0, 0, 0, 0, 0, 0}},
      {"PentaSheet", "PentaSheet", 0x104, 0x104, 7, 1, 48, {2, 4}, {1, 0}, {6, 2}, {{0, 48}}, 2, 20.0,
       {4, 0, 0, 8, 0, 6}},
      {"TetraSheet", "PentaSheet", 0x104, 0x204, 7, 3, 48, {2, 4}, {1, 0}, {6, 2}, {{0, 48}}, 0, 20.0,
       {4, 0, 0, 8, 0, 5}},
      {"PentaArena", "PentaArena", 0x103, 0x103, 6, 1, 64, {2, 4}, {1, 0}, {0, 1}, {{0, 64}}, 0, 20.0,
       {5, 0, 0, 16, 0, 5}},
      {"TetraArena", "PentaArena", 0x103, 0x203, 6, 3, 64, {2, 4}, {1, 0}, {0, 1}, {{0, 64}}, 0, 20.0,
       {5, 0, 0, 16, 0, 4}},
      {"PentaRoom", "PentaRoom", 0x100, 0x100, 6, 1, 48, {2, 4}, {1, 0}, {3, 1}, {{0, 48}}, 0, 20.0,
       {4, 0, 0, 8, 0, 5}},
      {"TetraRoom", "PentaRoom", 0x100, 0x200, 6, 3, 48, {2, 4}, {1, 0}, {3, 1}, {{0, 48}}, 0, 20.0,
       {4, 0, 0, 8, 0, 4}},
      {"PlainPentaEcho", "PlainPentaEcho", 0x107, 0x107, 2, 1, 37, {2, 4}, {0, 0}, {12, 4}, {{0, 16}, {1, 40}}, 0,
       0.0, {1, 1, 4, 0, 4, 6}},
      {"PlainTetraEcho", "PlainPentaEcho", 0x107, 0x207, 2, 3, 37, {2, 4}, {0, 0}, {12, 4}, {{0, 16}, {1, 40}}, 0,
       0.0, {1, 1, 4, 0, 4, 5}},
      {"DriftPentaEcho", "DriftPentaEcho", 0x108, 0x108, 0, 1, 108, {2, 4}, {0, 0}, {13, 7}, {{0, 32}, {1, 120}}, 0,
       0.0, {1, 1, 12, 0, 12, 27}},
      {"DriftTetraEcho", "DriftPentaEcho", 0x108, 0x208, 0, 3, 108, {2, 4}, {0, 0}, {13, 7}, {{0, 32}, {1, 120}}, 0,
       0.0, {1, 1, 12, 0, 12, 26}},
      {"EightwayFilmEcho", "EightwayFilmEcho", 0x401, 0x401, 1, 2, 16, {4, 4}, {1, 0}, {0, 5}, {{0, 16}}, 0, 0.0,
       {0, 0, 0, 8, 0, 0}},
      {"EightwayAreaEcho", "EightwayAreaEcho", 0x402, 0x402, 1, 2, 16, {4, 4}, {1, 0}, {0, 4}, {{0, 16}}, 0, 0.0,
       {0, 0, 0, 8, 0, 0}},
      {"EightwayPass", "EightwayPass", 0x400, 0x400, 2, 2, 0, {4, 4}, {1, 0}, {0, 1}, {}, 0, 0.0,
       {0, 0, 0, 0, 0, 0}},
  };
  return rows;
}

inline const EXPECTED_MODULE& ExpectedModule(const std::string& module) {
  for (const EXPECTED_MODULE& row : ExpectedCatalogue()) {
    if (row.module == module) return row;
  }
  // An unknown module gets a value-initialised row: an empty module string and zero numbers,
  // rather than a failure.
  static const EXPECTED_MODULE none{};
  return none;
}

// Test names and messages show the module's name.
inline void PrintTo(const EXPECTED_MODULE& row, std::ostream* out) { *out << row.module; }
