/*
 * Drives cCardMixer against simulated cards and checks the calls cFennAPI records or the state it
 * keeps. Covered areas are initialisation, coefficients, mute reasons, the staged change of an
 * input map, AES silencing, meter smoothing, routing into block 2 and linking across cards.
 * Requests made between passes are held until RunPeriodicPass sends them.
 */
#include "DRAV/Mixer/cCMIXmaps.h"
#include "DRAV/Mixer/tests/LinkGolden.h"
#include "DRAV/Mixer/tests/SimCardFixture.h"
#include "platform/enums/Errval.h"

#include <algorithm>
#include <vector>

namespace {

class CardMixerTest : public SimCardFixture {};

TEST_F(CardMixerTest, InitialisationLeavesEveryCardProgrammed) {
  for (u32 cards = 1; cards <= 3; ++cards) {
    Start(cards);
    for (u32 card = 0; card < cards; ++card) {
      SCOPED_TRACE(testing::Message() << "cards " << cards << " card " << card);
      EXPECT_EQ(fennoc->CmixMap(card, 0), cCMIXmaps::DefaultBlock0Map(card));
      EXPECT_EQ(fennoc->CmixMap(card, 1), cCMIXmaps::DefaultBlock1Map(card));
      EXPECT_EQ(fennoc->CmixMap(card, 2), cCMIXmaps::DefaultBlock2Map());
      // The LED registers 99 to 101 of block 1 must end at 6, which LedSequence reads as a cleared
      // bit.
      for (u32 block = 0; block < 3; ++block) {
        EXPECT_EQ(fennoc->CmixRegister(card, block, 125), 205);
        EXPECT_EQ(fennoc->CmixRegister(card, block, 123), 0);
      }
      for (u32 led = 99; led <= 101; ++led) EXPECT_EQ(fennoc->CmixRegister(card, 1, led), 6);
      EXPECT_TRUE(fennoc->WordclockProcessing(card));
    }
  }
}

// The LED values the card saw, in order, from the writes of registers 99 to 101 of block 1.
std::vector<u32> LedSequence(const std::vector<FennCall>& calls) {
  std::vector<u32> values;
  u32 value = 0;
  for (const FennCall& call : calls) {
    if (call.op != FennOp::WriteCMIXRegister || call.args[0] != 1 || call.args[1] < 99 || call.args[1] > 101)
      continue;
    // Register 99 + b stands for bit b: writing 4 sets the bit and writing 6 clears it. A value is
    // recorded after each write to 101, so writes of 4, 4 and 6 record 3. The bits carry over
    // between updates.
    const u32 bit = static_cast<u32>(call.args[1] - 99);
    if (call.args[2] == 4) value |= 1u << bit;
    if (call.args[2] == 6) value &= ~(1u << bit);
    if (bit == 2) values.push_back(value);
  }
  return values;
}

TEST_F(CardMixerTest, InitialisationShowsItsProgressOnTheLEDsAndStopsAtTheFirstError) {
  // The fixture's Start is bypassed, and KeepCalls is turned on before Init, so every
  // initialisation call is recorded.
  fennoc = std::make_unique<cFennAPI>(nullptr, 2u);
  fennoc->KeepCalls();
  ASSERT_EQ(fennoc->Init(), 0);
  cmix.Initialise(fennoc.get(), nullptr);
  cCardMixer mixer;
  mixer.Attach(1, fennoc.get(), &cmix, &relink);
  ASSERT_EQ(mixer.Init(), 0);
  EXPECT_EQ(LedSequence(fennoc->Calls()), (std::vector<u32>{3, 7, 6, 4, 0, 0}));
  EXPECT_EQ(fennoc->Calls().back().op, FennOp::EnableWordclockProcessing);

  fennoc->ClearCalls();
  // The second SendCMIXMap to card 0 fails. Init returns that error, the LEDs stop after their
  // fourth value, and wordclock processing is never enabled.
  fennoc->InjectFault({FennOp::SendCMIXMap, 0, FennFaultMode::OnNthCall, 2, ERRVAL_FENNOC_COMMAND_TIMEOUT});
  cCardMixer failing;
  failing.Attach(0, fennoc.get(), &cmix, &relink);
  EXPECT_EQ(failing.Init(), ERRVAL_FENNOC_COMMAND_TIMEOUT);  // block 1's map
  EXPECT_EQ(LedSequence(fennoc->Calls()), (std::vector<u32>{3, 7, 6, 4}));
  EXPECT_TRUE(CallsOf(FennOp::EnableWordclockProcessing).empty());
}

TEST_F(CardMixerTest, ACoefficientSetTwiceIsWrittenOnceWithTheLastValue) {
  Start(1);
  ASSERT_EQ(mixers[0]->SetCoefficient(1, 2, 3, 0.25), 0);
  ASSERT_EQ(mixers[0]->SetCoefficient(1, 2, 3, 0.5), 0);
  // Nothing is written until a pass. The pass writes the cell once with the last value, 0.5, and a
  // later pass with nothing new writes nothing.
  EXPECT_TRUE(CallsOf(FennOp::WriteMixerCoefficient).empty());
  Pass();
  const std::vector<FennCall> writes = CallsOf(FennOp::WriteMixerCoefficient);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].args, (std::vector<s64>{1, 2, 3}));
  EXPECT_EQ(writes[0].gain, 0.5);
  EXPECT_EQ(fennoc->MixerCoefficient(0, 1, 2, 3), 0.5);
  Pass();
  EXPECT_EQ(CallsOf(FennOp::WriteMixerCoefficient).size(), 1u);

  // The values 2, 8 and 16 are the first ones refused for the first, second and third index.
  EXPECT_EQ(mixers[0]->SetCoefficient(2, 0, 0, 1.0), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(mixers[0]->SetCoefficient(0, 8, 0, 1.0), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(mixers[0]->SetCoefficient(0, 0, 16, 1.0), ERRVAL_OUT_OF_RANGE);
}

TEST_F(CardMixerTest, MuteRequestsKeepTheirReasonsAndOrder) {
  Start(1);
  // Two reasons set on the same channels reach the card as one ApplyMuteMask whose reasons are
  // ORed together.
  mixers[0]->RequestMute(MUTE_SYSTEM, 0xFF, true);
  mixers[0]->RequestMute(MUTE_PARTITION, 0xFF, true);
  Pass();
  std::vector<FennCall> mutes = CallsOf(FennOp::ApplyMuteMask);
  ASSERT_EQ(mutes.size(), 1u);
  EXPECT_EQ(mutes[0].args, (std::vector<s64>{0xFF, MUTE_SYSTEM | MUTE_PARTITION}));

  // One owner's clear leaves the other's mute in place.
  mixers[0]->RequestMute(MUTE_PARTITION, 0x03, false);
  Pass();
  EXPECT_EQ(fennoc->MuteReasons(0, 0), u32{MUTE_SYSTEM});
  EXPECT_EQ(fennoc->MuteReasons(0, 5), u32{MUTE_SYSTEM | MUTE_PARTITION});

  // A clear followed by a set within one pass ends muted; a set followed by a clear, unmuted.
  mixers[0]->RequestMute(MUTE_SYSTEM, 0xFF, false);
  mixers[0]->RequestMute(MUTE_SYSTEM, 0xFF, true);
  mixers[0]->RequestMute(MUTE_CASCADE, 0x10, true);
  mixers[0]->RequestMute(MUTE_CASCADE, 0x10, false);
  fennoc->ClearCalls();
  // Only each reason's last request in a pass counts. SYSTEM ends set and goes out as a mute,
  // while CASCADE ends clear and goes out as an unmute of channel 4. PARTITION stays on channel 4
  // because its clear covered only channels 0 and 1.
  Pass();
  EXPECT_EQ(fennoc->MuteReasons(0, 0), u32{MUTE_SYSTEM});
  EXPECT_EQ(fennoc->MuteReasons(0, 4), u32{MUTE_SYSTEM | MUTE_PARTITION});
  mutes = CallsOf(FennOp::ApplyMuteMask);
  ASSERT_EQ(mutes.size(), 1u);
  EXPECT_EQ(mutes[0].args, (std::vector<s64>{0xFF, MUTE_SYSTEM}));
  ASSERT_EQ(CallsOf(FennOp::ApplyUnmuteMask).size(), 1u);
  EXPECT_EQ(CallsOf(FennOp::ApplyUnmuteMask)[0].args, (std::vector<s64>{0x10, MUTE_CASCADE}));

  // Reasons with different channels go to the card separately.
  fennoc->ClearCalls();
  mixers[0]->RequestMute(MUTE_SYSTEM | MUTE_CLOCK, 0x0F, true);
  mixers[0]->RequestMute(MUTE_IO_MANAGER, 0xF0, true);
  Pass();
  mutes = CallsOf(FennOp::ApplyMuteMask);
  // Requests with different masks go out as separate calls. The expected order puts 0xF0 first,
  // which is not the order of the requests.
  ASSERT_EQ(mutes.size(), 2u);
  EXPECT_EQ(mutes[0].args, (std::vector<s64>{0xF0, MUTE_IO_MANAGER}));
  EXPECT_EQ(mutes[1].args, (std::vector<s64>{0x0F, MUTE_SYSTEM | MUTE_CLOCK}));
}

TEST_F(CardMixerTest, AnInputMapChangesOneStepPerPass) {
  Start(1);
  std::vector<u32> words(kInputMapWords);
  for (u32 i = 0; i < kUnitChannels; ++i) {
    words[4 * i] = 1;  // bus 1
    words[4 * i + 1] = i;
    words[4 * i + 2] = 1;
    words[4 * i + 3] = i;
  }
  ASSERT_EQ(mixers[0]->RequestInputMap(words.data()), 0);
  std::vector<u32> muted, sent, recomputed, unmuted;
  // Calls are cleared before each of the nine passes, so each vector lists the passes in which
  // that step happened.
  for (u32 pass = 1; pass <= 9; ++pass) {
    fennoc->ClearCalls();
    Pass();
    for (const FennCall& call : fennoc->Calls()) {
      if (call.op == FennOp::ApplyMuteMask && call.args[1] == MUTE_INPUT_MAP) muted.push_back(pass);
      if (call.op == FennOp::UpdateCMIXInputMap && call.args[0] == 0) sent.push_back(pass);
      if (call.op == FennOp::ApplyUnmuteMask && call.args[1] == MUTE_INPUT_MAP) unmuted.push_back(pass);
    }
    if (CallsOf(FennOp::WriteMixerCoefficient).size() == 8 * 16) recomputed.push_back(pass);
  }
  // Each step happens in one pass only: mute in pass 1, all 128 coefficients in pass 4, the
  // block-0 map in pass 5 and unmute in pass 7.
  EXPECT_EQ(muted, std::vector<u32>{1});
  EXPECT_EQ(recomputed, std::vector<u32>{4});  // marked in pass 3, written in the next
  EXPECT_EQ(sent, std::vector<u32>{5});
  EXPECT_EQ(unmuted, std::vector<u32>{7});
  u32 position = 0;
  cCMIXmaps::BusPosition(1, 2, &position);
  // Input 2 from bus 1 channel 2 holds 128 + 2 = 130.
  EXPECT_EQ(fennoc->CmixMap(0, 0)[position], 130);
  EXPECT_EQ(fennoc->MuteReasons(0, 0), 0u);

  words[0] = 7;  // no such bus
  EXPECT_EQ(mixers[0]->RequestInputMap(words.data()), ERRVAL_OUT_OF_RANGE);
}

TEST_F(CardMixerTest, AnInvalidAESSourceSilencesItsRow) {
  Start(1);
  std::vector<u32> words(kInputMapWords);
  for (u32 i = 0; i < kUnitChannels; ++i) words[4 * i] = 0, words[4 * i + 1] = i, words[4 * i + 2] = 1;
  words[0] = 5;  // input 0 from bus 5 channel 0
  mixers[0]->RequestInputMap(words.data());
  // Eight passes let the staged change finish before the coefficients are set.
  for (u32 pass = 0; pass < 8; ++pass) Pass();
  mixers[0]->SetCoefficient(0, 0, 1, 0.75);
  mixers[0]->SetCoefficient(0, 1, 1, 0.5);

  AES_VALIDITY_RECORD aes[kAESinputs] = {};
  aes[0] = {0, 5, 5, 0x00, 1};  // the AES card on bus 5: no receiver valid
  fennoc->ClearCalls();
  // With no receiver valid on bus 5, input 0's coefficients read 0 on the card, while input 1,
  // sourced from bus 0, keeps 0.5. MixerCoefficient takes the card first.
  Pass(0, aes);
  EXPECT_EQ(fennoc->MixerCoefficient(0, 0, 0, 1), 0.0);
  EXPECT_EQ(fennoc->MixerCoefficient(0, 0, 1, 1), 0.5);

  aes[0].channelMask = 0x03;
  // Once mask 0x03 is valid, the stored 0.75 is written back.
  Pass(0, aes);
  EXPECT_EQ(fennoc->MixerCoefficient(0, 0, 0, 1), 0.75);
}

TEST_F(CardMixerTest, MetersFollowTheSourceAndDecay) {
  Start(1);
  std::vector<u32> words(kInputMapWords);
  for (u32 i = 0; i < kUnitChannels; ++i) words[4 * i + 1] = i, words[4 * i + 2] = 1, words[4 * i + 3] = i;
  words[4 * 3 + 3] = 1;  // input 3 shares input 1's source
  mixers[0]->RequestInputMap(words.data());
  Pass();
  u8 data[FENN_PERIODIC_BYTES] = {200, 160, 0, 0};
  // A rise shows at once, and input 3 copies input 1's level.
  mixers[0]->SmoothMeters(data);
  EXPECT_EQ(data[0], 200);
  EXPECT_EQ(data[3], 160);
  u8 quieter[FENN_PERIODIC_BYTES] = {100, 160};
  mixers[0]->SmoothMeters(quieter);
  // A fall keeps fifteen sixteenths of the old level: (15 * 200 + 100) / 16 = 3100 / 16 = 193 in
  // integer division.
  EXPECT_EQ(quieter[0], (15 * 200 + 100) / 16);
  EXPECT_EQ(quieter[3], 160);
}

// One routing case: chip 0's codes, the result PlaceRouting should return, and the eight block-2
// entries expected on each side for chip position 1.
struct RouteCase {
  const char* name;
  bool doubleSpeedMixer;
  std::vector<u32> inputs;   // codes 0 to 7 of chip 0
  std::vector<u32> outputs;  // codes 0 to 7 of chip 0
  ERRVAL result;
  std::vector<u8> mapInputs;   // slots 32 + 8p + k, p = 1
  std::vector<u8> mapOutputs;  // slots 64 + 8p + k
};

// A two-input, two-output machine on chip position 1: input lines on bus codes 10 and 11,
// output lines on 20 and 21, 16 link lines from code 40.
std::vector<u32> Descriptor() {
  std::vector<u32> d(MD_WORDS, 0);
  d[MD_INPUT_LINES] = 2;
  d[MD_INPUT_CODES] = 10, d[MD_INPUT_CODES + 1] = 11;
  d[MD_OUTPUT_LINES] = 2;
  d[MD_OUTPUT_CODES] = 20, d[MD_OUTPUT_CODES + 1] = 21;
  d[MD_LINK_LINES] = 16;
  d[MD_FIRST_LINK_CODE] = 40;
  d[MD_CHIP_COUNT] = 1;
  d[MD_FIRST_CHIP_POSITION] = 1;
  return d;
}

TEST_F(CardMixerTest, RoutingTable) {
  const u8 I = 126 | 128, O = 127 | 128;
  const RouteCase cases[] = {
      {"bus, link and unused", false, {0, 1, 33, 2, 9, 0, 0, 0}, {16, 17, 34, 255, 255, 255, 255, 255}, 0,
       {138, 139, 169, I, I, 138, 138, 138}, {148, 149, 170, O, O, O, O, O}},
      {"invalid output", false, {0, 0, 0, 0, 0, 0, 0, 0}, {16, 18, 255, 255, 255, 255, 255, 255}, ERRVAL_OUT_OF_RANGE, {}, {}},
      {"double speed doubles", true, {0, 33, 5, 1, 99, 99, 99, 99}, {17, 32, 255, 16, 99, 99, 99, 99}, 0,
       {138, 169, I, 139, 146, 185, I, 147}, {149, 168, O, 148, 157, 184, O, 156}},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(1, c.doubleSpeedMixer);
    ALG_ROUTING_RECORD routing{};
    std::copy(c.inputs.begin(), c.inputs.end(), routing.inputs[0]);
    std::copy(c.outputs.begin(), c.outputs.end(), routing.outputs[0]);
    CHIP_ROUTING entries[kMaxMachineChips] = {};
    const std::vector<u32> descriptor = Descriptor();
    ASSERT_EQ(mixers[0]->PlaceRouting(descriptor.data(), &routing, entries, 500), c.result);
    const CMIX_MAP map = fennoc->CmixMap(0, 2);
    // A refused routing leaves block 2 at its default and sends nothing.
    if (c.result != 0) {
      EXPECT_EQ(map, cCMIXmaps::DefaultBlock2Map());
      EXPECT_TRUE(CallsOf(FennOp::UpdateCMIXInputMap).empty());
      continue;
    }
    EXPECT_EQ(std::vector<u8>(map.begin() + 40, map.begin() + 48), c.mapInputs);
    EXPECT_EQ(std::vector<u8>(map.begin() + 72, map.begin() + 80), c.mapOutputs);
    // The returned chip entry holds the map value without bit 7.
    EXPECT_EQ(entries[0].inputs[0], c.mapInputs[0] & 127);
    const std::vector<FennCall> sent = CallsOf(FennOp::UpdateCMIXInputMap);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args, (std::vector<s64>{2, 500}));

    // Release returns position 1 to block 2's defaults: 254 on the input side and 255 on the
    // output side.
    ASSERT_EQ(mixers[0]->ReleaseRouting(descriptor.data(), 500), 0);
    EXPECT_EQ(fennoc->CmixMap(0, 2)[40], 254);
    EXPECT_EQ(fennoc->CmixMap(0, 2)[72], 255);
  }
}

TEST_F(CardMixerTest, RoutingRefusesADescriptorOutsideTheChipTable) {
  Start(1);
  std::vector<u32> descriptor = Descriptor();
  // Positions 3 and 4 are needed but position 4 lies past the chip table, so both calls are
  // refused, even with entries null.
  descriptor[MD_FIRST_CHIP_POSITION] = 3;
  descriptor[MD_CHIP_COUNT] = 2;
  const ALG_ROUTING_RECORD routing{};
  EXPECT_EQ(mixers[0]->PlaceRouting(descriptor.data(), &routing, nullptr, 500), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(mixers[0]->ReleaseRouting(descriptor.data(), 500), ERRVAL_OUT_OF_RANGE);
  EXPECT_TRUE(CallsOf(FennOp::UpdateCMIXInputMap).empty());
}

TEST_F(CardMixerTest, LinksReachEveryCardAtBothSpeeds) {
  for (u32 cards = 1; cards <= 3; ++cards)
    for (bool doubleSpeed : {false, true}) {
      SCOPED_TRACE(testing::Message() << "cards " << cards << " double " << doubleSpeed);
      Start(cards);
      for (u32 card = 0; card < cards; ++card) {
        // The next pass applies the speed and sets block 2 register 126 to 12 or 0.
        mixers[card]->RequestDoubleSpeed(doubleSpeed);
        Pass(card);
        EXPECT_EQ(fennoc->DoubleSpeed(card), doubleSpeed);
        EXPECT_EQ(fennoc->CmixRegister(card, 2, 126), doubleSpeed ? 12 : 0);
        const std::vector<u32> words = GoldenOutputWords(card);
        ASSERT_EQ(mixers[card]->RequestOutputMap(words.data()), 0);
      }
      // Output-map requests raise the shared relink flag. The test clears the flag and runs the
      // relink itself.
      ASSERT_EQ(relink.exchange(0), 1);
      cCardMixer* list[3] = {mixers[0].get(), mixers[1].get(), mixers[2].get()};
      cCardMixer::RelinkCards(list, cards);
      for (u32 card = 0; card < cards; ++card)
        EXPECT_EQ(fennoc->CmixMap(card, 1), GoldenLinkMap(card, cards, doubleSpeed)) << "card " << card;
    }
}

TEST_F(CardMixerTest, AnOutputMapOutsideTheLinkTablesIsRefused) {
  Start(1);
  std::vector<u32> words = GoldenOutputWords(0);
  words[0] = 6;  // link 6
  EXPECT_EQ(mixers[0]->RequestOutputMap(words.data()), ERRVAL_OUT_OF_RANGE);
  words = GoldenOutputWords(0);
  words[1] = 8;  // slot 8
  EXPECT_EQ(mixers[0]->RequestOutputMap(words.data()), ERRVAL_OUT_OF_RANGE);
  // Refused requests leave the relink flag at 0.
  EXPECT_EQ(relink.load(), 0);
}

}  // namespace
