// The six reverb modules in the algorithm folder of a started core: three families with
// the five-channel member first, each member running on a machine of its type at both
// speeds with a level, a filter, a reflection and MidRT reaching the card.
#include "algorithms/plugins/tests/PluginCoreFixture.h"

namespace {

struct REVERB_CASE {
  const char* module;
  u32 id;
  u32 reflectionRow;
  PARTITION_GROUP groups[2];  // normal, double speed
};

TEST_F(PluginCoreTest, ReverbFamiliesLoadAndEveryMemberRunsWithItsMovesReachingTheCard) {
  const REVERB_CASE cases[] = {
      {"PentaSheet", 0x104, 36, {1, 65}}, {"TetraSheet", 0x204, 36, {3, 67}},
      {"PentaArena", 0x103, 48, {1, 65}}, {"TetraArena", 0x203, 48, {3, 67}},
      {"PentaRoom", 0x100, 36, {1, 65}},  {"TetraRoom", 0x200, 36, {3, 67}}};
  ASSERT_NO_FATAL_FAILURE(
      StartWith({"TetraSheet", "PentaSheet", "TetraArena", "PentaArena", "TetraRoom", "PentaRoom"}));
  std::vector<s32> ids;
  for (u32 i = 0; i < mDatabase->AlgorithmCount(); ++i) ids.push_back(mDatabase->AlgorithmID(i, nullptr, nullptr));
  EXPECT_EQ(ids, (std::vector<s32>{0x103, 0x203, 0x100, 0x200, 0x104, 0x204}));

  for (const bool doubleSpeed : {false, true}) {
    if (doubleSpeed) {
      ASSERT_NO_FATAL_FAILURE(SetSpeed(true));
    }
    for (const REVERB_CASE& c : cases) {
      SCOPED_TRACE(testing::Message() << c.module << (doubleSpeed ? " at double speed" : ""));
      const PARTITION_GROUP group = c.groups[doubleSpeed ? 1 : 0];
      ASSERT_NO_FATAL_FAILURE(Partition(group));
      ASSERT_NO_FATAL_FAILURE(LoadAndExpectOnCard(c.id, group, 0, doubleSpeed));
      const MACHINE_DESCRIPTOR& machine = FindPartitionGroup(group, doubleSpeed)->machines[0];
      ASSERT_NO_FATAL_FAILURE(ExpectMovesOnCard(c.module, 0, machine, {{12, 20}, {5, 20}, {c.reflectionRow, 500}, {4, 30}}));
    }
  }
}

}  // namespace
