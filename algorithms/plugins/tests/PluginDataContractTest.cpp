// The stand-in program data of every module, speed and chip against what the image
// builder, the algorithm base and the card mixer demand of it.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Mixer/cChipRouting.h"
#include "DRAV/Unit/PartitionGroups.h"
#include "DRAV/Z80/cZ80database.h"
#include "algorithms/plugins/tests/ExpectedCatalogue.h"
#include "algorithms/plugins/tests/LoadedModule.h"

namespace {

// 0xE008 is 57352, and 57352 + 8184 = 65536, so an image of this length ends exactly at the top of
// a 64 KiB address space.
constexpr u32 kMaxImageLength = 8184;  // 0xE008 + length stays inside the Z80's memory

// How many chips of the set carry element i of a table, for every i below count.
template <typename T>
std::vector<u32> Carriers(const ALG_PROGRAM_SET& set, ALG_TABLE<T> ALG_CHIP_PROGRAM::*table, u32 count) {
  // Entries past a chip's own table count are skipped, and so are indices at or past count. For
  // example, two chips both marking element 0 present give carriers[0] = 2.
  std::vector<u32> carriers(count, 0);
  for (u32 c = 0; c < set.chipCount; ++c) {
    const ALG_TABLE<T>& entries = set.chips[c].*table;
    for (u32 i = 0; i < count && i < entries.count; ++i) carriers[i] += entries.entries[i].present != 0;
  }
  return carriers;
}

// The suite is parameterized over catalogue rows, and ModuleName gives each instance its module's
// name.
class PluginDataContractTest : public testing::TestWithParam<EXPECTED_MODULE> {};

TEST_P(PluginDataContractTest, EveryChipBuildsWithinCapacityAndEveryElementHasOneChip) {
  LoadedModule module(GetParam().module);
  ASSERT_NE(module.description, nullptr);
  const ALG_INIT_STRUCT& d = *module.description;
  // These sets gather pointers across both speeds and all chips. insert().second is false on a
  // repeat, so any source or plane buffer shared between chips or speeds fails.
  std::set<const void*> sources;
  std::set<const void*> planes;
  for (u32 speed = 0; speed < ALG_SPEEDS; ++speed) {
    SCOPED_TRACE(speed);
    const ALG_PROGRAM_SET& set = *d.programSets[speed];
    const ALG_CHIP_SOURCE_SET& chipSources = *d.chipSources[speed];
    // Sources are indexed by chip below, so their count must match the chip count.
    ASSERT_EQ(chipSources.count, set.chipCount);

    EXPECT_LE(set.filterCount, cAlgorithm::MAX_FILTERS);
    EXPECT_LE(set.hipassFilterCount, cAlgorithm::MAX_FILTERS);
    EXPECT_LE(set.voiceFilterCount, cAlgorithm::MAX_VOICE_FILTERS);
    EXPECT_LE(set.delayCount, cAlgorithm::MAX_DELAYS);
    EXPECT_LE(set.totalCoefficientCount, cAlgorithm::MAX_COEFFICIENTS);
    const std::vector<std::vector<u32>> carriers = {
        Carriers(set, &ALG_CHIP_PROGRAM::filters, set.filterCount),
        Carriers(set, &ALG_CHIP_PROGRAM::hipassFilters, set.hipassFilterCount),
        Carriers(set, &ALG_CHIP_PROGRAM::voiceFilters, set.voiceFilterCount),
        Carriers(set, &ALG_CHIP_PROGRAM::delays, set.delayCount),
        Carriers(set, &ALG_CHIP_PROGRAM::voices, set.voiceCount),
        Carriers(set, &ALG_CHIP_PROGRAM::coefficients, set.coefficientCount)};
    // Each element of every kind must sit on exactly one chip: a 0 means no chip carries it and a
    // 2 means it is duplicated.
    for (const std::vector<u32>& kind : carriers) {
      for (u32 count : kind) EXPECT_EQ(count, 1u);
    }

    for (u32 c = 0; c < set.chipCount; ++c) {
      SCOPED_TRACE(c);
      const ALG_CHIP_SOURCE* source = chipSources.sources[c];
      ASSERT_NE(source, nullptr);
      EXPECT_EQ(source->planeStride, 256);
      EXPECT_TRUE(sources.insert(source).second);
      EXPECT_TRUE(planes.insert(source->planes).second);
      EXPECT_EQ(set.chips[c].chipNumber, c);
      // Build on a copy of the source, so the module's data stays as the loader finds it.
      std::vector<u8> copy(source->planes, source->planes + 5 * 256);
      ALG_CHIP_SOURCE edited = {source->word0, source->planeStride, copy.data()};
      std::vector<u8> image(ALG_CODE_BUFFER_SIZE);
      cZ80database builder;
      ASSERT_EQ(builder.Init(image.data(), &edited, d.generatorOptions[0], d.generatorOptions[1]), 0);
      // The flag starts false, so only Build can make the check below pass.
      bool claimsUnbroken = false;
      EXPECT_EQ(builder.Build(&set, c, &claimsUnbroken), 0);
      EXPECT_TRUE(claimsUnbroken);
      EXPECT_LE(builder.GetImageLength(), kMaxImageLength);
    }
  }
}

TEST_P(PluginDataContractTest, RoutingPlacesOnEveryMachineOfItsTypeAtBothSpeeds) {
  LoadedModule module(GetParam().module);
  ASSERT_NE(module.description, nullptr);
  const ALG_INIT_STRUCT& d = *module.description;
  for (u32 speed = 0; speed < ALG_SPEEDS; ++speed) {
    const bool doubleSpeed = speed == 1;
    const ALG_ROUTING_RECORD& routing = *d.routing[speed];
    const u32 chips = d.programSets[speed]->chipCount;
    // Routing rows for chips past chipCount must stay empty. For example, a two-chip set leaves
    // rows 2 onward at ALG_ROUTING_EMPTY.
    for (u32 c = chips; c < ALG_ROUTING_CHIPS; ++c) {
      for (u32 k = 0; k < ALG_ROUTING_SLOTS; ++k) {
        EXPECT_EQ(routing.inputs[c][k], ALG_ROUTING_EMPTY);
        EXPECT_EQ(routing.outputs[c][k], ALG_ROUTING_EMPTY);
      }
    }
    u32 machines = 0;
    const PARTITION_GROUP_ROW* group = nullptr;
    // Group rows are walked by index until GetPartitionGroupRow returns null, and only machines
    // whose type matches the module's partition type are checked.
    for (u32 g = 0; (group = GetPartitionGroupRow(doubleSpeed, g)) != nullptr; ++g) {
      for (u32 m = 0; m < group->machineCount; ++m) {
        const MACHINE_DESCRIPTOR& machine = group->machines[m];
        if (machine[MD_TYPE] != d.partitionType) continue;
        SCOPED_TRACE(testing::Message() << "speed " << speed << " group " << group->id << " machine " << m);
        EXPECT_GE(machine[MD_CHIP_COUNT], chips);
        CHIP_ROUTING entries[kMaxMachineChips] = {};
        EXPECT_EQ(cChipRouting::Convert(machine.data(), &routing, doubleSpeed, entries), 0);
        ++machines;
      }
    }
    // At least one matching machine is required at each speed, so a type with no machine fails
    // instead of passing without checks.
    EXPECT_GT(machines, 0u) << "speed " << speed;
  }
}

// The module name becomes the instance suffix, so catalogue names must be valid test names.
std::string ModuleName(const testing::TestParamInfo<EXPECTED_MODULE>& info) { return info.param.module; }

INSTANTIATE_TEST_SUITE_P(Modules, PluginDataContractTest, testing::ValuesIn(ExpectedCatalogue()), ModuleName);

}  // namespace
