// A plug-in for the tests, built several times with different compile definitions:
// PLUGIN_ID, PLUGIN_FAMILY, PLUGIN_VERSION, PLUGIN_TYPE, PLUGIN_NORMAL, PLUGIN_DOUBLE,
// PLUGIN_CHIPS, PLUGIN_PAIRS (instruction pairs per chip), PLUGIN_LONG_NAME,
// PLUGIN_NO_EXPORT and PLUGIN_NULL. Each chip c carries PLUGIN_PAIRS instruction pairs
// (2i + c, 2i + c + 1), so its image has slots and routines. It tells the test program
// when one of its algorithm objects is destroyed and when it is unloaded, through
// TestPluginAlgorithmGone and TestPluginUnloaded, which the test program exports.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <new>

#include "DRAV/Algorithm/ALG_INIT_STRUCT.h"
#include "DRAV/Algorithm/cAlgorithm.h"

#ifndef PLUGIN_FAMILY
#define PLUGIN_FAMILY PLUGIN_ID
#endif
#ifndef PLUGIN_VERSION
#define PLUGIN_VERSION 1
#endif
#ifndef PLUGIN_TYPE
#define PLUGIN_TYPE 0
#endif
#ifndef PLUGIN_NORMAL
#define PLUGIN_NORMAL 1
#endif
#ifndef PLUGIN_DOUBLE
#define PLUGIN_DOUBLE 1
#endif
#ifndef PLUGIN_CHIPS
#define PLUGIN_CHIPS 2
#endif
#ifndef PLUGIN_PAIRS
#define PLUGIN_PAIRS 1
#endif

namespace {
constexpr u32 kChips = PLUGIN_CHIPS;
constexpr u32 kStride = 256;
constexpr u32 kPairs = PLUGIN_PAIRS;

struct PLUGIN_DATA {
  u8 planes[ALG_SPEEDS][kChips][5 * kStride] = {};
  ALG_CHIP_SOURCE sources[ALG_SPEEDS][kChips] = {};
  ALG_CHIP_SOURCE* sourcePointers[ALG_SPEEDS][kChips] = {};
  ALG_CHIP_SOURCE_SET sourceSets[ALG_SPEEDS] = {};
  ALG_CHIP_SOURCE_SET* sourceSetPointers[ALG_SPEEDS] = {};
  ALG_INSTRUCTION_PAIR pairs[ALG_SPEEDS][kChips][kPairs] = {};
  ALG_CHIP_PROGRAM chips[ALG_SPEEDS][kChips] = {};
  ALG_PROGRAM_SET sets[ALG_SPEEDS] = {};
  ALG_ROUTING_RECORD routing[ALG_SPEEDS] = {};
  char name[48] = {};
  ALG_INIT_STRUCT description = {};
};
PLUGIN_DATA gData;

template <typename REPORT>
REPORT TestProgramExport(const char* name) {
  return reinterpret_cast<REPORT>(dlsym(RTLD_DEFAULT, name));
}

// The plug-in's algorithm: it tells the test program when it is destroyed.
class cPluginAlgorithm final : public cAlgorithm {
 public:
  ~cPluginAlgorithm() override {
    if (auto report = TestProgramExport<void (*)(u32)>("TestPluginAlgorithmGone")) report(PLUGIN_ID);
  }
};

cAlgorithm* CreateAlgorithm() { return new (std::nothrow) cPluginAlgorithm; }

[[maybe_unused]] ALG_INIT_STRUCT* Describe() {
  PLUGIN_DATA& d = gData;
  for (u32 s = 0; s < ALG_SPEEDS; ++s) {
    for (u32 c = 0; c < kChips; ++c) {
      d.sources[s][c] = {0, kStride, d.planes[s][c]};
      d.sourcePointers[s][c] = &d.sources[s][c];
      for (u32 i = 0; i < kPairs; ++i) {
        d.pairs[s][c][i] = {static_cast<u8>(2 * i + c), static_cast<u8>(2 * i + c + 1)};
      }
      d.chips[s][c].chipNumber = c;
      d.chips[s][c].instructionPairs = {kPairs, d.pairs[s][c]};
    }
    d.sourceSets[s] = {kChips, d.sourcePointers[s]};
    d.sourceSetPointers[s] = &d.sourceSets[s];
    d.sets[s].doubleSpeedMark = s;
    d.sets[s].chipCount = kChips;
    d.sets[s].chips = d.chips[s];
    d.description.programSets[s] = &d.sets[s];
    for (auto& row : d.routing[s].inputs) std::fill(std::begin(row), std::end(row), ALG_ROUTING_EMPTY);
    for (auto& row : d.routing[s].outputs) std::fill(std::begin(row), std::end(row), ALG_ROUTING_EMPTY);
    d.description.routing[s] = &d.routing[s];
  }
#ifdef PLUGIN_LONG_NAME
  std::snprintf(d.name, sizeof d.name, "%s", "Forty characters of a long algorithm nam");
#else
  std::snprintf(d.name, sizeof d.name, "Test %04X", static_cast<unsigned>(PLUGIN_ID));
#endif
  d.description.family = PLUGIN_FAMILY;
  d.description.id = PLUGIN_ID;
  d.description.familyVersion = PLUGIN_VERSION;
  d.description.name = d.name;
  d.description.factory = CreateAlgorithm;
  d.description.partitionType = PLUGIN_TYPE;
  d.description.available[0] = PLUGIN_NORMAL;
  d.description.available[1] = PLUGIN_DOUBLE;
  d.description.chipSources = d.sourceSetPointers;
  return &d.description;
}

__attribute__((destructor)) void Unloaded() {
  if (auto report = TestProgramExport<void (*)(u32)>("TestPluginUnloaded")) report(PLUGIN_ID);
}
}  // namespace

#if defined(PLUGIN_NO_EXPORT)
extern "C" ALG_INIT_STRUCT* GetSomethingElse() { return Describe(); }
#elif defined(PLUGIN_NULL)
extern "C" ALG_INIT_STRUCT* GetAlgorithmStruct() { return nullptr; }
#else
extern "C" ALG_INIT_STRUCT* GetAlgorithmStruct() { return Describe(); }
#endif
