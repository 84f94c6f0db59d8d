// All fourteen modules in the algorithm folder of a started core: nine families, the five
// two-member families with their five-channel member first; every delay member runs on a
// machine of its type at both speeds with its level, delay time and pan moves (frame and
// zone delays: their delay and trim, distance and temperature) reaching the card.
#include "algorithms/plugins/tests/ExpectedCatalogue.h"
#include "algorithms/plugins/tests/PluginCoreFixture.h"

namespace {

struct DELAY_CASE {
  const char* module;
  u32 id;
  PARTITION_GROUP groups[2];  // normal, double speed
  std::vector<std::pair<u32, s16>> moves;
};

TEST_F(PluginCoreTest, AllModulesLoadAndEveryDelayMemberRunsWithItsMovesReachingTheCard) {
  std::vector<std::string> modules;
  for (const EXPECTED_MODULE& row : ExpectedCatalogue()) modules.push_back(row.module);
  ASSERT_EQ(modules.size(), 14u);
  ASSERT_NO_FATAL_FAILURE(StartWith(modules));
  // Files load in name order; a family keeps the place of its first member found.
  std::vector<s32> ids;
  for (u32 i = 0; i < mDatabase->AlgorithmCount(); ++i) ids.push_back(mDatabase->AlgorithmID(i, nullptr, nullptr));
  EXPECT_EQ(ids, (std::vector<s32>{0x108, 0x208, 0x402, 0x401, 0x400, 0x121, 0x103, 0x203, 0x100, 0x200, 0x104,
                                   0x204, 0x107, 0x207}));

  const DELAY_CASE cases[] = {
      {"PlainPentaEcho", 0x107, {1, 65}, {{9, -10}, {10, 500}, {13, 60}}},
      {"PlainTetraEcho", 0x207, {3, 67}, {{15, -10}, {16, 500}, {20, 30}}},
      {"DriftPentaEcho", 0x108, {1, 65}, {{22, -10}, {23, 500}, {26, 60}}},
      {"DriftTetraEcho", 0x208, {3, 67}, {{88, -10}, {89, 500}, {92, 30}}},
      {"EightwayFilmEcho", 0x401, {63, 127}, {{0, 12}, {9, 2}}},
      {"EightwayAreaEcho", 0x402, {63, 127}, {{8, 100}, {0, 30}}}};
  for (const bool doubleSpeed : {false, true}) {
    if (doubleSpeed) {
      ASSERT_NO_FATAL_FAILURE(SetSpeed(true));
    }
    for (const DELAY_CASE& c : cases) {
      SCOPED_TRACE(testing::Message() << c.module << (doubleSpeed ? " at double speed" : ""));
      const PARTITION_GROUP group = c.groups[doubleSpeed ? 1 : 0];
      ASSERT_NO_FATAL_FAILURE(Partition(group));
      ASSERT_NO_FATAL_FAILURE(LoadAndExpectOnCard(c.id, group, 0, doubleSpeed));
      const MACHINE_DESCRIPTOR& machine = FindPartitionGroup(group, doubleSpeed)->machines[0];
      ASSERT_NO_FATAL_FAILURE(ExpectMovesOnCard(c.module, 0, machine, c.moves));
    }
  }
}

}  // namespace
