// What every module's parameter table must keep, walked over the loaded descriptions:
// elements within the program sets, masters, views, names, placeholders.
#include <gtest/gtest.h>

#include <cstring>

#include "DRAV/Parameter/cStub.h"
#include "algorithms/parameters/MixParameters.h"
#include "algorithms/parameters/cReflection.h"
#include "algorithms/plugins/tests/DrivenElements.h"
#include "algorithms/plugins/tests/ExpectedCatalogue.h"
#include "algorithms/plugins/tests/LoadedModule.h"

namespace {

// Any row with the placeholder bit counts, whatever other flags it has; the second test then
// requires that bit to be its only flag.
bool IsPlaceholder(const PARAMETER_INIT_STRUCT& row) { return (row.flags & PARAMETER_FLAG_PLACEHOLDER) != 0; }

// Only catalogue entries with a nonzero row count become instances, so modules without a parameter
// table are never loaded here.
std::vector<EXPECTED_MODULE> ModulesWithTables() {
  std::vector<EXPECTED_MODULE> modules;
  for (const EXPECTED_MODULE& row : ExpectedCatalogue()) {
    if (row.rows != 0) modules.push_back(row);
  }
  return modules;
}

class TableInvariantsTest : public testing::TestWithParam<EXPECTED_MODULE> {
 protected:
  // A failed ASSERT in SetUp stops the test before the bodies read the table through Row and Rows.
  void SetUp() override {
    ASSERT_NE(module.description, nullptr);
    ASSERT_NE(module.description->parameterTable, nullptr);
  }
  const PARAMETER_INIT_STRUCT& Row(u32 i) const { return module.description->parameterTable[i]; }
  u32 Rows() const { return module.description->parameterCount; }

  // The module is loaded while the fixture is constructed, before SetUp checks it.
  LoadedModule module{GetParam().module};
};

// For each speed, every non-placeholder row must index within that speed's set for the kind its
// factory drives, and rows that drive nothing must hold element index 0.
TEST_P(TableInvariantsTest, DrivenElementsLieWithinEachSpeedsProgramSet) {
  for (u32 speed = 0; speed < ALG_SPEEDS; ++speed) {
    const ALG_PROGRAM_SET& set = *module.description->programSets[speed];
    u32 coefficients = 0;
    for (u32 i = 0; i < Rows(); ++i) {
      const ELEMENT_KIND kind = DrivenKind(Row(i).factory);
      if (IsPlaceholder(Row(i))) continue;
      SCOPED_TRACE(testing::Message() << "speed " << speed << " row " << i);
      if (kind == NO_ELEMENT) {
        EXPECT_EQ(Row(i).elementIndex, 0u);
        continue;
      }
      EXPECT_LT(Row(i).elementIndex, SetCount(set, kind));
      // The set must declare exactly the highest coefficient index plus one: rows using
      // coefficients 0 and 3 require a count of 4, and no coefficient rows require 0.
      if (kind == COEFFICIENT) coefficients = std::max(coefficients, Row(i).elementIndex + 1);
    }
    EXPECT_EQ(set.coefficientCount, coefficients) << "speed " << speed;
  }
}

TEST_P(TableInvariantsTest, MastersViewsNamesAndPlaceholdersKeepTheirForm) {
  for (u32 i = 0; i < Rows(); ++i) {
    SCOPED_TRACE(i);
    const PARAMETER_INIT_STRUCT& row = Row(i);
    // The last byte of each fixed name array must be the terminator, so the string reads below and
    // in SameRow stop inside the array.
    EXPECT_EQ(row.shortName[sizeof row.shortName - 1], '\0');
    EXPECT_EQ(row.longName[sizeof row.longName - 1], '\0');
    if (IsPlaceholder(row)) {
      EXPECT_EQ(row.flags, PARAMETER_FLAG_PLACEHOLDER);
      EXPECT_STREQ(row.shortName, "");
      EXPECT_STREQ(row.longName, "");
      EXPECT_EQ(row.factory, CreateStub);
      EXPECT_EQ(row.masterIndex, 0u);
      EXPECT_EQ(row.elementIndex, 0u);
      EXPECT_EQ(row.maximum, 0);
      EXPECT_EQ(row.minimum, 0);
      EXPECT_EQ(row.defaultValue, 0);
      EXPECT_EQ(row.centreValue, 0);
      EXPECT_EQ(row.extraCount, 0u);
      EXPECT_EQ(row.extraList, nullptr);
      continue;
    }
    EXPECT_NE(row.factory, CreateStub);
    EXPECT_LE(row.minimum, row.defaultValue);
    EXPECT_LE(row.defaultValue, row.maximum);
    // Rows made by CreateVoiceFilter must carry a centre value of 88; all other rows must carry 0.
    EXPECT_EQ(row.centreValue, row.factory == CreateVoiceFilter ? 88 : 0);
    // The extra list is present exactly when its count is nonzero.
    EXPECT_EQ(row.extraList == nullptr, row.extraCount == 0);
    if (row.masterIndex != PARAMETER_NO_MASTER) {
      // ASSERT, not EXPECT, so an out-of-range master ends the test before Row reads past the
      // table.
      ASSERT_LT(row.masterIndex, Rows());
      EXPECT_EQ(Row(row.masterIndex).factory, CreateMasterParameter);
    }
  }
  // Every position of every view must name a row that exists.
  for (u32 v = 0; v < module.description->viewCount; ++v) {
    const ALG_PARAMETER_VIEW& view = module.description->views[v];
    for (u32 p = 0; p < view.count; ++p) EXPECT_LT(view.indices[p], Rows()) << "view " << v << " position " << p;
  }
}

// Each generated test name is the module field of its catalogue entry.
INSTANTIATE_TEST_SUITE_P(Modules, TableInvariantsTest, testing::ValuesIn(ModulesWithTables()),
                         [](const testing::TestParamInfo<EXPECTED_MODULE>& info) { return info.param.module; });

}  // namespace
