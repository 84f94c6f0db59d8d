// The six reverb modules in the algorithm folder of a started core: three families with
// the five-channel member first, each member running on a machine of its type at both
// speeds with a level, a filter, a reflection and MidRT reaching the card; the scale
// reaching the diffusor that follows it.
#include "DRAV/Algorithm/ALG_CHIP_PROGRAM.h"
#include "algorithms/plugins/tests/PluginCoreFixture.h"

#include <algorithm>
#include <cmath>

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

// The diffusor that follows the scale gets the scale's value over its maximum: its full
// value from half the maximum up, below that 2 x multiply x scale + add + 0.5, rounded.
TEST_F(PluginCoreTest, TheScaleReachesTheDiffusorThatFollowsIt) {
  constexpr u32 kPentaSheet = 0x104, kScaleRow = 11;
  constexpr PARTITION_GROUP kGroup = 1;
  ASSERT_NO_FATAL_FAILURE(StartWith({"PentaSheet"}));
  ASSERT_NO_FATAL_FAILURE(Partition(kGroup));
  const MACHINE_DESCRIPTOR& machine = FindPartitionGroup(kGroup, false)->machines[0];
  cAlgorithmInfoCommand info(kPentaSheet);
  ASSERT_EQ(Send(info), 0);
  const PARAMETER_INIT_STRUCT& scale = info.description->parameterTable[kScaleRow];
  ASSERT_STREQ(scale.shortName, "Size");
  const ALG_PROGRAM_SET& set = *info.description->programSets[0];
  ASSERT_EQ(set.chipCount, machine[MD_CHIP_COUNT]);

  // Per chip: the element that follows the scale, and the byte a scale value sends it.
  auto expected = [&](u32 chip, s16 value, bool post) {
    const ALG_TABLE<ALG_DIFFUSOR_ELEMENT>& elements = set.chips[chip].diffusors;
    for (u32 e = 0; e < elements.count; ++e) {
      const ALG_DIFFUSOR_ELEMENT& element = elements.entries[e];
      if ((element.flags & DIFFUSOR_FOLLOWS_SCALE) == 0) continue;
      const double gain = static_cast<double>(value) / scale.maximum;
      const double sent = gain >= 0.5 ? element.fullValue : 2 * gain * element.multiply + element.add + 0.5;
      return std::vector<u8>{25, static_cast<u8>(post), static_cast<u8>(e), static_cast<u8>(std::trunc(sent + 0.5))};
    }
    return std::vector<u8>{};
  };
  auto arrived = [&](s16 value, bool post) {
    for (u32 c = 0; c < set.chipCount; ++c) {
      const auto sent = mCard->Z80Commands(0, machine[MD_CHIPS + 2 * c], machine[MD_CHIPS + 2 * c + 1]);
      if (expected(c, value, post).empty() ||
          std::find(sent.begin(), sent.end(), expected(c, value, post)) == sent.end())
        return false;
    }
    return true;
  };
  auto eventually = [](auto condition) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition() && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    return condition();
  };

  cLoadRawAlgorithmCommand load(0, mDatabase->CurrentPartitionTag(0, 0), kPentaSheet);
  ASSERT_EQ(Send(load), 0) << ReadLog();
  // The algorithm's first run sends every value (marked to post): the default scale, above
  // half, gives the full value.
  ASSERT_GE(2 * scale.defaultValue, scale.maximum);
  ASSERT_TRUE(eventually([&] { return arrived(scale.defaultValue, true); }));

  constexpr s16 kSmallRoom = 32;
  ASSERT_LT(2 * kSmallRoom, scale.maximum);
  EXPECT_NE(expected(0, kSmallRoom, false), expected(0, scale.defaultValue, false));
  cParameterCommand move(CMD_SET_PARAMETER_VALUE, TARGET_ALGORITHM, 0, mDatabase->CurrentPartitionTag(0, 0),
                         MATCH_ANY_TAG, 0, 0, kScaleRow, kSmallRoom, 0);
  ASSERT_EQ(Send(move), 0);
  EXPECT_TRUE(eventually([&] { return arrived(kSmallRoom, false); }));
}

}  // namespace
