// Edit mode end to end: a plug-in runs on a machine of a started core with one simulated
// card, a bridge links up with the test peer, the Edit key shows the algorithm page with the
// algorithm's parameters, and a fader from the remote changes the parameter in the core.
#include "remote/pages/tests/EditModeCoreFixture.h"

namespace {

constexpr u32 kPentaSheet = 0x104;

TEST_F(EditModeCoreTest, TheAlgorithmPageShowsPentaSheetAndAFaderMovesItsParameter) {
  ASSERT_NO_FATAL_FAILURE(StartWith({"PentaSheet"}));
  ASSERT_NO_FATAL_FAILURE(Partition(1));
  ASSERT_NO_FATAL_FAILURE(Load(kPentaSheet));
  ASSERT_NO_FATAL_FAILURE(LinkRemote());
  ASSERT_NO_FATAL_FAILURE(PressEdit());
  // Six rows of eight, "ErlLvl" first.
  ASSERT_TRUE(peer->WaitUntil([&] { return Text(OBJECT_PARAMETER_LIST, 1034, {1, 0}) == "6"; },
                              kWaitMs))
      << Text(OBJECT_PARAMETER_LIST, 1034, {1, 0});
  EXPECT_EQ(Text(OBJECT_PARAMETER_LIST, 1032, {1, 0}), "PentaSheet");
  EXPECT_EQ(Text(OBJECT_PARAMETER_LIST, 1026, {0, 0}), "ErlLvl");
  ASSERT_TRUE(peer->WaitUntil([&] { return Text(0, FIXED_SCREEN_FADER_UPPER_LABEL, {0, 1}) == "ErlLvl"; },
                              kWaitMs));

  // Fader 1 moved from the bottom up sets the parameter in the core; the value cell and the
  // strip's value text follow what the core writes back.
  const std::string before = Text(OBJECT_PARAMETER_LIST, 1026, {8, 0});
  ASSERT_TRUE(peer->SendFader(0, 0));
  ASSERT_TRUE(peer->SendFader(0, 200));
  ASSERT_TRUE(peer->WaitUntil(
      [&] {
        const std::string now = Text(OBJECT_PARAMETER_LIST, 1026, {8, 1});
        return !now.empty() && now != before;
      },
      kWaitMs))
      << before;
  // The strip's value text comes in the same tick, right after the cell.
  EXPECT_TRUE(peer->WaitUntil(
      [&] {
        return Text(0, FIXED_SCREEN_FADER_LOWER_LABEL, {0, 1}) ==
               Text(OBJECT_PARAMETER_LIST, 1026, {8, 1});
      },
      kWaitMs));
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, bridge->Stop());
}

}  // namespace
