// A started core with three simulated cards: what the cards' mixer blocks hold after
// start-up, and mute, gain and route requests reaching the cards on the periodic pass.
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/System/cDRAVioSink.h"
#include "DRAV/Unit/cDSPunit.h"
#include "DRAV/interface/SystemCommands.h"
#include "DRAV/interface/UnitCommands.h"
#include "DRAV/State/SystemState.h"
#include "platform/enums/Errval.h"

#include <array>
#include <cmath>
#include <vector>

namespace {
constexpr u32 kCards = 3;
constexpr u32 kWaitMs = 20000;
constexpr u32 kDualPortFirst = 768;
constexpr u32 kCmixMemoryBase = 0x83C000;
constexpr u32 kCmixMemoryStride = 0x2000;
constexpr u8 kLedLit = 4, kLedDark = 6;

template <typename Condition>
bool WaitUntil(Condition condition) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

using Registers = std::array<u8, FENN_CMIX_REGISTERS>;
using Map = std::array<u8, FENN_CMIX_MAP_BYTES>;

// The registers each block holds once its program has run; every other register is 0.
Registers ExpectedRegisters(u32 card, u32 block) {
  Registers r{};
  r[124] = 251;
  r[125] = 205;
  if (block == 0) {
    r[126] = 192, r[102] = 4, r[99] = 4;
    r[76 + 2 * card] = r[77 + 2 * card] = 128;
  } else if (block == 1) {
    r[126] = 192, r[127] = 9;
    const std::vector<u32> links = card == 0 ? std::vector<u32>{0, 1, 4, 5} : std::vector<u32>{card + 1};
    for (u32 link : links) r[72 + 2 * link] = r[73 + 2 * link] = 128;
    r[99] = r[100] = r[101] = kLedDark;  // the LED sequence ends with all three off
  } else {
    r[117] = 255, r[119] = 255;
    r[72] = r[73] = r[74] = r[75] = 128;
  }
  return r;
}

Map ExpectedDefaultMap(u32 card, u32 block) {
  Map m;
  m.fill(255);
  if (block == 0) {
    // The card's own bus (2 + card) lies in order at 64 + 16 card.
    for (u32 i = 0; i < 16; ++i) m[64 + 16 * card + i] = static_cast<u8>(144 + i);
  } else if (block == 1) {
    if (card == 0) {
      for (u32 link : {0u, 1u, 4u, 5u})
        for (u32 i = 0; i < 16; ++i) m[32 + 16 * link + i] = 254;
    } else {
      const u32 link = card + 1;
      for (u32 v = 0; v < 8; ++v) {
        m[32 + 16 * link + v] = static_cast<u8>(144 + v);
        m[40 + 16 * link + v] = static_cast<u8>(152 + v);
      }
    }
  } else {
    for (u32 i = 32; i < 64; ++i) m[i] = 254;
  }
  return m;
}

class StartedCoreCardTest : public DRAVTest {
 protected:
  // Started: Startup has returned and the I/O manager's first word-clock change (internal
  // 48 kHz, pending since construction) has ended. That change runs over the periodic passes
  // after the manager starts and may outlast Startup (whose LED waits the fixture skips); its
  // end releases the clock mute on every card, a call the tests that count mute calls must
  // not meet.
  void StartCore() {
    mDrav = MakeCore(kCards, true);
    ASSERT_EQ(mAddResult, 0);
    ASSERT_EQ(mDrav->Startup(), 0);
    ASSERT_TRUE(WaitUntil([&] { return ClockMuteReleasedOnEveryCard(); }));
  }

  // The power-up restore and the end of the word-clock change it asks for.
  void Restore() {
    mCard->ClearCalls();
    ASSERT_EQ(mDrav->RestorePowerupState(), 0);
    ASSERT_TRUE(WaitUntil([&] { return ClockMuteReleasedOnEveryCard(); }));
  }

  // Whether every card was told to release the clock mute since the calls were last cleared.
  bool ClockMuteReleasedOnEveryCard() const {
    for (u32 card = 0; card < kCards; ++card) {
      bool released = false;
      for (const FennCall& call : CallsOf(FennOp::ApplyUnmuteMask, card))
        released = released || (call.args.at(1) & MUTE_CLOCK) != 0;
      if (!released) return false;
    }
    return true;
  }

  ERRVAL Send(cCommand* command) {
    void* done = CreateCorvathEvent();
    ERRVAL result = kNeverCompleted;
    if (mDrav->QueueCommand(command, done, 2) && WaitForCorvathEvent(done, kWaitMs))
      result = command->result;
    DeleteCorvathEvent(done);
    return result;
  }

  std::vector<FennCall> CallsOf(FennOp op, u32 card) const {
    std::vector<FennCall> found;
    for (const FennCall& call : mCard->Calls())
      if (call.op == op && call.card == card) found.push_back(call);
    return found;
  }

  // The LED values the card was given, rebuilt from its writes of registers 99 to 101.
  std::vector<u8> LedValues(u32 card) const {
    std::vector<u8> values;
    for (const FennCall& call : CallsOf(FennOp::WriteCMIXRegister, card)) {
      const s64 block = call.args[0], reg = call.args[1], value = call.args[2];
      if (block != 1 || reg < 99 || reg > 101) continue;
      if (reg == 99) values.push_back(0);
      if (value == kLedLit) values.back() |= static_cast<u8>(1u << (reg - 99));
    }
    return values;
  }

  bool AllChannelsMuted(u32 reason, bool muted) const {
    for (u32 card = 0; card < kCards; ++card)
      for (u32 channel = 0; channel < 8; ++channel)
        if (((mCard->MuteReasons(card, channel) & reason) != 0) != muted) return false;
    return true;
  }

  cDRAV* mDrav = nullptr;
};

TEST_F(StartedCoreCardTest, EveryBlockHoldsItsProgramAndDefaultMapAfterStartup) {
  mDrav = MakeCore(kCards, true);
  ASSERT_EQ(mAddResult, 0);
  // Stale words in and around each block's dual-port memory.
  for (u32 card = 0; card < kCards; ++card)
    for (u32 block = 0; block < FENN_CMIX_BLOCKS; ++block)
      for (u32 address = kDualPortFirst - 1; address < FENN_CMIX_MEMORY_WORDS; ++address)
        mCard->SetCardWord(card, 0, kCmixMemoryBase - kCmixMemoryStride * block + address, 0x5A);
  ASSERT_EQ(mDrav->Startup(), 0);

  for (u32 card = 0; card < kCards; ++card) {
    for (u32 block = 0; block < FENN_CMIX_BLOCKS; ++block) {
      SCOPED_TRACE(testing::Message() << "card " << card << " block " << block);
      const Registers expected = ExpectedRegisters(card, block);
      for (u32 reg = 0; reg < FENN_CMIX_REGISTERS; ++reg)
        EXPECT_EQ(mCard->CmixRegister(card, block, reg), expected[reg]) << "register " << reg;
      EXPECT_EQ(mCard->CmixMap(card, block), ExpectedDefaultMap(card, block));
      EXPECT_EQ(mCard->CmixWord(card, block, kDualPortFirst - 1), 0x5Au);
      for (u32 address = kDualPortFirst; address < FENN_CMIX_MEMORY_WORDS; ++address)
        ASSERT_EQ(mCard->CmixWord(card, block, address), 0u) << "address " << address;
    }
    EXPECT_TRUE(mCard->WordclockProcessing(card));
    EXPECT_TRUE(mCard->AudioKernelRunning(card));
    EXPECT_EQ(mCard->BootDiagnosticsRuns(card), 1u);
    EXPECT_FALSE(mCard->DoubleSpeed(card));

    // Lit to 3 when the card is added; the start-up ends with its LED sequence.
    const std::vector<u8> leds = LedValues(card);
    // The preset library reports its steps 5 to 7 while it loads the banks.
    ASSERT_GE(leds.size(), 14u);
    EXPECT_EQ(leds.front(), 3);
    const std::vector<u8> tail(leds.end() - 13, leds.end());
    EXPECT_EQ(tail, (std::vector<u8>{1, 3, 4, 5, 6, 7, 0, 7, 0, 7, 0, 7, 0})) << "card " << card;
  }
}

// The system mute sets and clears reason 4 on every channel of every card, in one card
// call per card each way.
TEST_F(StartedCoreCardTest, SystemMuteReachesEveryCardOnThePeriodicPass) {
  StartCore();
  mCard->ClearCalls();
  cSetSystemMuteCommand mute(true);
  ASSERT_EQ(Send(&mute), 0);
  ASSERT_TRUE(WaitUntil([&] { return AllChannelsMuted(MUTE_SYSTEM, true); }));
  cSetSystemMuteCommand unmute(false);
  ASSERT_EQ(Send(&unmute), 0);
  ASSERT_TRUE(WaitUntil([&] { return AllChannelsMuted(MUTE_SYSTEM, false); }));
  for (u32 card = 0; card < kCards; ++card) {
    const std::vector<FennCall> muted = CallsOf(FennOp::ApplyMuteMask, card);
    const std::vector<FennCall> unmuted = CallsOf(FennOp::ApplyUnmuteMask, card);
    ASSERT_EQ(muted.size(), 1u) << card;
    ASSERT_EQ(unmuted.size(), 1u) << card;
    EXPECT_EQ(muted[0].args, (std::vector<s64>{0xFF, MUTE_SYSTEM}));
    EXPECT_EQ(unmuted[0].args, (std::vector<s64>{0xFF, MUTE_SYSTEM}));
  }
}

// The I/O manager's mute (through the core's event sink) sets and clears reason 2 on every
// channel of every card.
TEST_F(StartedCoreCardTest, TheIOmanagersMuteReachesEveryCard) {
  StartCore();
  cDRAVioSink sink(mDrav);
  sink.MuteUnits(true);
  ASSERT_TRUE(WaitUntil([&] { return AllChannelsMuted(MUTE_IO_MANAGER, true); }));
  sink.MuteUnits(false);
  ASSERT_TRUE(WaitUntil([&] { return AllChannelsMuted(MUTE_IO_MANAGER, false); }));
}

// A speed change runs the restore again: it keeps the stored system mute on every card,
// and the clock mute it sets is released once the word clock has changed.
TEST_F(StartedCoreCardTest, RestoreKeepsTheSystemMuteAndReleasesTheClockMute) {
  StartCore();
  Restore();
  cSetSystemMuteCommand mute(true);
  ASSERT_EQ(Send(&mute), 0);
  // The clock mute is released in the poll of the I/O manager's last sequence step, on
  // every card.
  mCard->ClearCalls();
  cSetWordclockSourceCommand clock(WORD_CLOCK_SOURCE{1}, true);
  ASSERT_EQ(Send(&clock), 0);
  ASSERT_TRUE(WaitUntil([&] { return ClockMuteReleasedOnEveryCard(); }));
  EXPECT_TRUE(AllChannelsMuted(MUTE_SYSTEM, true));
  EXPECT_TRUE(AllChannelsMuted(MUTE_CLOCK, false));
  for (u32 card = 0; card < kCards; ++card) EXPECT_TRUE(mCard->DoubleSpeed(card)) << card;
}

// A word-clock request the I/O manager refuses ends the restore: no clock change will come
// to release the clock mute, so the restore releases it itself.
TEST_F(StartedCoreCardTest, ARefusedClockRequestLeavesNoClockMute) {
  StartCore();
  Restore();
  cSetWordclockSourceCommand clock(static_cast<WORD_CLOCK_SOURCE>(9), true);
  EXPECT_EQ(Send(&clock), ERRVAL_CLOCK_CARD);  // no such source
  const size_t passes = CallsOf(FennOp::GetPeriodicData, kCards - 1).size();
  ASSERT_TRUE(WaitUntil([&] { return CallsOf(FennOp::GetPeriodicData, kCards - 1).size() >= passes + 3; }));
  EXPECT_TRUE(AllChannelsMuted(MUTE_CLOCK, false));
}

// Held at card 1's fetch, the periodic thread runs no pass of card 1 until released: a
// coefficient set twice meanwhile reaches the card once, with the last gain.
TEST_F(StartedCoreCardTest, ACoefficientSetTwiceBetweenPassesIsWrittenOnce) {
  StartCore();
  cCardMixer* mixer = mDrav->FindUnit(1)->GetCardMixer();
  const u32 gate = mCard->BlockCalls(FennOp::GetPeriodicData, 1);
  ASSERT_TRUE(mCard->WaitForBlockedCall(gate, kWaitMs));
  mCard->ClearCalls();
  ASSERT_EQ(mixer->SetCoefficient(1, 3, 5, mDrav->GetCoefficientDB(150)), 0);
  ASSERT_EQ(mixer->SetCoefficient(1, 3, 5, mDrav->GetCoefficientDB(-197)), 0);
  mCard->ReleaseCalls(gate);
  const double gain = -std::pow(10.0, -1.0 / 20);
  ASSERT_TRUE(WaitUntil([&] { return mCard->MixerCoefficient(1, 1, 3, 5) == gain; }));
  const std::vector<FennCall> writes = CallsOf(FennOp::WriteMixerCoefficient, 1);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].args, (std::vector<s64>{1, 3, 5}));
  EXPECT_DOUBLE_EQ(writes[0].gain, gain);
  EXPECT_TRUE(CallsOf(FennOp::WriteMixerCoefficient, 0).empty());
}

// Inputs 0 and 1 of unit 0 both take channel 2 of DSP card 2 (bus 3): they share one mixer
// row, so block 0 places input 0 on bus 3 and the six unused inputs on the spare pairs.
// The inputs stay muted (reason 8) until the change has settled.
TEST_F(StartedCoreCardTest, AnInputSelectionReachesBlock0AndAnOutputSelectionRelinks) {
  StartCore();
  mCard->ClearCalls();
  UNIT_INPUT_REQUEST inputs{};
  DefaultUnitRequest(&inputs);
  for (u32 i : {0u, 1u}) {
    inputs.cardIdentifier[i] = IO_CARD_DSP_2;
    inputs.channel[i] = 2;
  }
  // Selected by identifier alone: the unit gives the entries their positions.
  cUnitSelectInputCommand select(0, inputs, true);
  ASSERT_EQ(Send(&select), 0);
  ASSERT_TRUE(WaitUntil([&] { return !CallsOf(FennOp::UpdateCMIXInputMap, 0).empty(); }));
  ASSERT_TRUE(WaitUntil([&] { return !CallsOf(FennOp::ApplyUnmuteMask, 0).empty(); }));

  // Input 1 shares input 0's row, so it and inputs 2 to 7 take the spare pairs 8 + 2k.
  Map expected = ExpectedDefaultMap(0, 0);
  expected[82] = 128, expected[90] = 136;  // bus 3, channel 2, and its right half
  for (u32 k = 0; k < 7; ++k) {
    expected[8 + 2 * k] = static_cast<u8>(129 + k);
    expected[9 + 2 * k] = static_cast<u8>(137 + k);
  }
  EXPECT_EQ(mCard->CmixMap(0, 0), expected);
  const std::vector<FennCall> sent = CallsOf(FennOp::UpdateCMIXInputMap, 0);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(std::vector<u8>(sent[0].data.begin(), sent[0].data.end()),
            std::vector<u8>(expected.begin(), expected.end()));
  EXPECT_EQ(CallsOf(FennOp::ApplyMuteMask, 0).at(0).args, (std::vector<s64>{0xFF, MUTE_INPUT_MAP}));
  EXPECT_EQ(CallsOf(FennOp::ApplyUnmuteMask, 0).at(0).args, (std::vector<s64>{0xFF, MUTE_INPUT_MAP}));

  // An output selection makes the periodic thread compute the links again and send every
  // card its block-1 map. Unit 1's outputs now go nowhere; units 0 and 2 keep their
  // default outputs, output i on link 0 slot i. Card 0 sends its outputs on link 0 (slot
  // i at position i / 2 of the left group for even i, of the right group for odd i, and
  // again 4 further) and chains each into card 2's link 3 (left group, position i).
  mCard->ClearCalls();
  UNIT_OUTPUT_REQUEST outputs{};
  DefaultUnitRequest(&outputs);
  for (u32& position : outputs.cardPosition) position = 7;  // no output card there
  cUnitSelectOutputCommand route(1, outputs, false);
  ASSERT_EQ(Send(&route), 0);
  Map linked = ExpectedDefaultMap(0, 1);
  for (u32 i = 0; i < 8; ++i) {
    const u32 position = (i % 2 == 0 ? 32 : 40) + i / 2;
    linked[position] = linked[position + 4] = static_cast<u8>(144 + i);
    linked[80 + i] = static_cast<u8>(128 + i);
  }
  for (u32 card = 0; card < kCards; ++card) {
    SCOPED_TRACE(card);
    ASSERT_TRUE(WaitUntil([&] { return !CallsOf(FennOp::SendCMIXMap, card).empty(); }));
    EXPECT_EQ(mCard->CmixMap(card, 1), card == 0 ? linked : ExpectedDefaultMap(card, 1));
  }
}

}  // namespace
