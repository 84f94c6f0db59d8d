// The delay voice page end to end: PlainPentaEcho loaded on a machine while the remote is
// linked brings up its four voices under the Edit key, and a fader of the current voice
// changes the voice's level in the core, whose new value comes back to the cell and strip.
#include "remote/pages/tests/EditModeCoreFixture.h"

namespace {

constexpr u32 kPlainPentaEcho = 0x107;
constexpr u8 kVoiceCellsPerVoice = 6;

TEST_F(EditModeCoreTest, PlainPentaEchoShowsItsVoicesAndAFaderMovesTheVoiceLevel) {
  ASSERT_NO_FATAL_FAILURE(StartWith({"PlainPentaEcho"}));
  ASSERT_NO_FATAL_FAILURE(Partition(1));
  ASSERT_NO_FATAL_FAILURE(LinkRemote());
  // The load reaches the remote as a program change, which picks the voice page.
  ASSERT_NO_FATAL_FAILURE(Load(kPlainPentaEcho));
  ASSERT_TRUE(peer->WaitUntil([&] { return ShowsTheAlgorithm(); }, kWaitMs));
  ASSERT_NO_FATAL_FAILURE(PressEdit());
  ASSERT_TRUE(peer->WaitUntil([&] { return Last(OBJECT_DELAY_VOICES, 1034, {1, 0}) == Bytes{4, 0}; },
                              kWaitMs));
  const char* names[] = {"LF1", "RF1", "LS1", "RS1"};
  for (u8 voice = 0; voice < 4; ++voice) {
    EXPECT_EQ(Text(OBJECT_DELAY_VOICES, 1027, {static_cast<u8>(kVoiceCellsPerVoice * voice + 1), 1}),
              names[voice]);
  }
  // The strip holds voice 1: its level on fader 1.
  ASSERT_TRUE(peer->WaitUntil([&] { return Text(0, FIXED_SCREEN_FADER_UPPER_LABEL, {0, 1}) == "LF1LvL"; },
                              kWaitMs))
      << Text(0, FIXED_SCREEN_FADER_UPPER_LABEL, {0, 1});

  const std::string before = Text(OBJECT_DELAY_VOICES, 1027, {2, 1});
  ASSERT_TRUE(peer->SendFader(0, 0));
  ASSERT_TRUE(peer->SendFader(0, 200));
  ASSERT_TRUE(peer->WaitUntil(
      [&] {
        const std::string now = Text(OBJECT_DELAY_VOICES, 1027, {2, 1});
        return !now.empty() && now != before;
      },
      kWaitMs))
      << before;
  EXPECT_TRUE(peer->WaitUntil(
      [&] {
        return Text(0, FIXED_SCREEN_FADER_LOWER_LABEL, {0, 1}) == Text(OBJECT_DELAY_VOICES, 1027, {2, 1});
      },
      kWaitMs));
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, bridge->Stop());
}

// A delay algorithm that already runs when the remote links up is edited on the voice page
// too: the link-up chooses every machine's sub-page by the algorithm it runs.
TEST_F(EditModeCoreTest, PlainPentaEchoRunningAtLinkUpShowsItsVoicesOnEdit) {
  ASSERT_NO_FATAL_FAILURE(StartWith({"PlainPentaEcho"}));
  ASSERT_NO_FATAL_FAILURE(Partition(1));
  ASSERT_NO_FATAL_FAILURE(Load(kPlainPentaEcho));
  ASSERT_NO_FATAL_FAILURE(LinkRemote());
  // The first machine's algorithm on the program line: the display thread has handled the
  // link-up signal, which was queued before that machine change.
  ASSERT_TRUE(peer->WaitUntil([&] { return ShowsTheAlgorithm(); }, kWaitMs));
  ASSERT_NO_FATAL_FAILURE(PressEdit());
  EXPECT_TRUE(peer->WaitUntil([&] { return Last(OBJECT_DELAY_VOICES, 1034, {1, 0}) == Bytes{4, 0}; },
                              kWaitMs));
  EXPECT_EQ(Text(OBJECT_DELAY_VOICES, 1027, {1, 1}), "LF1");
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, bridge->Stop());
}

}  // namespace
