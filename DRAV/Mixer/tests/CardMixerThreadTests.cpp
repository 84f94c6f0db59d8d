#include "DRAV/Mixer/tests/LinkGolden.h"
#include "DRAV/Mixer/tests/SimCardFixture.h"

#include <thread>
#include <algorithm>
#include <vector>

namespace {

class CardMixerThreads : public SimCardFixture {};

std::vector<u32> Machine(u32 position) {
  std::vector<u32> d(MD_WORDS, 0);
  d[MD_INPUT_LINES] = 1;
  d[MD_INPUT_CODES] = 10 + position;
  d[MD_OUTPUT_LINES] = 1;
  d[MD_OUTPUT_CODES] = 20 + position;
  d[MD_CHIP_COUNT] = 1;
  d[MD_FIRST_CHIP_POSITION] = position;
  return d;
}

// Two machines placing their routing while the periodic pass and other requesters run:
// every placement survives in the daughter-card map the card holds.
TEST_F(CardMixerThreads, ConcurrentPlacementsAndRequestsLoseNothing) {
  Start(1);
  ALG_ROUTING_RECORD routing{};
  std::fill(&routing.outputs[0][0], &routing.outputs[0][0] + 8, 255u);
  routing.outputs[0][0] = 16;
  auto place = [&](u32 position) {
    const std::vector<u32> descriptor = Machine(position);
    for (int round = 0; round < 50; ++round) {
      ASSERT_EQ(mixers[0]->ReleaseRouting(descriptor.data(), 100), 0);
      ASSERT_EQ(mixers[0]->PlaceRouting(descriptor.data(), &routing, nullptr, 100), 0);
    }
  };
  std::thread periodic([&] {
    for (int round = 0; round < 100; ++round) {
      mixers[0]->SetCoefficient(1, round % 8, round % 16, round);
      mixers[0]->RequestMute(MUTE_PARTITION, 1u << (round % 8), round % 2 == 0);
      Pass();
    }
  });
  std::thread first(place, 0), second(place, 2);
  first.join();
  second.join();
  periodic.join();
  Pass();
  const CMIX_MAP map = fennoc->CmixMap(0, 2);
  EXPECT_EQ(map[32], 10 | 128);
  EXPECT_EQ(map[64], 20 | 128);
  EXPECT_EQ(map[48], 12 | 128);
  EXPECT_EQ(map[80], 22 | 128);
  EXPECT_EQ(fennoc->MixerCoefficient(0, 1, 99 % 8, 99 % 16), 99.0);
}

// An output map requested while the links are being computed is not overwritten by the
// map the computation started from: the next round places it exactly as if it had come
// first.
TEST_F(CardMixerThreads, AnOutputMapRequestedDuringRelinkIsKept) {
  const std::vector<u32> words = GoldenOutputWords(1);
  Start(2);
  cCardMixer* list[3] = {mixers[0].get(), mixers[1].get(), nullptr};
  const u32 gate = fennoc->BlockCalls(FennOp::SendCMIXMap, 0);
  std::thread relinker([&] { cCardMixer::RelinkCards(list, 2); });
  ASSERT_TRUE(fennoc->WaitForBlockedCall(gate, 5000));
  EXPECT_EQ(mixers[1]->RequestOutputMap(words.data()), 0);
  fennoc->ReleaseCalls(gate);
  relinker.join();
  ASSERT_EQ(relink.exchange(0), 1);
  cCardMixer::RelinkCards(list, 2);
  const CMIX_MAP raced[2] = {fennoc->CmixMap(0, 1), fennoc->CmixMap(1, 1)};

  Start(2);
  list[0] = mixers[0].get();
  list[1] = mixers[1].get();
  ASSERT_EQ(mixers[1]->RequestOutputMap(words.data()), 0);
  cCardMixer::RelinkCards(list, 2);
  EXPECT_EQ(raced[0], fennoc->CmixMap(0, 1));
  EXPECT_EQ(raced[1], fennoc->CmixMap(1, 1));
}

}  // namespace
