// Every built module loads through the algorithm library from an algorithm folder, and its
// description matches its catalogue row.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "DRAV/Algorithm/cAlgorithmLibrary.h"
#include "DRAV/Algorithm/tests/TestPluginFolder.h"
#include "algorithms/plugins/tests/ExpectedCatalogue.h"
#include "foundation/CorvathLog.h"

namespace {

// Folder file names are compared as a set with the catalogue names plus ".so", so a stray file and
// a missing build both fail, whatever the order.
TEST(PluginCatalogueTest, ModuleFolderHoldsExactlyTheCatalogueModules) {
  std::set<std::string> built;
  for (const auto& entry : std::filesystem::directory_iterator(TEST_PLUGIN_DIR)) {
    built.insert(entry.path().filename().string());
  }
  std::set<std::string> expected;
  for (const EXPECTED_MODULE& row : ExpectedCatalogue()) expected.insert(row.module + ".so");
  EXPECT_EQ(built, expected);
}

TEST(PluginCatalogueTest, EachModuleLoadsAndDescribesItsCatalogueRow) {
  // The folder gets one entry per catalogue module under its own name, and LoadAlgorithms reads
  // them from there.
  TestPluginFolder folder;
  InitCorvathErrorLog();
  for (const EXPECTED_MODULE& row : ExpectedCatalogue()) folder.Add(row.module, row.module + ".so");
  {
    // The library lives in its own block, so it is destroyed before the error log is closed at the
    // end.
    cAlgorithmLibrary library;
    ASSERT_EQ(library.LoadAlgorithms(), 0);
    // The count must equal the catalogue size, so an extra or duplicated module fails here even
    // when every lookup below succeeds.
    EXPECT_EQ(library.GetAlgorithmCount(), ExpectedCatalogue().size());
    for (const EXPECTED_MODULE& row : ExpectedCatalogue()) {
      SCOPED_TRACE(row.module);
      const ALG_INIT_STRUCT* d = library.FindAlgorithm(row.id);
      ASSERT_NE(d, nullptr);
      EXPECT_STREQ(d->name, row.name.c_str());
      EXPECT_EQ(d->family, row.family);
      EXPECT_EQ(d->familyVersion, row.familyVersion);
      EXPECT_EQ(d->unread6, 1u);
      EXPECT_EQ(d->kind, 0u);
      EXPECT_EQ(d->partitionType, row.partitionType);
      EXPECT_EQ(d->generatorOptions[0], row.generatorOptions[0]);
      EXPECT_EQ(d->generatorOptions[1], row.generatorOptions[1]);
      EXPECT_EQ(d->pluginData[0], row.pluginData[0]);
      EXPECT_EQ(d->pluginData[1], row.pluginData[1]);
      EXPECT_EQ(d->unread15[0], 0u);
      EXPECT_EQ(d->unread15[1], 0u);
      EXPECT_EQ(d->parameterCount, row.rows);
      // The parameter table is null exactly when the row count is zero.
      EXPECT_EQ(d->parameterTable == nullptr, row.rows == 0);
      EXPECT_NE(d->factory, nullptr);
      EXPECT_EQ(d->conversionCount, row.conversions);
      ASSERT_EQ(d->viewCount, row.views.size());
      for (u32 v = 0; v < d->viewCount; ++v) {
        EXPECT_EQ(d->views[v].parameterType, row.views[v].first);
        EXPECT_EQ(d->views[v].count, row.views[v].second);
      }
      // Both speeds must be available and have a program set, and each set's doubleSpeedMark must
      // equal its speed index, 0 or 1.
      for (u32 speed = 0; speed < ALG_SPEEDS; ++speed) {
        EXPECT_EQ(d->available[speed], 1);
        const ALG_PROGRAM_SET* set = d->programSets[speed];
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->chipCount, row.chips[speed]);
        EXPECT_EQ(set->doubleSpeedMark, speed);
        EXPECT_EQ(set->leadingValue, row.leadingValue);
        EXPECT_EQ(set->one, 1.0);
        // The six counts are compared in this order: filters, hipass filters, voice filters,
        // delays, voices, coefficients. The catalogue's counts array must use the same order.
        const u32 counts[6] = {set->filterCount, set->hipassFilterCount, set->voiceFilterCount,
                               set->delayCount, set->voiceCount, set->coefficientCount};
        EXPECT_TRUE(std::equal(std::begin(counts), std::end(counts), std::begin(row.counts)));
        EXPECT_EQ(set->widthCount, 0u);
        EXPECT_EQ(set->totalCoefficientCount, set->coefficientCount);
        // The loader generated every chip's image.
        for (u32 c = 0; c < set->chipCount; ++c) {
          // Every image must start at 0xE008, the address from which the core fixture reads code
          // bytes back.
          EXPECT_EQ(set->chips[c].startWord, 0xE008);
          EXPECT_GT(set->chips[c].codeLength, 0u);
        }
      }
    }
  }
  CloseCorvathErrorLog();
}

}  // namespace
